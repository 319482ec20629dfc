#include "platform/errors.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QFontMetrics>
#include <QTimer>
#include <QtTest>

using namespace platform;

class TestMessageBox : public QObject {
    Q_OBJECT
private slots:
    void recorderAnswersInTurn();
    void realBoxIsAnsweredByItsButton_data();
    void realBoxIsAnsweredByItsButton();
    void boxIsWideEnoughForItsTitle_data();
    void boxIsWideEnoughForItsTitle();
    void carriageReturnsBreakLines();
    void guardedHandlerShowsTheErrorText();
    void formatMessage();
};

void TestMessageBox::recorderAnswersInTurn() {
    BoxRecorder boxes;
    boxes.Answer(mrNo);
    QCOMPARE(MessageDlg("a", DialogType::Confirmation, BoxButtons::YesNo), int(mrNo));
    QCOMPARE(MessageDlg("b", DialogType::Confirmation, BoxButtons::YesNo), int(mrYes));
    QCOMPARE(boxes.Count(), 2);
    QCOMPARE(boxes.Boxes()[0].caption, QString("Confirmation"));
    QCOMPARE(boxes.Last().text, QString("b"));
}

void TestMessageBox::realBoxIsAnsweredByItsButton_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("expected");
    QTest::newRow("ok") << int(BoxButtons::Ok) << "OK" << int(mrOk);
    QTest::newRow("oui") << int(BoxButtons::YesNo) << "&Oui" << int(mrYes);
    QTest::newRow("non") << int(BoxButtons::YesNo) << "&Non" << int(mrNo);
}

void TestMessageBox::realBoxIsAnsweredByItsButton() {
    QFETCH(int, buttons);
    QFETCH(QString, press);
    QFETCH(int, expected);
    QString seenTitle;
    QTimer::singleShot(50, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        seenTitle = box->windowTitle();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == press)
                b->click();
    });
    const int result =
        SystemMessageBox(nullptr, "texte", "TavoPlan", BoxIcon::Information, BoxButtons(buttons));
    QCOMPARE(result, expected);
    QCOMPARE(seenTitle, QString("TavoPlan"));
}

// Short texts with one button make narrow boxes: the title must still fit.
void TestMessageBox::boxIsWideEnoughForItsTitle_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::newRow("Trés bien") << "Information" << "Trés bien";
    QTest::newRow("score box") << "Etat du Score" << "0";
    QTest::newRow("identification") << "Idnetification RodaZuve" << "x";
    QTest::newRow("long text") << "TavoPlan" << QString(80, u'w');
}

void TestMessageBox::boxIsWideEnoughForItsTitle() {
    QFETCH(QString, caption);
    QFETCH(QString, text);
    int width = 0, needed = 0, titleAlone = 0;
    QTimer::singleShot(50, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        width = box->width();
        needed = TitleBarWidth(caption, box->font());
        QFont bold = box->font();
        bold.setBold(true);
        titleAlone = QFontMetrics(bold).horizontalAdvance(caption);
        box->buttons().front()->click();
    });
    SystemMessageBox(nullptr, text, caption, BoxIcon::Information);
    QVERIFY(needed > titleAlone);
    QVERIFY2(width >= needed, qPrintable(QString("%1 < %2").arg(width).arg(needed)));
}

void TestMessageBox::carriageReturnsBreakLines() {
    QCOMPARE(BoxDisplayText("\r  CODE VIDE ! \r  x"), QString("\n  CODE VIDE ! \n  x"));
}

void TestMessageBox::guardedHandlerShowsTheErrorText() {
    BoxRecorder boxes;
    const bool ok = RunGuarded([] { throw PlatformError(texts::DiskFull); });
    QVERIFY(!ok);
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.Last().text, QString("Disque plein"));
    QCOMPARE(boxes.Last().icon, BoxIcon::Error);
}

void TestMessageBox::formatMessage() {
    QCOMPARE(FormatMessage(texts::NotAFloat, "abc"),
             QString("'abc' n'est pas une valeur flottante correcte"));
}

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
