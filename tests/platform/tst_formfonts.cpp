#include "platform/formfonts.h"

#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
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

QTEST_MAIN(TestFormFonts)
#include "tst_formfonts.moc"
