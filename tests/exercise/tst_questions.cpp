// The questions as the pupil meets them: the real main window driven by
// keyboard and mouse events, its boxes read and answered through the seam,
// the draws given by the test.

#include "common/eleves.h"
#include "common/fauxdialogue.h"
#include "common/fenetre.h"
#include "exercise/optiondlg.h"
#include "exercise/unit1.h"
#include "plane/tavoplan.h"
#include "platform/application.h"
#include "platform/color.h"
#include "platform/messagebox.h"
#include "platform/numberformat.h"
#include "platform/random.h"
#include "platform/zoom.h"
#include "scores/tavoscore.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

using namespace platform;
using namespace fenetre;

namespace {

const QString SousTitreLire = "Savoir lire l'abscisse d'un point sur une droite numérique graduée";
const QString SousTitrePlacer = "Savoir placer un point d'abscisse donnée sur une droite numérique";

template <class T> T* Control(QWidget* form, const char* name) {
    auto* w = form->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

// A blue cross (9 pixels each way) centred on the pixel, in the back buffer.
bool CroixBleue(const TTavoPlan& plan, int colonne, int ligne) {
    const Canvas& c = plan.BitmapFond();
    for (int d = -4; d <= 4; ++d)
        if (c.Pixel(colonne + d, ligne) != clBlue || c.Pixel(colonne, ligne + d) != clBlue)
            return false;
    return true;
}

// Paints the line now, as the window system would at its next chance.
void Peindre(TTavoPlan& plan) {
    plan.repaint();
}

} // namespace

class TestQuestions : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void panneaux_data();
    void panneaux();
    void reponseLue_data();
    void reponseLue();
    void reponseNonNumerique_data();
    void reponseNonNumerique();
    void entreeJugeUneFois_data();
    void entreeJugeUneFois();
    void marqueAuMilieu();
    void placement_data();
    void placement();
    void clicJugeLaDernierePosition();
    void tapJugeOuIlTombe_data();
    void tapJugeOuIlTombe();
    void marqueSuitLaSouris();
    void lectureIgnoreLaSouris();
    void pointALu();
    void label4EntierPourLesLongsNombres_data();
    void label4EntierPourLesLongsNombres();
    void dixReponsesFermentLaFenetre_data();
    void dixReponsesFermentLaFenetre();
    void sansArgumentLeDialogue();
};

void TestQuestions::init() {
    SetDecimalSeparator(QLatin1Char('.'));
    // A pupil known from the start: no code dialog before the exercise.
    eleves::EleveConnu();
}

void TestQuestions::cleanup() {
    ResetParams();
    ResetDecimalSeparator();
}

void TestQuestions::panneaux_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("m");
    QTest::addColumn<QChar>("separateur");
    QTest::addColumn<bool>("lire");
    QTest::addColumn<QString>("label4");
    QTest::newRow("/-3 read") << "/-3" << 0 << QChar('.') << true << "";
    QTest::newRow("/2 place -100") << "/2" << 0 << QChar('.') << false << "-100 .";
    QTest::newRow("/4 place 1.55") << "/4" << 10 << QChar('.') << false << "1.55 .";
    QTest::newRow("/5 place 1.755") << "/5" << 10 << QChar('.') << false << "1.755 .";
    QTest::newRow("/5 place 1,755 French") << "/5" << 10 << QChar(',') << false << "1,755 .";
    QTest::newRow("/3 place 0.5") << "/3" << 11 << QChar('.') << false << "0.5 .";
}

void TestQuestions::panneaux() {
    QFETCH(QString, argument);
    QFETCH(int, m);
    QFETCH(QChar, separateur);
    QFETCH(bool, lire);
    QFETCH(QString, label4);
    SetDecimalSeparator(separateur);
    BoxRecorder boxes;
    RandomScript tirages({m});
    TForm1 form;
    Demarrer(form, argument);
    QCOMPARE(form.IndexQuestion, int16_t(0));
    QCOMPARE(form.NbQuestions, int16_t(10));
    QCOMPARE(form.PointsQuestion, int16_t(10));
    QCOMPARE(form.ModeLire, lire);
    QCOMPARE(Control<QWidget>(&form, "Panel5")->isVisible(), lire);
    QCOMPARE(Control<QWidget>(&form, "Panel6")->isVisible(), !lire);
    auto* sousTitre = Control<QLabel>(&form, "Label2");
    QCOMPARE(sousTitre->text(), lire ? SousTitreLire : SousTitrePlacer);
    // Never cut: the label is as wide as its text.
    QVERIFY(sousTitre->width() >= sousTitre->sizeHint().width());
    QCOMPARE(form.TavoPlan1()->cursor().shape(), lire ? Qt::CrossCursor : Qt::ArrowCursor);
    if (lire)
        QVERIFY(Control<QLineEdit>(&form, "Edit1")->text().isEmpty());
    else
        QCOMPARE(Control<QLabel>(&form, "Label4")->text(), label4);
    QCOMPARE(boxes.Count(), 0);
}

// Label4 grows to its text, its left edge kept, so that the number to place
// is never cut; the panel that holds it makes room for it.
void TestQuestions::label4EntierPourLesLongsNombres_data() {
    QTest::addColumn<QString>("depart");
    QTest::addColumn<QString>("unite");
    QTest::addColumn<int>("nombres");
    QTest::addColumn<int>("m");
    QTest::addColumn<QString>("label4");
    QTest::newRow("12347.75") << "12345.25" << "0.25" << 0 << 10 << "12347.75 .";
    QTest::newRow("15 digits") << "123456789012.25" << "0.25" << 0 << 15 << "123456789016 .";
    QTest::newRow("15 digits with decimals")
        << "12345678901.25" << "0.25" << 0 << 11 << "12345678904 .";
    QTest::newRow("negative, long")
        << "0.000001234567891" << "0.000001" << 1 << 0 << "-3.765432109E-6 .";
    QTest::newRow("short") << "2" << "0.5" << 0 << 1 << "2.5 .";
}

void TestQuestions::label4EntierPourLesLongsNombres() {
    QFETCH(QString, depart);
    QFETCH(QString, unite);
    QFETCH(int, nombres);
    QFETCH(int, m);
    QFETCH(QString, label4);
    BoxRecorder boxes;
    RandomScript tirages({m});
    FauxDialogue dialogue({[&] {
        Choix c = Personnalise(nombres, depart, unite);
        c.mode = 1;
        return c;
    }()});
    TForm1 form;
    form.Options = &dialogue;
    Demarrer(form, QString());
    auto* label = Control<QLabel>(&form, "Label4");
    QCOMPARE(label->text(), label4);
    QCOMPARE(label->x(), 327);
    QVERIFY(label->width() >= 51);
    QVERIFY2(label->width() >= label->sizeHint().width(),
             qPrintable(QString("%1 < %2").arg(label->width()).arg(label->sizeHint().width())));
    // Nothing of it outside the panels that hold it.
    auto* panel6 = Control<QWidget>(&form, "Panel6");
    auto* panel4 = Control<QWidget>(&form, "Panel4");
    QVERIFY(panel6->rect().contains(label->geometry()));
    QVERIFY(panel4->rect().contains(panel6->geometry()));
    QCOMPARE(boxes.Count(), 0);
}

// Read mode: the typed answer against the drawn abscissa, then the next
// question with an empty box.
void TestQuestions::reponseLue_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("m");
    QTest::addColumn<QChar>("separateur");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("juste");
    const QChar point('.');
    // Hundredths: within half a graduation, not within 0.2.
    QTest::newRow("1.55: 1.554") << "/-4" << 10 << point << "1.554" << true;
    QTest::newRow("1.55: 1.556") << "/-4" << 10 << point << "1.556" << false;
    QTest::newRow("1.55: 1.4") << "/-4" << 10 << point << "1.4" << false;
    QTest::newRow("1.55: 1.8") << "/-4" << 10 << point << "1.8" << false;
    QTest::newRow("1.55: 1.75, 20 graduations off") << "/-4" << 10 << point << "1.75" << false;
    QTest::newRow("1.55: 1.35 at 0.2") << "/-4" << 10 << point << "1.35" << false;
    QTest::newRow("50: 50.1") << "/-2" << 15 << point << "50.1" << true;
    QTest::newRow("50: 49.7") << "/-2" << 15 << point << "49.7" << false;
    QTest::newRow("50: 49.8 at 0.2") << "/-2" << 15 << point << "49.8" << false;
    QTest::newRow("50: 50.2 at 0.2") << "/-2" << 15 << point << "50.2" << false;
    QTest::newRow("-5: -5") << "/-3" << 0 << point << "-5" << true;
    QTest::newRow("1.745: 1.745") << "/-5" << 0 << point << "1.745" << true;
    QTest::newRow("French 1.55: 1,554") << "/-4" << 10 << QChar(',') << "1,554" << true;
    QTest::newRow("French 1.55: 1,4") << "/-4" << 10 << QChar(',') << "1,4" << false;
    QTest::newRow("French 50: 50,1") << "/-2" << 15 << QChar(',') << "50,1" << true;
    QTest::newRow("French 1.55: 1,8") << "/-4" << 10 << QChar(',') << "1,8" << false;
    QTest::newRow("French 1.55: 1.554") << "/-4" << 10 << QChar(',') << "1.554" << true;
    QTest::newRow("French 50: 50.1") << "/-2" << 15 << QChar(',') << "50.1" << true;
    QTest::newRow("1.55: 1,554") << "/-4" << 10 << point << "1,554" << true;
}

void TestQuestions::reponseLue() {
    QFETCH(QString, argument);
    QFETCH(int, m);
    QFETCH(QChar, separateur);
    QFETCH(QString, texte);
    QFETCH(bool, juste);
    SetDecimalSeparator(separateur);
    BoxRecorder boxes;
    RandomScript tirages({m});
    TForm1 form;
    Demarrer(form, argument);
    auto* edit = Control<QLineEdit>(&form, "Edit1");
    QTest::keyClicks(edit, texte);
    QCOMPARE(edit->text(), texte);
    QTest::mouseClick(Control<QPushButton>(&form, "BitBtn4"), Qt::LeftButton);
    QCOMPARE(boxes.Count(), 1);
    QVERIFY(juste ? BoiteJuste(boxes.Last()) : BoiteFausse(boxes.Last()));
    QCOMPARE(form.IndexQuestion, int16_t(1));
    QVERIFY(edit->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), edit);
}

// Not a number: the conversion error with the typed text; the question
// stays, and can still be answered.
void TestQuestions::reponseNonNumerique_data() {
    QTest::addColumn<QChar>("separateur");
    QTest::addColumn<QString>("texte");
    QTest::newRow("letter") << QChar('.') << "a";
    QTest::newRow("empty box") << QChar('.') << "";
    QTest::newRow("two points") << QChar('.') << "1.2.3";
    QTest::newRow("both marks under a French locale") << QChar(',') << "1,5.3";
}

void TestQuestions::reponseNonNumerique() {
    QFETCH(QChar, separateur);
    QFETCH(QString, texte);
    SetDecimalSeparator(separateur);
    BoxRecorder boxes;
    RandomScript tirages({12}); // 2
    TForm1 form;
    Demarrer(form, "/-1");
    auto* edit = Control<QLineEdit>(&form, "Edit1");
    QTest::keyClicks(edit, texte);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.Last().kind, BoxKind::SystemBox);
    QCOMPARE(boxes.Last().icon, BoxIcon::Error);
    QCOMPARE(boxes.Last().text, QString("'%1' n'est pas une valeur flottante correcte").arg(texte));
    QCOMPARE(form.IndexQuestion, int16_t(0));
    QCOMPARE(form.TavoScore1()->Note(), int16_t(0));
    QCOMPARE(edit->text(), texte);
    QVERIFY(form.isVisible());

    edit->clear();
    QTest::keyClicks(edit, "2");
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(boxes.Count(), 2);
    QVERIFY(BoiteJuste(boxes.Last()));
    QCOMPARE(form.IndexQuestion, int16_t(1));
    QCOMPARE(form.TavoScore1()->Note(), int16_t(10));
}

void TestQuestions::entreeJugeUneFois_data() {
    QTest::addColumn<QTestEventList>("saisie");
    QTest::addColumn<int>("jugees");
    QTestEventList retour;
    retour.addKeyClicks("-7");
    retour.addKeyClick(Qt::Key_Return);
    QTest::newRow("Return") << retour << 1;
    QTestEventList entree;
    entree.addKeyClicks("-7");
    entree.addKeyClick(Qt::Key_Enter, Qt::KeypadModifier);
    QTest::newRow("keypad Enter") << entree << 1;
    QTestEventList deux = retour;
    deux.addKeyClick(Qt::Key_Return);
    // The second Enter meets the next question's empty box.
    QTest::newRow("Return twice") << deux << 2;
    QTestEventList sans;
    sans.addKeyClicks("-7");
    sans.addKeyClick(Qt::Key_Tab);
    QTest::newRow("no Enter") << sans << 0;
}

void TestQuestions::entreeJugeUneFois() {
    QFETCH(QTestEventList, saisie);
    QFETCH(int, jugees);
    BoxRecorder boxes;
    RandomScript tirages({3}); // -7
    TForm1 form;
    Demarrer(form, "/-1");
    saisie.simulate(Control<QLineEdit>(&form, "Edit1"));
    QCOMPARE(form.IndexQuestion, int16_t(jugees ? 1 : 0));
    QCOMPARE(boxes.Count(), jugees);
    if (jugees)
        QVERIFY(BoiteJuste(boxes.Boxes()[0]));
    if (jugees > 1) // the empty box of the second question
        QCOMPARE(boxes.Last().text, QString("'' n'est pas une valeur flottante correcte"));
}

// Before any move reaches the line, A stands in the middle and a click is
// judged there.
void TestQuestions::marqueAuMilieu() {
    BoxRecorder boxes;
    RandomScript tirages({10}); // 0, plane abscissa 0
    TForm1 form;
    Demarrer(form, "/1");
    QCOMPARE(form.SourisX, int16_t(219));
    QCOMPARE(form.SourisY, int16_t(26));
    TTavoPlan* plan = form.TavoPlan1();
    Peindre(*plan);
    QVERIFY(CroixBleue(*plan, 219, LigneAxe(*plan)));
    emit plan->Click();
    QCOMPARE(boxes.Count(), 1);
    QVERIFY(BoiteJuste(boxes.Last()));
    QCOMPARE(form.IndexQuestion, int16_t(1));
}

// The columns around a point at plane abscissa 0 (column 219): a third of a
// step each way with neighbouring graduations, half a step with ten.
void TestQuestions::placement_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("colonne");
    QTest::addColumn<bool>("juste");
    for (int c : {212, 226})
        QTest::addRow("e=1, %d", c) << "/1" << c << false;
    for (int c : {213, 219, 225})
        QTest::addRow("e=1, %d", c) << "/1" << c << true;
    for (int c : {208, 230})
        QTest::addRow("e=10, %d", c) << "/4" << c << false;
    for (int c : {210, 219, 228})
        QTest::addRow("e=10, %d", c) << "/4" << c << true;
    QTest::newRow("e=1 case 2, 225") << "/2" << 225 << true;
    QTest::newRow("e=10 case 5, 230") << "/5" << 230 << false;
}

void TestQuestions::placement() {
    QFETCH(QString, argument);
    QFETCH(int, colonne);
    QFETCH(bool, juste);
    BoxRecorder boxes;
    RandomScript tirages({10}); // the middle draw: plane abscissa 0
    TForm1 form;
    Demarrer(form, argument);
    TTavoPlan* plan = form.TavoPlan1();
    const QPoint ici(colonne, 40);
    QTest::mouseMove(plan, ici);
    QCOMPARE(form.SourisX, int16_t(colonne));
    QCOMPARE(form.SourisY, int16_t(40));
    QTest::mouseClick(plan, Qt::LeftButton, Qt::NoModifier, ici);
    QCOMPARE(boxes.Count(), 1);
    QVERIFY(juste ? BoiteJuste(boxes.Last()) : BoiteFausse(boxes.Last()));
    QCOMPARE(form.IndexQuestion, int16_t(1));
    // The next question starts again from the middle.
    QCOMPARE(form.SourisX, int16_t(219));
}

void TestQuestions::clicJugeLaDernierePosition() {
    BoxRecorder boxes;
    RandomScript tirages({10});
    TForm1 form;
    Demarrer(form, "/1");
    TTavoPlan* plan = form.TavoPlan1();
    QTest::mouseMove(plan, QPoint(300, 10));
    // A click the line reports without a move first: the judged position is
    // the recorded one, far from the point.
    emit plan->Click();
    QCOMPARE(boxes.Count(), 1);
    QVERIFY(BoiteFausse(boxes.Last()));
}

// A touch screen or a whiteboard pen: the finger lands with no move before
// it, far from where the previous question left the mark. The line sees a
// touch through the mouse events that Qt makes of it; a pen driver may give
// the press alone, with no move on its way.
void TestQuestions::tapJugeOuIlTombe_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<bool>("toucher");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("colonne");
    QTest::addColumn<bool>("juste");
    // Whole window points only for a touch: on a zoomed screen one may fall
    // in the neighbouring design column.
    const std::pair<bool, double> facons[] = {{true, 1.0}, {false, 1.0}, {false, 2.0}};
    for (const auto& [toucher, zoom] : facons) {
        const char* par = toucher ? "touch" : "press without move";
        QTest::addRow("%s x%g, e=1, 213", par, zoom) << "/1" << toucher << zoom << 213 << true;
        QTest::addRow("%s x%g, e=1, 225", par, zoom) << "/1" << toucher << zoom << 225 << true;
        QTest::addRow("%s x%g, e=1, 226", par, zoom) << "/1" << toucher << zoom << 226 << false;
        QTest::addRow("%s x%g, e=10, 228", par, zoom) << "/4" << toucher << zoom << 228 << true;
        QTest::addRow("%s x%g, e=10, 230", par, zoom) << "/4" << toucher << zoom << 230 << false;
        QTest::addRow("%s x%g, e=10, 60", par, zoom) << "/4" << toucher << zoom << 60 << false;
    }
}

void TestQuestions::tapJugeOuIlTombe() {
    QFETCH(QString, argument);
    QFETCH(bool, toucher);
    QFETCH(double, zoom);
    QFETCH(int, colonne);
    QFETCH(bool, juste);
    FixerZoom(zoom);
    const auto normal = qScopeGuard([] { FixerZoom(1.0); });
    BoxRecorder boxes;
    RandomScript tirages({10}); // every question at plane abscissa 0
    TForm1 form;
    Demarrer(form, argument);
    TTavoPlan* plan = form.TavoPlan1();
    // The mark starts far from the tap: a judge of the recorded place would
    // give the opposite verdict on the right column and on the wrong ones.
    form.SourisX = int16_t(juste ? 400 : 219);
    // Where the pupil sees the design column on a zoomed screen.
    const QPointF ici = plan->PositionDePixel(QPoint(colonne, 30));
    if (toucher) {
        static QPointingDevice* ecran = QTest::createTouchDevice();
        const QPoint surLaFenetre = plan->mapTo(&form, ici).toPoint();
        QTest::touchEvent(&form, ecran).press(0, surLaFenetre, &form);
        QTest::touchEvent(&form, ecran).release(0, surLaFenetre, &form);
    } else {
        QMouseEvent appui(QEvent::MouseButtonPress, ici, plan->mapToGlobal(ici), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(plan, &appui);
        QMouseEvent relache(QEvent::MouseButtonRelease, ici, plan->mapToGlobal(ici), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(plan, &relache);
    }
    QCOMPARE(boxes.Count(), 1);
    QVERIFY(juste ? BoiteJuste(boxes.Last()) : BoiteFausse(boxes.Last()));
    QCOMPARE(form.IndexQuestion, int16_t(1));
}

void TestQuestions::marqueSuitLaSouris() {
    BoxRecorder boxes;
    RandomScript tirages({10});
    TForm1 form;
    Demarrer(form, "/4");
    TTavoPlan* plan = form.TavoPlan1();
    const int axe = LigneAxe(*plan);
    const int avant = plan->RafraichirRequests();
    for (const QPoint p : {QPoint(100, 3), QPoint(333, 50), QPoint(20, axe)}) {
        QTest::mouseMove(plan, p);
        Peindre(*plan);
        // On the axis whatever the mouse row.
        QVERIFY2(CroixBleue(*plan, p.x(), axe), qPrintable(QString::number(p.x())));
        QVERIFY(!CroixBleue(*plan, 219, axe));
    }
    QCOMPARE(plan->RafraichirRequests(), avant + 3);
    QCOMPARE(boxes.Count(), 0);
}

void TestQuestions::lectureIgnoreLaSouris() {
    BoxRecorder boxes;
    RandomScript tirages({10});
    TForm1 form;
    Demarrer(form, "/-1");
    TTavoPlan* plan = form.TavoPlan1();
    const int avant = plan->RafraichirRequests();
    const int16_t x = form.SourisX;
    QTest::mouseMove(plan, QPoint(300, 10));
    QTest::mouseClick(plan, Qt::LeftButton, Qt::NoModifier, QPoint(300, 10));
    emit plan->Click();
    QCOMPARE(form.SourisX, x);
    QCOMPARE(plan->RafraichirRequests(), avant);
    QCOMPARE(boxes.Count(), 0);
    QCOMPARE(form.IndexQuestion, int16_t(0));
}

// Read mode: A where the question's abscissa lies.
void TestQuestions::pointALu() {
    BoxRecorder boxes;
    RandomScript tirages({12}); // case 5: 1.757, plane abscissa 2
    TForm1 form;
    Demarrer(form, "/-5");
    TTavoPlan* plan = form.TavoPlan1();
    QTest::mouseMove(plan, QPoint(30, 10));
    Peindre(*plan);
    QVERIFY(CroixBleue(*plan, 259, LigneAxe(*plan)));
    QVERIFY(!CroixBleue(*plan, 30, LigneAxe(*plan)));
}

// Whatever the answers, the tenth closes the window, without confirmation.
void TestQuestions::dixReponsesFermentLaFenetre_data() {
    QTest::addColumn<QString>("argument");
    QTest::newRow("read") << "/-1";
    QTest::newRow("place") << "/1";
}

void TestQuestions::dixReponsesFermentLaFenetre() {
    QFETCH(QString, argument);
    BoxRecorder boxes;
    RandomScript tirages({10}); // every question at 0
    TForm1 form;
    Demarrer(form, argument);
    TTavoPlan* plan = form.TavoPlan1();
    auto* edit = Control<QLineEdit>(&form, "Edit1");
    for (int i = 0; i < 10; ++i) {
        QVERIFY(form.isVisible());
        QCOMPARE(form.IndexQuestion, int16_t(i));
        const bool juste = i % 3 != 0;
        if (form.ModeLire) {
            QTest::keyClicks(edit, juste ? "0" : "5");
            QTest::keyClick(edit, Qt::Key_Return);
        } else {
            const QPoint p(juste ? 219 : 300, 26);
            QTest::mouseMove(plan, p);
            QTest::mouseClick(plan, Qt::LeftButton, Qt::NoModifier, p);
        }
        // The tenth answer's box, then at once the summary.
        QCOMPARE(boxes.Count(), i < 9 ? i + 1 : 11);
        const BoxRequest& verdict = boxes.Boxes()[size_t(i)];
        QVERIFY(juste ? BoiteJuste(verdict) : BoiteFausse(verdict));
    }
    QVERIFY(!form.isVisible());
    QCOMPARE(form.IndexQuestion, int16_t(10));
    // No confirmation: the summary comes straight after the tenth answer.
    QCOMPARE(boxes.Count(), 11);
    QCOMPARE(boxes.Last().caption, QString("Information"));
    QVERIFY(boxes.Last().text.contains("Ton score est de 60%."));
    // Used up: a late answer judges nothing.
    form.BitBtn4Click();
    form.TavoPlan1Click();
    QCOMPARE(boxes.Count(), 11);
}

// No argument: the program's options dialog comes up; Enter takes its
// defaults, read mode and case 1.
void TestQuestions::sansArgumentLeDialogue() {
    BoxRecorder boxes;
    RandomScript tirages({20});
    TOptionDlg dialogue;
    TOptionDlg* avant = OptionDlg;
    OptionDlg = &dialogue;
    bool montre = false;
    QTimer::singleShot(0, &dialogue, [&] {
        QVERIFY(QTest::qWaitForWindowActive(&dialogue));
        montre = true;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    TForm1 form;
    Demarrer(form, QString());
    OptionDlg = avant;
    QVERIFY(montre);
    QVERIFY(!form.PremierAffichage);
    QVERIFY(form.ModeLire);
    QCOMPARE(form.Theme, QString("Lire1"));
    QCOMPARE(form.QuestionCourante->Abscisse, 10.0);
    QCOMPARE(boxes.Count(), 0);
}

QTEST_MAIN(TestQuestions)
#include "tst_questions.moc"
