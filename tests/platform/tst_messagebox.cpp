/*
 * Drives message boxes in two ways: through BoxRecorder, which answers in place of a window, and
 * through real QMessageBox windows. A real box holds its caller until it is answered, so each such
 * test first starts a 50 ms timer. The callback runs inside the box's event loop, finds the active
 * modal widget, notes what it needs and answers. The showing call then returns, and the test
 * checks the result and the noted values. Starting the timer after the call would leave the box
 * waiting.
 */
#include "platform/errors.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

using namespace platform;

namespace {

// Where the real box stands on the screen, frame included, once it is up;
// then answered by its first button. Null when no box came up.
QRect FrameShown(const BoxRequest& request) {
    QRect seen;
    // Capturing by reference holds because ShowRealBox returns after the click made here, while
    // seen is still alive.
    QTimer::singleShot(50, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Read before the click, which closes the box. The frame, not the bare window, is what
        // could cover a zone.
        seen = box->frameGeometry();
        box->buttons().front()->click();
    });
    ShowRealBox(request);
    return seen;
}

} // namespace

class TestMessageBox : public QObject {
    Q_OBJECT
private slots:
    void recorderAnswersInTurn();
    void realBoxIsAnsweredByItsButton_data();
    void realBoxIsAnsweredByItsButton();
    void boxIsWideEnoughForItsTitle_data();
    void boxIsWideEnoughForItsTitle();
    void realBoxLeavesTheZoneVisible_data();
    void realBoxLeavesTheZoneVisible();
    void realBoxKeepsClearOfTheZones_data();
    void realBoxKeepsClearOfTheZones();
    void closedBoxGivesTheKeyboardBack();
    void enterPressesTheDefaultButton_data();
    void enterPressesTheDefaultButton();
    void beforeCloseRunsWhileTheBoxIsUp_data();
    void beforeCloseRunsWhileTheBoxIsUp();
    void readerTextIsTheBoxDescription();
    void carriageReturnsBreakLines();
    void guardedHandlerShowsTheErrorText();
    void formatMessage();
};

void TestMessageBox::recorderAnswersInTurn() {
    BoxRecorder boxes;
    // One answer is queued for two boxes: the first takes mrNo, and the second, finding none left,
    // gets mrYes.
    boxes.Answer(mrNo);
    QCOMPARE(MessageDlg("a", DialogType::Confirmation, BoxButtons::YesNo), int(mrNo));
    QCOMPARE(MessageDlg("b", DialogType::Confirmation, BoxButtons::YesNo), int(mrYes));
    QCOMPARE(boxes.Count(), 2);
    // The caption was not passed in; it comes from the dialog type.
    QCOMPARE(boxes.Boxes()[0].caption, QString("Confirmation"));
    QCOMPARE(boxes.Last().text, QString("b"));
}

void TestMessageBox::realBoxIsAnsweredByItsButton_data() {
    // The enums travel as int, which QTest can store and print without a declared metatype; the
    // test casts them back.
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
        // QVERIFY here leaves the lambda, not the test. The failure is recorded and the outer
        // function goes on.
        QVERIFY(box);
        seenTitle = box->windowTitle();
        // The text is compared with its '&' shortcut sign, so the rows must spell it too. A label
        // that matches no button presses nothing, and the box stays up.
        for (QAbstractButton* b : box->buttons())
            if (b->text() == press)
                b->click();
    });
    const int result =
        SystemMessageBox(nullptr, "texte", "TavoPlan", BoxIcon::Information, BoxButtons(buttons));
    QCOMPARE(result, expected);
    QCOMPARE(seenTitle, QString("TavoPlan"));
}

void TestMessageBox::enterPressesTheDefaultButton_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("defaultResult");
    QTest::addColumn<int>("expected");
    // mrNone names no button, so Enter falls to the first one, Oui. The "Oui by default" row
    // reaches the same result by asking for it.
    QTest::newRow("first button unless told")
        << int(BoxButtons::YesNo) << int(mrNone) << int(mrYes);
    QTest::newRow("Non by default") << int(BoxButtons::YesNo) << int(mrNo) << int(mrNo);
    QTest::newRow("Oui by default") << int(BoxButtons::YesNo) << int(mrYes) << int(mrYes);
    QTest::newRow("Annuler by default")
        << int(BoxButtons::OkCancel) << int(mrCancel) << int(mrCancel);
}

void TestMessageBox::enterPressesTheDefaultButton() {
    QFETCH(int, buttons);
    QFETCH(int, defaultResult);
    QFETCH(int, expected);
    QTimer::singleShot(50, [] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box);
        // The key goes to the box, not to a button, so it is the dialog that has to find its
        // default button.
        QTest::keyClick(box, Qt::Key_Return);
    });
    BoxRequest request = MessageDlgRequest("texte", DialogType::Confirmation, BoxButtons(buttons));
    request.defaultResult = defaultResult;
    QCOMPARE(ShowRealBox(request), expected);
}

// The owner's next state must be in place before the box goes and the focus
// comes back beneath it, whatever way the box is left; once only.
void TestMessageBox::beforeCloseRunsWhileTheBoxIsUp_data() {
    // The test compares these words one by one, except "close", which is its last else: a misspelt
    // word would run as closing the window.
    QTest::addColumn<QString>("how");
    QTest::newRow("button") << "button";
    QTest::newRow("Enter") << "Enter";
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("window closed") << "close";
    QTest::newRow("test handler") << "handler";
}

void TestMessageBox::beforeCloseRunsWhileTheBoxIsUp() {
    QFETCH(QString, how);
    int calls = 0;
    bool boxStillUp = false;
    BoxRequest request = MessageDlgRequest("texte", DialogType::Warning);
    // Becomes null when the box is destroyed, so a callback that came too late would record false
    // instead of reading a dead widget.
    QPointer<QWidget> shown;
    request.beforeClose = [&] {
        ++calls;
        // With the test handler there is no window to look at, so this counts as true; the order
        // is checked in onBox instead.
        boxStillUp = how == "handler" || (shown && shown->isVisible());
    };
    if (how == "handler") {
        BoxRecorder boxes;
        // The recorder is told of the box before beforeClose runs, so the count must still be zero
        // here.
        boxes.onBox = [&](const BoxRequest&) { QCOMPARE(calls, 0); };
        QCOMPARE(ShowBox(request), int(mrOk));
    } else {
        QTimer::singleShot(50, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            shown = box;
            QCOMPARE(calls, 0);
            if (how == "button")
                box->buttons().front()->click();
            else if (how == "Enter")
                QTest::keyClick(box, Qt::Key_Return);
            else if (how == "Escape")
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->close();
        });
        // Each way out gives mrOk, Escape and closing the window included.
        QCOMPARE(ShowRealBox(request), int(mrOk));
    }
    // One way of leaving can set off another, as a button press also closes the box; a callback
    // tied to both would count 2.
    QCOMPARE(calls, 1);
    QVERIFY(boxStillUp);
}

void TestMessageBox::readerTextIsTheBoxDescription() {
    QString description;
    QString text;
    QTimer::singleShot(50, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        // Both strings are copied out while the box still exists, then compared after the call.
        description = box->accessibleDescription();
        text = box->text();
        box->buttons().front()->click();
    });
    BoxRequest request =
        MessageDlgRequest(QString::fromUtf8("Erreur, passons à la suite ..."), DialogType::Warning);
    request.readerText = QString::fromUtf8("La bonne réponse était 3.");
    ShowRealBox(request);
    QCOMPARE(description, request.readerText);
    // What sighted pupils read is unchanged.
    QCOMPARE(text, request.text);
}

// Short texts with one button make narrow boxes: the title must still fit.
void TestMessageBox::boxIsWideEnoughForItsTitle_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::newRow("Trés bien") << "Information"
                               << "Trés bien";
    QTest::newRow("score box") << "Etat du Score"
                               << "0";
    QTest::newRow("identification") << "Idnetification RodaZuve"
                                    << "x";
    // Here the text, not the title, makes the box wide; the width must still cover the title.
    QTest::newRow("long text") << "TavoPlan" << QString(80, u'w');
}

void TestMessageBox::boxIsWideEnoughForItsTitle() {
    QFETCH(QString, caption);
    QFETCH(QString, text);
    // The zeros make a missed box fail: needed > titleAlone would be 0 > 0.
    int width = 0, needed = 0, titleAlone = 0;
    QTimer::singleShot(50, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        width = box->width();
        // Measured with the box's own font, the one the comparison has to hold for.
        needed = TitleBarWidth(caption, box->font());
        QFont bold = box->font();
        bold.setBold(true);
        titleAlone = QFontMetrics(bold).horizontalAdvance(caption);
        box->buttons().front()->click();
    });
    SystemMessageBox(nullptr, text, caption, BoxIcon::Information);
    // The bar needs more than the bold title's own width, so a TitleBarWidth that measured the
    // text alone would fail here.
    QVERIFY(needed > titleAlone);
    QVERIFY2(width >= needed, qPrintable(QString("%1 < %2").arg(width).arg(needed)));
}

// A box asked to leave part of the screen visible goes below it, or above
// it when the screen has no room below; either way centred across it.
void TestMessageBox::realBoxLeavesTheZoneVisible_data() {
    // On a screen 1000 high starting at 0, the 53-pixel zone covers rows 450 to 502 for 0.45. For
    // 0.9 it covers 900 to 952, and the 47 rows left below are too few for the box, which must go
    // above.
    QTest::addColumn<double>("height"); // where the zone stands, in screen heights
    QTest::addColumn<bool>("below");
    QTest::newRow("middle of the screen") << 0.45 << true;
    QTest::newRow("top") << 0.05 << true;
    QTest::newRow("bottom") << 0.9 << false;
}

void TestMessageBox::realBoxLeavesTheZoneVisible() {
    QFETCH(double, height);
    QFETCH(bool, below);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // From one quarter to three quarters of the width, so the zone shares its centre with the
    // screen.
    const QRect zone(screen.x() + screen.width() / 4, screen.y() + int(screen.height() * height),
                     screen.width() / 2, 53);
    BoxRequest request = MessageDlgRequest("Erreur", DialogType::Warning);
    request.keepVisible = zone;
    const QRect seen = FrameShown(request);
    QVERIFY(!seen.isNull());
    QVERIFY2(!seen.intersects(zone), qPrintable(QString("%1,%2").arg(seen.y()).arg(seen.bottom())));
    // QRect::bottom() is the last row inside the zone, so the row just after it already counts as
    // below.
    QCOMPARE(seen.top() > zone.bottom(), below);
    // Integer centres are rounded, so an odd and an even width may differ by one pixel.
    QVERIFY(qAbs(seen.center().x() - zone.center().x()) <= 1);
}

// The line and the question's sentence beside it: below them both, above
// them, or beside them, as the screen has room; the real box, as placed on
// the screen, frame included.
void TestMessageBox::realBoxKeepsClearOfTheZones_data() {
    QTest::addColumn<QRectF>("line"); // in fractions of the screen
    QTest::addColumn<QRectF>("sentence");
    QTest::addColumn<QString>("side");
    // On a screen 1000 high, the line takes rows 200 to 299 and the sentence 350 to 379, which
    // leaves 620 rows below.
    QTest::newRow("room below") << QRectF(0.2, 0.2, 0.6, 0.1) << QRectF(0.3, 0.35, 0.4, 0.03)
                                << "below";
    // The sentence ends at row 919, leaving 80 rows below against 720 above the line.
    QTest::newRow("room above only") << QRectF(0.2, 0.72, 0.6, 0.1)
                                     << QRectF(0.3, 0.88, 0.4, 0.04) << "above";
    // The sentence spans the full height, so neither above nor below is possible. It leaves 45% of
    // the width on its left and 25% on its right, and the wider side is expected.
    QTest::newRow("room beside only") << QRectF(0.5, 0.05, 0.2, 0.9)
                                      << QRectF(0.45, 0.0, 0.3, 1.0) << "left";
}

void TestMessageBox::realBoxKeepsClearOfTheZones() {
    QFETCH(QRectF, line);
    QFETCH(QRectF, sentence);
    QFETCH(QString, side);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The available area may start away from 0,0, for instance beside a panel, so its origin is
    // added to the scaled fractions.
    auto onScreen = [&](const QRectF& f) {
        return QRect(screen.x() + int(f.x() * screen.width()),
                     screen.y() + int(f.y() * screen.height()), int(f.width() * screen.width()),
                     int(f.height() * screen.height()));
    };
    BoxRequest request = MessageDlgRequest("Erreur, passons à la suite ...", DialogType::Warning);
    request.keepVisible = onScreen(line);
    request.keepClear = {onScreen(sentence)};
    const QRect seen = FrameShown(request);
    QVERIFY(!seen.isNull());
    // The union also takes in the gap between the two zones, so a box placed between them would
    // fail the side check.
    const QRect both = request.keepVisible | request.keepClear.front();
    QVERIFY(screen.contains(seen));
    QVERIFY(!seen.intersects(request.keepVisible));
    QVERIFY(!seen.intersects(request.keepClear.front()));
    if (side == "below")
        QVERIFY(seen.top() > both.bottom());
    else if (side == "above")
        QVERIFY(seen.bottom() < both.top());
    else
        QVERIFY(seen.right() < both.left());
}

// The window beneath a box has the keyboard back once the box is answered,
// with its focused control as it was: no window manager gives it back.
void TestMessageBox::closedBoxGivesTheKeyboardBack() {
    QWidget window;
    auto* edit = new QLineEdit(&window);
    // A second control that can take the focus, so that its return to the field is not the sole
    // possible outcome.
    new QPushButton("autre", &window);
    window.show();
    window.activateWindow();
    // A widget has the keyboard focus only in the active window, so this must hold before setFocus
    // means anything.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    // Repeated because each box must leave the window fit to get the keyboard back from the next
    // one.
    for (int k = 0; k < 3; ++k) {
        QTimer::singleShot(50, [] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box);
            QTest::keyClick(box, Qt::Key_Return);
        });
        QCOMPARE(MessageDlg("Trés bien", DialogType::Information), int(mrOk));
        // Activation comes through window events that may arrive after the box has returned, hence
        // the wait. The focus is checked next, once the window is active.
        QTRY_VERIFY(window.isActiveWindow());
        QVERIFY(edit->hasFocus());
    }
}

void TestMessageBox::carriageReturnsBreakLines() {
    // Each carriage return becomes a newline, one at the very start included, and the blanks
    // around it stay.
    QCOMPARE(BoxDisplayText("\r  CODE VIDE ! \r  x"), QString("\n  CODE VIDE ! \n  x"));
}

void TestMessageBox::guardedHandlerShowsTheErrorText() {
    // Must exist before the throw: the error box then goes to the recorder instead of a real
    // window that nothing here would answer.
    BoxRecorder boxes;
    const bool ok = RunGuarded([] { throw PlatformError(texts::DiskFull); });
    // The exception stops inside RunGuarded, which reports it by returning false.
    QVERIFY(!ok);
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.Last().text, QString("Disque plein"));
    QCOMPARE(boxes.Last().icon, BoxIcon::Error);
}

void TestMessageBox::formatMessage() {
    QCOMPARE(FormatMessage(texts::NotAFloat, "abc"),
             QString("'abc' n'est pas une valeur flottante correcte"));
}

// The boxes are widgets and need a QApplication, which this macro makes before running the tests.
QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
