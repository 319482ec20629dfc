/*
 * Builds the real exercise window and drives it by clicks, keys and close requests, then reads the
 * outcome from its fields, its visibility and the boxes that a BoxRecorder collected. The
 * program's arguments, the help file's name and the open help window belong to the whole process,
 * so init and cleanup put them back around each test row. The first show of a window reads the
 * argument, so arguments are set before it. Tests that need a pupil in mid-exercise overwrite the
 * question index and count after that show. The last two tests run the whole program and act on it
 * from a timer.
 */
#include "common/eleves.h"
#include "common/fauxdialogue.h"
#include "exercise/optiondlg.h"
#include "exercise/programme.h"
#include "exercise/unit1.h"
#include "plane/tavoplan.h"
#include "platform/application.h"
#include "platform/help.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace platform;

namespace {

// A window that counts how often a granted close request reached its end.
class ObservedForm : public TForm1 {
public:
    // closeRequests and the shortcut tests expect exactly 1 after a concluded close and 0 after a
    // refused one, so a conclusion that ran twice would show.
    int conclusions = 0;
    void ConclureExercice(bool& CanClose) override {
        ++conclusions;
        // The base version has to run as well: it brings up the "Information" summary that
        // closeRequests and shortcuts count among the boxes.
        TForm1::ConclureExercice(CanClose);
    }
};

// Finds a control by its object name at any depth. A missing name ends the test program through
// qFatal, so callers use the result without a null check. The form keeps ownership.
QWidget* Control(QWidget* form, const QString& name) {
    auto* w = form->findChild<QWidget*>(name);
    if (!w)
        qFatal("no control %s", qPrintable(name));
    return w;
}

// The window shown as the program shows it, with an argument that presets
// the series so that no dialog comes up: read mode, where Edit1 is shown.
void Show(TForm1& form) {
    // Must come before show(): the argument is read at the first show only, as firstShowOnly
    // checks. With no preset in the argument, the options dialog would be asked for.
    SetParams({"/-1"});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
}

// The name is derived from the running test program, so the file lies beside that program, and its
// folder must be writable for WriteHelp. cleanup deletes the same path.
QString HelpBesideTheProgram() {
    return HelpFileNameFor(ProgramFilePath());
}

// The file is flushed and closed when f goes out of scope, so its content is complete on disk
// before a test opens the help.
void WriteHelp(const QString& path) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<html><head><title>Essai</title></head><body>Sommaire</body></html>");
}

} // namespace

class TestForm1 : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void designedControls_data();
    void designedControls();
    void windowSettings();
    void fieldsAfterCreation();
    void coversTheScreenWithoutBorder();
    void numberLineOnceShown();
    void destroyedWhileTheLineHasTheFocus_data();
    void destroyedWhileTheLineHasTheFocus();
    void centring_data();
    void centring();
    void panel4CentredInPanel2();
    void firstShowOnly();
    void messageBoxesWithoutPictures();
    void closeRequests_data();
    void closeRequests();
    void shortcuts_data();
    void shortcuts();
    void shortcutsWithNoActiveWindow_data();
    void shortcutsWithNoActiveWindow();
    void helpFileFollowsTheProgram();
    void helpAboveTheBottomBarAndEscapeCloses();
    void missingHelpIsReported();
    void startUpOrder();
    void terminateEndsTheProgram();
};

void TestForm1::init() {
    // With no name set, the window chooses the help file itself; a name left by an earlier test
    // would be kept instead, as helpFileFollowsTheProgram shows.
    SetHelpFile({});
    // A pupil known from the start: no code dialog before the exercise.
    eleves::EleveConnu();
}

// Runs after a failed row too. The help window is closed before its file is removed, and a file
// that was not written simply makes remove return false, which is ignored.
void TestForm1::cleanup() {
    help::Quit();
    ResetParams();
    QFile::remove(HelpBesideTheProgram());
}

// Each geometry is relative to the parent named in the row, and is the one held before the first
// show. Showing the window later moves Panel4 from (24, 20) to the centre of Panel2.
void TestForm1::designedControls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::newRow("TavoBitBtn1") << "TavoBitBtn1"
                                 << "TavoPanel1" << QRect(5, 5, 89, 22) << "&Quitter";
    QTest::newRow("TavoBitBtn2") << "TavoBitBtn2"
                                 << "TavoPanel1" << QRect(93, 5, 89, 22) << "&Scores";
    // The trailing spaces belong to the caption and are compared with the rest.
    QTest::newRow("TavoBitBtn3") << "TavoBitBtn3"
                                 << "TavoPanel1" << QRect(181, 5, 89, 22) << "&Aide    ";
    QTest::newRow("Panel4") << "Panel4"
                            << "Panel2" << QRect(24, 20, 597, 401) << "";
    QTest::newRow("Panel3") << "Panel3"
                            << "Panel4" << QRect(157, 26, 312, 41)
                            << "Dizuvedid ir avedez udavodadu";
    QTest::newRow("Panel1") << "Panel1"
                            << "Panel4" << QRect(92, 102, 440, 55) << "";
    // The line leaves a border of one pixel all round inside Panel1: 1 + 438 + 1 = 440 and 1 + 53
    // + 1 = 55. numberLineOnceShown relies on this 438 x 53 size.
    QTest::newRow("TavoPlan1") << "TavoPlan1"
                               << "Panel1" << QRect(1, 1, 438, 53) << "";
    QTest::newRow("Image1") << "Image1"
                            << "Panel4" << QRect(21, 183, 118, 198) << "";
    QTest::newRow("Panel5") << "Panel5"
                            << "Panel4" << QRect(146, 189, 388, 82) << "";
    QTest::newRow("Label1") << "Label1"
                            << "Panel5" << QRect(6, 15, 315, 16)
                            << "L'abscisse du point A avec la graduation proposée est ";
    QTest::newRow("Edit1") << "Edit1"
                           << "Panel5" << QRect(323, 13, 50, 24) << "";
    QTest::newRow("BitBtn4") << "BitBtn4"
                             << "Panel5" << QRect(255, 49, 118, 25) << "&Vérification";
    // Panel6, which asks to place the point, covers nearly the same area of Panel4 as Panel5,
    // which asks to read it; they are offset by only 7 and 6 pixels.
    QTest::newRow("Panel6") << "Panel6"
                            << "Panel4" << QRect(153, 195, 388, 82) << "";
    QTest::newRow("Label3") << "Label3"
                            << "Panel6" << QRect(6, 15, 320, 16)
                            << "Placer le point A dont l'abscisse avec la graduation est ";
    QTest::newRow("Label4") << "Label4"
                            << "Panel6" << QRect(327, 15, 51, 16) << "";
    QTest::newRow("Label2") << "Label2"
                            << "Panel4" << QRect(151, 364, 375, 16)
                            << "Savoir lire l'abscisse d'un point sur une droite numérique graduée";
}

void TestForm1::designedControls() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    TForm1 form;
    QWidget* w = Control(&form, name);
    QCOMPARE(w->parentWidget()->objectName(), parent);
    QCOMPARE(w->geometry(), geometry);
    // Only buttons and labels have their caption compared; for other widgets the caption column
    // has no effect. The & that marks a shortcut letter is part of the text.
    if (auto* button = qobject_cast<QPushButton*>(w))
        QCOMPARE(button->text(), caption);
    else if (auto* label = qobject_cast<QLabel*>(w))
        QCOMPARE(label->text(), caption);
}

void TestForm1::windowSettings() {
    TForm1 form;
    QCOMPARE(form.objectName(), QString("Form1"));
    QCOMPARE(form.windowTitle(), QString("Dizuvedid ir avedez udavodadu"));
    QVERIFY(!form.windowIcon().isNull());
    // family() returns the name that was asked for, not the font finally used, so these checks
    // hold on a machine where the fonts are not installed.
    QCOMPARE(form.font().family(), QString("System"));
    QCOMPARE(form.font().pixelSize(), 13);

    const QFont titre = Control(&form, "Panel3")->font();
    QCOMPARE(titre.family(), QString("Times New Roman"));
    QCOMPARE(titre.pixelSize(), 21);
    QVERIFY(titre.bold() && titre.italic());
    for (const char* arial : {"TavoPanel1", "Panel2", "Panel4", "Label2", "Label1"})
        QCOMPARE(Control(&form, arial)->font().family(), QString("Arial"));
    QVERIFY(Control(&form, "Label2")->font().italic());
    QCOMPARE(Control(&form, "Label2")->font().pixelSize(), 13);

    QCOMPARE(Control(&form, "Panel2")->palette().color(QPalette::Window), QColor(128, 0, 128));
    QCOMPARE(Control(&form, "Panel4")->palette().color(QPalette::Window), QColor(192, 192, 192));
    QCOMPARE(Control(&form, "Panel4")->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    // The bottom bar has to be a QLabel: its alignment and frame are read through this cast.
    auto* bottom = qobject_cast<QLabel*>(Control(&form, "TavoPanel1"));
    QVERIFY(bottom->alignment() & Qt::AlignRight);
    QCOMPARE(bottom->frameShape(), QFrame::Box);
    QCOMPARE(bottom->frameShadow(), QFrame::Raised);
    QCOMPARE(bottom->midLineWidth(), 3);
    QCOMPARE(qobject_cast<QFrame*>(Control(&form, "Panel2"))->frameShape(), QFrame::NoFrame);
    QCOMPARE(qobject_cast<QFrame*>(Control(&form, "Panel5"))->frameShape(), QFrame::NoFrame);
    QCOMPARE(qobject_cast<QFrame*>(Control(&form, "Panel6"))->frameShape(), QFrame::NoFrame);
    QCOMPARE(qobject_cast<QFrame*>(Control(&form, "Panel4"))->frameShadow(), QFrame::Raised);

    for (const char* name : {"TavoBitBtn1", "TavoBitBtn2", "TavoBitBtn3"}) {
        auto* b = qobject_cast<QPushButton*>(Control(&form, name));
        QVERIFY2(!b->icon().isNull(), name);
        QCOMPARE(b->iconSize(), QSize(25, 14));
    }
    auto* check = qobject_cast<QPushButton*>(Control(&form, "BitBtn4"));
    QCOMPARE(check->iconSize(), QSize(16, 16));
    // Both pictures are drawn at the same size, so the comparison below is made pixel by pixel,
    // and the disabled button must look different from the enabled one.
    const QImage enabled = check->icon().pixmap(16, 16, QIcon::Normal).toImage();
    const QImage disabled = check->icon().pixmap(16, 16, QIcon::Disabled).toImage();
    QVERIFY(!enabled.isNull() && !disabled.isNull());
    QVERIFY(enabled != disabled);
    QVERIFY(!qobject_cast<QLabel*>(Control(&form, "Image1"))->pixmap().isNull());
    QCOMPARE(qobject_cast<QLabel*>(Control(&form, "Image1"))->pixmap().size(), QSize(118, 198));
}

void TestForm1::fieldsAfterCreation() {
    // Turned on first, so that the last check proves the constructor turns it off. The switch is
    // global and not a member of the form.
    SetMsgDialogGlyphs(true);
    TForm1 form;
    QVERIFY(form.PremierAffichage);
    // -1 means that no question has been asked yet; the questions themselves count from 0. The
    // series and the current question are also null until the window is shown.
    QCOMPARE(form.IndexQuestion, int16_t(-1));
    QCOMPARE(form.NbQuestions, int16_t(0));
    QCOMPARE(form.PointsParQuestion, int16_t(0));
    QCOMPARE(form.PointsQuestion, int16_t(0));
    QVERIFY(!form.Serie);
    QVERIFY(!form.QuestionCourante);
    QVERIFY(form.Parametre.isEmpty());
    QCOMPARE(form.ValeurGradu1, 0.0);
    QCOMPARE(form.ValeurGradu2, 0.0);
    QCOMPARE(form.PositionGradu1, 0.0);
    QCOMPARE(form.PositionGradu2, 0.0);
    QVERIFY(!form.ModeLire);
    QCOMPARE(form.SourisX, int16_t(0));
    QCOMPARE(form.SourisY, int16_t(0));
    QVERIFY(!MsgDialogGlyphs());
}

void TestForm1::coversTheScreenWithoutBorder() {
    TForm1 form;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The size is already that of the screen before the first show; the position is checked only
    // afterwards.
    QCOMPARE(form.size(), screen.size());
    QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
    Show(form);
    QCOMPARE(form.frameGeometry(), screen);
    // The bottom bar takes 32 pixels; Panel2 the rest.
    QWidget* bottom = Control(&form, "TavoPanel1");
    // On a screen 768 pixels high the bar starts at 736 and Panel2 covers rows 0 to 735, with no
    // gap and no overlap.
    QCOMPARE(bottom->geometry(), QRect(0, screen.height() - 32, screen.width(), 32));
    QCOMPARE(Control(&form, "Panel2")->geometry(),
             QRect(0, 0, screen.width(), screen.height() - 32));
}

void TestForm1::numberLineOnceShown() {
    // Declared before the form, so it is destroyed after it and still stands in for the real boxes
    // while the form goes away.
    BoxRecorder boxes;
    TForm1 form;
    Show(form);
    TTavoPlan* p = form.TavoPlan1();
    QCOMPARE(p->Width(), int16_t(438));
    QCOMPARE(p->Height(), int16_t(53));
    // At 20 pixels a unit, 438 pixels make 21.9 units, 10.95 on each side of 0; 53 pixels make
    // 2.65, 1.325 on each side. The comparison is exact, so a change in the way the bounds are
    // computed can fail on the last bit.
    QVERIFY(p->Xmin() == -10.95 && p->Xmax() == 10.95);
    QVERIFY(p->Ymin() == -1.325 && p->Ymax() == 1.325);
    QCOMPARE(p->PixelsPourX(), 20.0);
    QCOMPARE(p->PixelsPourY(), 20.0);
    QCOMPARE(p->Axes(), TTavoPlan::AxeX);
    QCOMPARE(p->AxesGradu(), TTavoPlan::GraduRien);
    QCOMPARE(p->GrilleStyle(), TTavoPlan::GrilleTrame);
    QCOMPARE(p->Repere(), TTavoPlan::RepereOrthoCentre);
    QCOMPARE(p->GrilleCouleur(), clGray);
    QCOMPARE(p->Crayon().Color(), clBlue);
    QCOMPARE(p->CrayonAxes().Color(), clMaroon);
    QCOMPARE(p->Color(), clSilver);
    QCOMPARE(p->Fleche(), int16_t(5));
    QCOMPARE(p->PasGradu(), 1.0);
    QVERIFY(p->PosPointAuto());
    QVERIFY(!p->OpCoord());
    QCOMPARE(p->cursor().shape(), Qt::CrossCursor);
    // No box came up, so the argument alone was enough to start the series.
    QCOMPARE(boxes.Count(), 0);
}

// The window destroyed while its line has the keyboard focus, just after A
// moved: closing in the base destructor takes the line's focus, and the line
// draws its new band at once; by then nothing of the window may be reached
// (its question and series are gone), so the line draws without the
// window's drawing.
namespace {

// The destructor of the derived class runs before those of TForm1 and its bases, so the flag is
// already set when the base destructor takes the focus from the line. It is held by reference
// because it must be readable after the form is gone.
class FormeSuivie : public TForm1 {
public:
    explicit FormeSuivie(bool& detruite) : detruite_(detruite) {}
    ~FormeSuivie() override { detruite_ = true; }

private:
    bool& detruite_;
};

} // namespace

void TestForm1::destroyedWhileTheLineHasTheFocus_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("touche"); // how A moved last: a key, or 0 for the mouse
    // "/1" starts the series in place mode and "/-1" in read mode, where only the mouse is tried.
    QTest::newRow("place mode, mouse") << "/1" << 0;
    QTest::newRow("place mode, key") << "/1" << int(Qt::Key_Right);
    QTest::newRow("read mode") << "/-1" << 0;
}

void TestForm1::destroyedWhileTheLineHasTheFocus() {
    QFETCH(QString, argument);
    QFETCH(int, touche);
    BoxRecorder boxes;
    bool detruite = false;
    int dessinsApres = 0;
    // Held by pointer so that the test chooses the moment of destruction and can look at the flag
    // and the counter afterwards.
    auto form = std::make_unique<FormeSuivie>(detruite);
    SetParams({argument});
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    TTavoPlan* plan = form->TavoPlan1();
    // The window's own drawing, of the question and of A, unless the window
    // is gone: then it is only counted.
    const auto suivre = [&](const TTavoPlan::TNotifyEvent& dessin) {
        // The handler is copied into the inner lambda because the parameter ends with this call,
        // while the wrapper stays in the line. The flag and the counter are taken by reference:
        // they are locals declared before the form and outlive it.
        return [&, dessin](TTavoPlan* t) {
            if (detruite)
                ++dessinsApres;
            else
                dessin(t);
        };
    };
    // Done after the show, so the handlers that the form has installed by then are the ones
    // wrapped. Both drawings are followed, since either one could reach into the destroyed window.
    plan->SetOnPaint(suivre(plan->OnPaint()));
    plan->SetOnPaintMarque(suivre(plan->OnPaintMarque()));
    // Without the focus on the line, the destructor would have none to take away, and the case
    // under test would not arise.
    plan->setFocus(Qt::OtherFocusReason);
    QVERIFY(plan->hasFocus());
    QTest::mouseMove(plan, QPoint(150, 20));
    if (touche)
        QTest::keyClick(plan, Qt::Key(touche));
    QTest::mouseMove(plan, QPoint(160, 20));
    QApplication::processEvents();
    // A QPointer becomes null when its object is deleted, so the check below proves that the line
    // went with its window.
    QPointer<TTavoPlan> reste(plan);
    form.reset();
    QApplication::processEvents();
    QVERIFY(detruite);
    QVERIFY(!reste);
    QCOMPARE(dessinsApres, 0);
}

// The expected value is (container - 2 x border - size) / 2, worked out in 16 bits and truncated
// toward zero.
void TestForm1::centring_data() {
    QTest::addColumn<int>("container");
    QTest::addColumn<int>("border");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("expected");
    // A screen 480 pixels high leaves 448 above the bar of 32; 448 - 401 = 47, and half of that is
    // 23.
    QTest::newRow("640 x 480 height") << 448 << 0 << 401 << 23;
    QTest::newRow("640 x 480 width") << 640 << 0 << 597 << 21;
    QTest::newRow("odd remainder") << 736 << 0 << 401 << 167;
    // 800 - 2 x 3 - 597 = 197, which gives 98; with the border taken once it would be 100.
    QTest::newRow("border counted twice") << 800 << 3 << 597 << 98;
    QTest::newRow("exact fit") << 597 << 0 << 597 << 0;
    // Smaller than the panel: -101 / 2 is -50, truncated toward zero.
    QTest::newRow("too small: toward zero") << 300 << 0 << 401 << -50;
    // 32767 - (-1) is 32768, which wraps to -32768 in 16 bits before the division. Halving in 32
    // bits would give 16384 instead.
    QTest::newRow("16-bit wrap") << 32767 << 0 << -1 << -16384;
}

void TestForm1::centring() {
    QFETCH(int, container);
    QFETCH(int, border);
    QFETCH(int, size);
    QFETCH(int, expected);
    QCOMPARE(int(CentrerSur16Bits(int16_t(container), int16_t(border), int16_t(size))), expected);
}

void TestForm1::panel4CentredInPanel2() {
    TForm1 form;
    Show(form);
    QWidget* panel2 = Control(&form, "Panel2");
    QWidget* panel4 = Control(&form, "Panel4");
    QCOMPARE(panel4->size(), QSize(597, 401));
    // Panel2 has no frame, so no border enters the calculation.
    QCOMPARE(panel4->x(), (panel2->width() - 597) / 2);
    QCOMPARE(panel4->y(), (panel2->height() - 401) / 2);
    // Centred again whenever the panel gets a new size.
    panel4->resize(301, 100);
    // No centring call is made here: the resize alone has to bring the panel back to the middle.
    QCOMPARE(panel4->pos(), QPoint((panel2->width() - 301) / 2, (panel2->height() - 100) / 2));
}

void TestForm1::firstShowOnly() {
    // Neither argument presets the series: the options dialog is asked.
    FauxDialogue options;
    TForm1 form;
    form.Options = &options;
    // 300 characters, to show that Parametre keeps the first 255. The second argument leaves no
    // trace in it.
    const QString longArgument(300, QChar('a'));
    SetParams({longArgument, "DUPONT"});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(!form.PremierAffichage);
    QCOMPARE(form.Parametre, QString(255, QChar('a')));
    form.hide();
    // A new argument before a second show changes nothing: Parametre keeps the value read at the
    // first one.
    SetParams({"/-3"});
    form.show();
    QCOMPARE(form.Parametre, QString(255, QChar('a')));

    // A fresh window is needed, because the first one has already used up its first show. Without
    // any argument Parametre stays empty.
    TForm1 noArgument;
    noArgument.Options = &options;
    SetParams({});
    noArgument.show();
    QVERIFY(!noArgument.PremierAffichage);
    QCOMPARE(noArgument.Parametre, QString());
}

void TestForm1::messageBoxesWithoutPictures() {
    TForm1 form;
    // Starts as true, so the test fails if the timer never finds a box to look at.
    bool pictures = true;
    int buttons = 0;
    // MessageDlg waits for an answer, so the box can only be examined from a timer that fires
    // inside its event loop. No BoxRecorder is used here, as a real QMessageBox is wanted.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        pictures = false;
        for (QAbstractButton* b : box->buttons()) {
            ++buttons;
            pictures = pictures || !b->icon().isNull();
        }
        // The click ends the wait in MessageDlg; without it the test would hang.
        box->buttons().last()->click();
    });
    MessageDlg(QString::fromUtf8(TForm1::TexteConfirmation), DialogType::Confirmation,
               BoxButtons::YesNo);
    QCOMPARE(buttons, 2);
    QVERIFY(!pictures);
}

// The index counts from 0, so "question 10" is index 9. Leaving asks first from index 0 to 8 and
// goes straight through from 9 on. A close at index 0 is granted without a conclusion.
void TestForm1::closeRequests_data() {
    QTest::addColumn<bool>("notStarted");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("concluded");

    // Also tested as a boolean in closeRequests: with 0 no answer is handed to the recorder.
    const int none = 0;
    QTest::newRow("not started") << true << -1 << none << false << true << false;
    QTest::newRow("question 1, Oui") << false << 0 << int(mrYes) << true << true << false;
    QTest::newRow("question 1, Non") << false << 0 << int(mrNo) << true << false << false;
    QTest::newRow("question 2, Oui") << false << 1 << int(mrYes) << true << true << true;
    QTest::newRow("question 2, Non") << false << 1 << int(mrNo) << true << false << false;
    QTest::newRow("question 9, Oui") << false << 8 << int(mrYes) << true << true << true;
    QTest::newRow("question 9, Non") << false << 8 << int(mrNo) << true << false << false;
    QTest::newRow("question 10") << false << 9 << none << false << true << true;
    QTest::newRow("finished") << false << 10 << none << false << true << true;
}

void TestForm1::closeRequests() {
    QFETCH(bool, notStarted);
    QFETCH(int, index);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, closes);
    QFETCH(bool, concluded);

    BoxRecorder boxes;
    if (answer)
        boxes.Answer(answer);
    ObservedForm form;
    Show(form);
    // Written after Show, because the first show sets these fields itself. Setting
    // PremierAffichage back to true imitates a close request that comes before the exercise has
    // begun.
    form.PremierAffichage = notStarted;
    form.NbQuestions = 10;
    form.IndexQuestion = int16_t(index);

    QTest::mouseClick(Control(&form, "TavoBitBtn1"), Qt::LeftButton);

    // The confirmation, then the summary when the close reached its end.
    QCOMPARE(boxes.Count(), (asked ? 1 : 0) + (concluded ? 1 : 0));
    if (concluded)
        QCOMPARE(boxes.Last().caption, QString("Information"));
    if (asked) {
        // The first box recorded has to be the confirmation: the question comes before the
        // summary.
        const BoxRequest& box = boxes.Boxes().front();
        QCOMPARE(box.kind, BoxKind::MessageDialog);
        QCOMPARE(box.caption, QString("Confirmation"));
        QCOMPARE(box.buttons, BoxButtons::YesNo);
        QCOMPARE(box.text,
                 QString("L'exercice n'est pas terminé.\rEtes-vous sûr de vouloir quitter ?"));
    }
    QCOMPARE(form.isVisible(), !closes);
    QCOMPARE(form.conclusions, concluded ? 1 : 0);
    // A window closed before the start ends up 10 x 10 pixels, and in the other cases it keeps the
    // size of the screen.
    if (notStarted)
        QCOMPARE(form.size(), QSize(10, 10));
    else
        QCOMPARE(form.size(), QGuiApplication::primaryScreen()->geometry().size());
    // Neither a refused nor a granted close moves on to another question.
    QCOMPARE(form.IndexQuestion, int16_t(index));
}

// Alt with X closes even when Shift or Ctrl is held too, and F1 opens the help with any of the
// modifiers tried. X without Alt, another letter with Alt, and F2 do nothing. An empty focus means
// the key goes to whichever control has the focus, or to the window.
void TestForm1::shortcuts_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("helps");

    const int alt = Qt::AltModifier;
    QTest::newRow("Alt+X") << int(Qt::Key_X) << alt << "" << true << false;
    QTest::newRow("Alt+X in Edit1") << int(Qt::Key_X) << alt << "Edit1" << true << false;
    QTest::newRow("Alt+X on a button") << int(Qt::Key_X) << alt << "TavoBitBtn2" << true << false;
    QTest::newRow("Alt+Shift+X") << int(Qt::Key_X) << int(alt | Qt::ShiftModifier) << "" << true
                                 << false;
    QTest::newRow("Ctrl+Alt+X") << int(Qt::Key_X) << int(alt | Qt::ControlModifier) << "Edit1"
                                << true << false;
    QTest::newRow("X alone") << int(Qt::Key_X) << int(Qt::NoModifier) << "" << false << false;
    QTest::newRow("X alone in Edit1")
        << int(Qt::Key_X) << int(Qt::NoModifier) << "Edit1" << false << false;
    QTest::newRow("Shift+X") << int(Qt::Key_X) << int(Qt::ShiftModifier) << "" << false << false;
    QTest::newRow("Ctrl+X") << int(Qt::Key_X) << int(Qt::ControlModifier) << "Edit1" << false
                            << false;
    QTest::newRow("Alt+Y") << int(Qt::Key_Y) << alt << "" << false << false;
    QTest::newRow("Alt+Y in Edit1") << int(Qt::Key_Y) << alt << "Edit1" << false << false;
    QTest::newRow("F1") << int(Qt::Key_F1) << int(Qt::NoModifier) << "" << false << true;
    QTest::newRow("F1 in Edit1") << int(Qt::Key_F1) << int(Qt::NoModifier) << "Edit1" << false
                                 << true;
    QTest::newRow("Shift+F1") << int(Qt::Key_F1) << int(Qt::ShiftModifier) << "" << false << true;
    QTest::newRow("Ctrl+Alt+F1") << int(Qt::Key_F1) << int(alt | Qt::ControlModifier) << "Edit1"
                                 << false << true;
    QTest::newRow("F2") << int(Qt::Key_F2) << int(Qt::NoModifier) << "" << false << false;
}

// Without a window manager (a kiosk session, a bare X server) no window is
// ever active, and the keys go to the window's own focused control.
void TestForm1::shortcutsWithNoActiveWindow_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("helps");
    const int alt = Qt::AltModifier;
    QTest::newRow("F1 in Edit1") << int(Qt::Key_F1) << int(Qt::NoModifier) << "Edit1" << false
                                 << true;
    QTest::newRow("F1 on a button") << int(Qt::Key_F1) << int(Qt::NoModifier) << "TavoBitBtn2"
                                    << false << true;
    QTest::newRow("F1, nothing focused") << int(Qt::Key_F1) << int(Qt::NoModifier) << ""
                                         << false << true;
    QTest::newRow("Alt+X in Edit1") << int(Qt::Key_X) << alt << "Edit1" << true << false;
    QTest::newRow("Alt+X on a button") << int(Qt::Key_X) << alt << "TavoBitBtn2" << true << false;
    QTest::newRow("Alt+X, nothing focused") << int(Qt::Key_X) << alt << "" << true << false;
    QTest::newRow("X alone in Edit1")
        << int(Qt::Key_X) << int(Qt::NoModifier) << "Edit1" << false << false;
}

void TestForm1::shortcutsWithNoActiveWindow() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, focus);
    QFETCH(bool, closes);
    QFETCH(bool, helps);

    WriteHelp(HelpBesideTheProgram());
    BoxRecorder boxes;
    // At index 4 of 10 the close asks for confirmation, and this answer lets it through.
    boxes.Answer(mrYes);
    ObservedForm form;
    Show(form);
    // The window is made active first so that setFocus really settles on the control; the active
    // window is taken away only afterwards.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.NbQuestions = 10;
    form.IndexQuestion = 4;
    if (focus.isEmpty()) {
        if (QWidget* f = form.focusWidget())
            f->clearFocus();
    } else {
        Control(&form, focus)->setFocus();
    }
    // From here the application has no focus widget, but form.focusWidget() still remembers the
    // child that last had the focus inside the window. A shortcut that relied on the application's
    // focus would fail.
    QApplication::setActiveWindow(nullptr);
    QVERIFY(!QApplication::focusWidget());
    // Where the window system delivers a key: the window's focused control,
    // or the window itself.
    QWidget* target = form.focusWidget() ? form.focusWidget() : &form;
    QCOMPARE(target->objectName(), focus.isEmpty() ? form.objectName() : focus);

    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(!form.isVisible(), closes);
    QCOMPARE(form.conclusions, closes ? 1 : 0);
    QCOMPARE(help::CurrentWindow() != nullptr, helps);
}

void TestForm1::shortcuts() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, focus);
    QFETCH(bool, closes);
    QFETCH(bool, helps);

    WriteHelp(HelpBesideTheProgram());
    BoxRecorder boxes;
    // Given for every row; in the rows that do not close, no box may appear and the answer stays
    // unused.
    boxes.Answer(mrYes);
    ObservedForm form;
    Show(form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Question 5 of 10: leaving asks first.
    form.NbQuestions = 10;
    form.IndexQuestion = 4;
    QWidget* target = &form;
    if (!focus.isEmpty()) {
        target = Control(&form, focus);
        target->setFocus();
        // Makes sure the control really accepted the focus, so the row tests the key where its
        // name says.
        QCOMPARE(QApplication::focusWidget(), target);
    } else if (QApplication::focusWidget()) {
        target = QApplication::focusWidget();
    }

    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(!form.isVisible(), closes);
    // The confirmation, then the summary.
    QCOMPARE(boxes.Count(), closes ? 2 : 0);
    if (closes) {
        QCOMPARE(boxes.Boxes().front().caption, QString("Confirmation"));
        QCOMPARE(boxes.Last().caption, QString("Information"));
    }
    QCOMPARE(form.conclusions, closes ? 1 : 0);
    // A key held with Alt alone is a command, never typed into the answer.
    if (focus == "Edit1" && modifiers == Qt::AltModifier)
        QCOMPARE(qobject_cast<QLineEdit*>(Control(&form, "Edit1"))->text(), QString());
    // A null current window means that no help is open, so rows with helps at false also check
    // that nothing was opened.
    QCOMPARE(help::CurrentWindow() != nullptr, helps);
    if (helps)
        QCOMPARE(help::CurrentWindow()->DocumentPath(), HelpBesideTheProgram());
}

// The help window leaves the bottom bar's buttons in sight, and Escape
// closes it as it closes any other window the pupil reads.
void TestForm1::helpAboveTheBottomBarAndEscapeCloses() {
    WriteHelp(HelpBesideTheProgram());
    BoxRecorder boxes;
    TForm1 form;
    Show(form);
    QTest::mouseClick(Control(&form, "TavoBitBtn3"), Qt::LeftButton);
    HelpWindow* aide = help::CurrentWindow();
    QVERIFY(aide);
    QVERIFY(QTest::qWaitForWindowExposed(aide));
    // Taken in screen coordinates, since the help is a window of its own and its frame is measured
    // on the screen.
    const int barre = Control(&form, "TavoPanel1")->mapToGlobal(QPoint(0, 0)).y();
    // bottom() is the last row inside the frame, so the help may touch the bar but not cover it:
    // with the bar at 736, 735 is the lowest row allowed.
    QVERIFY2(aide->frameGeometry().bottom() < barre,
             qPrintable(QString("help ends at %1, bar starts at %2")
                            .arg(aide->frameGeometry().bottom())
                            .arg(barre)));
    // The key goes to the text browser inside the help window, where a reading pupil's focus would
    // be, and it has to close the window from there.
    QTest::keyClick(aide->Browser(), Qt::Key_Escape);
    // Waits for a while, as the window may go away only after further events have been handled.
    QTRY_VERIFY(!help::CurrentWindow());
    QVERIFY(form.isVisible());
}

void TestForm1::helpFileFollowsTheProgram() {
    WriteHelp(HelpBesideTheProgram());
    BoxRecorder boxes;
    {
        TForm1 form;
        Show(form);
        QTest::mouseClick(Control(&form, "TavoBitBtn3"), Qt::LeftButton);
        // init left the name empty, so this one was filled in by the window: the program's full
        // path with ".hlp" added.
        QCOMPARE(HelpFile(), ProgramFilePath() + ".hlp");
        QVERIFY(help::CurrentWindow());
        QVERIFY(help::CurrentWindow()->isVisible());
        // Closing the window closes its help.
        form.Close();
        QVERIFY(!form.isVisible());
        // The help window is not left behind on the screen once the exercise is closed.
        QVERIFY(!help::CurrentWindow());
    }
    // A help file already named is kept.
    QTemporaryDir dir;
    const QString own = dir.filePath("autre.hlp");
    WriteHelp(own);
    SetHelpFile(own);
    TForm1 form;
    Show(form);
    // Calls the button's handler directly; the name set just above must survive it.
    form.TavoBitBtn3Click();
    QCOMPARE(HelpFile(), own);
    QCOMPARE(help::CurrentWindow()->DocumentPath(), own);
    // The one box is the confirmation of leaving at the first question.
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.Last().caption, QString("Confirmation"));
    // Quitting help that is not open is harmless.
    help::Quit();
    // The help has already been quit by now, so the close handler runs with nothing left to close.
    form.FormClose();
}

void TestForm1::missingHelpIsReported() {
    BoxRecorder boxes;
    TForm1 form;
    Show(form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QWidget* focus = QApplication::focusWidget();
    // No help file was written for this test. The key goes to the focused control, as the keyboard
    // would send it, or to the window when there is none.
    QTest::keyClick(focus ? focus : &form, Qt::Key_F1);
    QCOMPARE(boxes.Count(), 1);
    // The message must name the file looked for, which takes its name from this test program.
    QVERIFY(boxes.Last().text.contains("tst_form1.hlp"));
    QVERIFY(!help::CurrentWindow());
    QVERIFY(form.isVisible());
}

void TestForm1::startUpOrder() {
    SetParams({"/1"});
    // Leaving at the first question asks first; the recorder says Oui.
    BoxRecorder boxes;
    bool formFirst = false, dialogBeforeShow = false, shownOnce = false, dialogHidden = false;
    // Fires in the event loop that ExecuterProgramme starts, when the start-up is over. It only
    // notes what it sees: a failed check in here would leave the lambda before the close, and the
    // program would keep running.
    QTimer::singleShot(0, [&] {
        formFirst = Form1 != nullptr;
        dialogBeforeShow = OptionDlg != nullptr;
        shownOnce = Form1 && Form1->isVisible() && !Form1->PremierAffichage;
        // The options dialog exists but stays hidden, because the argument has already chosen the
        // series.
        dialogHidden = OptionDlg && !OptionDlg->isVisible();
        if (Form1)
            Form1->Close();
    });
    const int rc = ExecuterProgramme();
    QCOMPARE(rc, 0);
    QVERIFY(formFirst);
    QVERIFY(dialogBeforeShow);
    QVERIFY(shownOnce);
    QVERIFY(dialogHidden);
    // Both globals must be null again once the program has ended, so nothing can reach a deleted
    // window through them.
    QVERIFY(!Form1);
    QVERIFY(!OptionDlg);
}

void TestForm1::terminateEndsTheProgram() {
    SetParams({"/1"});
    // Asked for from inside the event loop. No recorder stands by, so the end has to come without
    // any box, which would wait for a pupil's answer.
    QTimer::singleShot(0, [] { Terminate(); });
    QCOMPARE(ExecuterProgramme(), 0);
    QVERIFY(Terminated());
    QVERIFY(!Form1);
}

// Starts a full QApplication, which the widgets need before the first form is built.
QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
