#include "platform/formfonts.h"
#include "platform/lignesaisie.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QtTest>

using namespace platform;

namespace {

// Counts the font changes a widget is told of.
class FontChanges : public QObject {
public:
    explicit FontChanges(QWidget* w) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FontChange)
            ++count;
        return false;
    }
};

int CursorAfterText(QLineEdit* edit) {
    edit->setCursorPosition(int(edit->text().size()));
    return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
}

} // namespace

class TestFormFonts : public QObject {
    Q_OBJECT
private slots:
    void childrenFollowTheFormUnlessTheyGiveTheirOwn();
    void lineEditLaysOutWithItsFinalFont();
    void fieldMadeUnderAHoldIsToldOnce();
    void oldNamesDrawInTheirFaces_data();
    void oldNamesDrawInTheirFaces();
};

void TestFormFonts::childrenFollowTheFormUnlessTheyGiveTheirOwn() {
    QWidget form;
    form.setProperty("fontPixels", 20);
    auto* plain = new QLabel("a", &form);
    auto* own = new QLabel("b", &form);
    own->setProperty("fontPixels", 11);
    auto* fixed = new QLabel("c", &form);
    fixed->setProperty("fontFixedPitch", true);
    ApplyPixelFonts(&form);
    QCOMPARE(form.font().pixelSize(), 20);
    QCOMPARE(plain->font().pixelSize(), 20);
    QCOMPARE(own->font().pixelSize(), 11);
    QCOMPARE(fixed->font().pixelSize(), 20);
    QVERIFY(fixed->font().fixedPitch());
    QCOMPARE(fixed->font().styleHint(), QFont::TypeWriter);
    QVERIFY(!plain->font().fixedPitch());
}

// The form's size reaches the field first, then the field's own font: the
// field is told once, and its text is laid out in the font it keeps, as a
// field given that font directly.
void TestFormFonts::lineEditLaysOutWithItsFinalFont() {
    QWidget form;
    form.setProperty("fontPixels", 24);
    auto* edit = new QLineEdit("MMMMMMMM", &form);
    QFont courier(QStringLiteral("Courier New"));
    edit->setFont(courier);
    edit->setProperty("fontPixels", 13);
    edit->setProperty("fontFixedPitch", true);
    FontChanges changes(edit);
    ApplyPixelFonts(&form);
    QCOMPARE(changes.count, 1);

    QLineEdit direct("MMMMMMMM");
    direct.setFont(edit->font());
    QCOMPARE(QFontInfo(edit->font()).pixelSize(), 13);
    QCOMPARE(CursorAfterText(edit), CursorAfterText(&direct));
}

// A form made under a hold, whose pixel fonts are applied inside it (a
// second hold): the field made in the form is told of its font once, when
// the outer hold ends, and lays its text out as a field given its final font.
void TestFormFonts::fieldMadeUnderAHoldIsToldOnce() {
    QWidget form;
    FontChanges* changes = nullptr;
    LigneSaisie* edit = nullptr;
    {
        FontChangesHeld held(&form);
        form.setProperty("fontPixels", 24);
        auto* panel = new QWidget(&form);
        panel->setFont(QFont(QStringLiteral("Arial")));
        edit = new LigneSaisie(panel);
        QCOMPARE(edit->parentWidget(), panel);
        changes = new FontChanges(edit);
        edit->setText("MMMMMMMM");
        edit->setFont(QFont(QStringLiteral("Courier New")));
        edit->setProperty("fontPixels", 13);
        edit->setProperty("fontFixedPitch", true);
        ApplyPixelFonts(&form);
        QCOMPARE(changes->count, 0);
    }
    QCOMPARE(changes->count, 1);
    QVERIFY(!edit->isWindow());

    QLineEdit direct("MMMMMMMM");
    direct.setFont(edit->font());
    QCOMPARE(QFontInfo(edit->font()).pixelSize(), 13);
    QVERIFY(edit->font().fixedPitch());
    QCOMPARE(CursorAfterText(edit), CursorAfterText(&direct));
    delete changes;
}

// The names the forms ask for draw in the faces fontconfig gives them, to
// the pixel, as a font that names the face itself.
void TestFormFonts::oldNamesDrawInTheirFaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<QString>("face");
    QTest::newRow("Arial") << "Arial" << false << "Liberation Sans";
    QTest::newRow("MS Sans Serif") << "MS Sans Serif" << false << "Liberation Sans";
    QTest::newRow("ms sans serif") << "ms sans serif" << false << "Liberation Sans";
    QTest::newRow("System") << "System" << false << "Liberation Sans";
    QTest::newRow("Times New Roman") << "Times New Roman" << false << "Liberation Serif";
    QTest::newRow("Courier New") << "Courier New" << false << "Liberation Mono";
    QTest::newRow("Courrier New, fixed") << "Courrier New" << true << "DejaVu Sans Mono";
}

void TestFormFonts::oldNamesDrawInTheirFaces() {
    QFETCH(QString, name);
    QFETCH(bool, fixed);
    QFETCH(QString, face);
    if (!QFontDatabase::families().contains(face))
        QSKIP("face not installed");
    QLabel label;
    QFont asked(name);
    asked.setBold(true);
    label.setFont(asked);
    label.setProperty("fontPixels", 13);
    label.setProperty("fontFixedPitch", fixed);
    ApplyPixelFonts(&label);
    QCOMPARE(QFontInfo(label.font()).family(), face);
    QFont direct(face);
    direct.setBold(true);
    direct.setPixelSize(13);
    auto drawn = [](const QFont& font) {
        QImage image(240, 24, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.drawText(2, 18, QString::fromUtf8("Entre ton code : éÀ 0123"));
        return image;
    };
    QVERIFY(drawn(label.font()) == drawn(direct));
}

QTEST_MAIN(TestFormFonts)
#include "tst_formfonts.moc"
