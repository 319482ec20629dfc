// Place mode without a mouse: the keys that move the mark A along the real
// window's line and answer there, and how they mix with the mouse.

#include "common/eleves.h"
#include "exercise/clavierligne.h"
#include "exercise/unit1.h"
#include "plane/tavoplan.h"
#include "platform/application.h"
#include "platform/color.h"
#include "platform/messagebox.h"
#include "platform/numberformat.h"
#include "platform/random.h"
#include "scores/tavoscore.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace platform;

namespace {

struct Touche {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
using Touches = QList<Touche>;

const Touche Gauche{Qt::Key_Left};
const Touche Droite{Qt::Key_Right};
const Touche PixelGauche{Qt::Key_Left, Qt::ShiftModifier};
const Touche PixelDroite{Qt::Key_Right, Qt::ShiftModifier};
const Touche Debut{Qt::Key_Home};
const Touche Fin{Qt::Key_End};
const Touche Entree{Qt::Key_Return};
const Touche Espace{Qt::Key_Space};

void Demarrer(TForm1& form, const QString& argument) {
    SetParams({argument});
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
}

// The key goes where the keyboard focus is, as the pupil's would.
void Taper(const Touche& t) {
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, t.key, t.modifiers);
}

bool BoiteJuste(const BoxRequest& box) {
    return box.caption == "Information" && box.text == "Trés bien";
}

bool BoiteFausse(const BoxRequest& box) {
    return box.caption == "Avertissement" && box.text == "Erreur, passons à la suite ...";
}

// The column of plane abscissa k on the exercise's line (20 pixels a unit,
// 0 at column 219).
int Colonne(int k) {
    return 219 + 20 * k;
}

} // namespace

Q_DECLARE_METATYPE(Touche)
Q_DECLARE_METATYPE(Touches)

class TestClavier : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void colonneDeplacee_data();
    void colonneDeplacee();
    void marqueAuClavier_data();
    void marqueAuClavier();
    void serieAuClavier_data();
    void serieAuClavier();
    void lectureIgnoreLesTouches_data();
    void lectureIgnoreLesTouches();
    void sourisPuisTouches();
    void focusALaLigne();
    void tabulationAtteintLaLigne();
};

void TestClavier::init() {
    SetDecimalSeparator(QLatin1Char('.'));
    eleves::EleveConnu();
}

void TestClavier::cleanup() {
    ResetParams();
    ResetDecimalSeparator();
}

void TestClavier::colonneDeplacee_data() {
    QTest::addColumn<int>("colonne");
    QTest::addColumn<int>("deplacement");
    QTest::addColumn<int>("attendue");
    using D = DeplacementMarque;
    // Grid lines at 10, 30 and 50 on a line of 60 pixels.
    QTest::newRow("right from a grid line") << 10 << int(D::GrilleDroite) << 30;
    QTest::newRow("right from between") << 11 << int(D::GrilleDroite) << 30;
    QTest::newRow("right just before a line") << 29 << int(D::GrilleDroite) << 30;
    QTest::newRow("right from the last line stays") << 50 << int(D::GrilleDroite) << 50;
    QTest::newRow("right past the last line stays") << 55 << int(D::GrilleDroite) << 55;
    QTest::newRow("left from a grid line") << 30 << int(D::GrilleGauche) << 10;
    QTest::newRow("left from between") << 49 << int(D::GrilleGauche) << 30;
    QTest::newRow("left from the first line stays") << 10 << int(D::GrilleGauche) << 10;
    QTest::newRow("left before the first line stays") << 3 << int(D::GrilleGauche) << 3;
    QTest::newRow("left from past the last line") << 55 << int(D::GrilleGauche) << 50;
    QTest::newRow("pixel right") << 30 << int(D::PixelDroite) << 31;
    QTest::newRow("pixel right at the edge stays") << 59 << int(D::PixelDroite) << 59;
    QTest::newRow("pixel left") << 30 << int(D::PixelGauche) << 29;
    QTest::newRow("pixel left at the edge stays") << 0 << int(D::PixelGauche) << 0;
    QTest::newRow("home") << 45 << int(D::Debut) << 10;
    QTest::newRow("end") << 2 << int(D::Fin) << 50;
}

void TestClavier::colonneDeplacee() {
    QFETCH(int, colonne);
    QFETCH(int, deplacement);
    QFETCH(int, attendue);
    const std::vector<int16_t> grille{10, 30, 50};
    QCOMPARE(ColonneDeplacee(grille, int16_t(colonne), 60, DeplacementMarque(deplacement)),
             int16_t(attendue));
}

// The mark's column after each key, from the middle of the line where each
// place question starts.
void TestClavier::marqueAuClavier_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<Touches>("touches");
    QTest::addColumn<QList<int>>("colonnes");
    QTest::newRow("right") << "/1" << Touches{Droite, Droite} << QList<int>{239, 259};
    QTest::newRow("left") << "/1" << Touches{Gauche, Gauche} << QList<int>{199, 179};
    QTest::newRow("shift steps one pixel")
        << "/1" << Touches{PixelDroite, PixelDroite, PixelGauche} << QList<int>{220, 221, 220};
    QTest::newRow("between lines, right goes to the next")
        << "/1" << Touches{PixelDroite, Droite} << QList<int>{220, 239};
    QTest::newRow("between lines, left goes to the next")
        << "/1" << Touches{PixelDroite, Gauche} << QList<int>{220, 219};
    QTest::newRow("home and past it")
        << "/1" << Touches{Debut, Gauche, PixelGauche, Droite} << QList<int>{19, 19, 18, 19};
    QTest::newRow("end and past it")
        << "/1" << Touches{Fin, Droite, PixelDroite, Gauche} << QList<int>{419, 419, 420, 419};
    QTest::newRow("ten steps apart, same grid")
        << "/4" << Touches{Droite, Debut, Fin} << QList<int>{239, 19, 419};
}

void TestClavier::marqueAuClavier() {
    QFETCH(QString, argument);
    QFETCH(Touches, touches);
    QFETCH(QList<int>, colonnes);
    BoxRecorder boxes;
    RandomScript tirages({10});
    TForm1 form;
    Demarrer(form, argument);
    TTavoPlan* plan = form.TavoPlan1();
    const int avant = plan->RafraichirRequests();
    for (qsizetype i = 0; i < touches.size(); ++i) {
        Taper(touches[i]);
        QCOMPARE(form.SourisX, int16_t(colonnes[i]));
    }
    // Each key repaints the line, as a mouse move does; none answers.
    QCOMPARE(plan->RafraichirRequests(), avant + touches.size());
    QCOMPARE(boxes.Count(), 0);
    QCOMPARE(form.IndexQuestion, int16_t(0));
}

// A whole series by keys: Home, then Right as many times as the abscissa
// lies grid lines from the first one, then a few pixels with Shift, then
// Enter or Space. The judgement is a click's at that place.
void TestClavier::serieAuClavier_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("juste");
    // A third of a step (6.67 pixels) with neighbouring graduations.
    QTest::newRow("case 1 on the grid line") << "/1" << 0 << true;
    QTest::newRow("case 1, 6 pixels off") << "/1" << 6 << true;
    QTest::newRow("case 1, 6 pixels before") << "/1" << -6 << true;
    QTest::newRow("case 1, 7 pixels off") << "/1" << 7 << false;
    QTest::newRow("case 3, 7 pixels before") << "/3" << -7 << false;
    // Half a step (10 pixels) with ten steps between them.
    QTest::newRow("case 4, 9 pixels off") << "/4" << 9 << true;
    QTest::newRow("case 5, 11 pixels off") << "/5" << 11 << false;
    QTest::newRow("case 4, 9 pixels before") << "/4" << -9 << true;
}

void TestClavier::serieAuClavier() {
    QFETCH(QString, argument);
    QFETCH(int, pixels);
    QFETCH(bool, juste);
    // Draws m place A at plane abscissa m - 10, grid line m from the first.
    const std::vector<int> draws{12, 3, 10, 20, 0, 15, 7, 18, 1, 9};
    BoxRecorder boxes;
    RandomScript tirages(draws);
    TForm1 form;
    Demarrer(form, argument);
    TTavoPlan* plan = form.TavoPlan1();
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(form.IndexQuestion, int16_t(i));
        QCOMPARE(QApplication::focusWidget(), plan);
        Taper(Debut);
        for (int k = 0; k < draws[size_t(i)]; ++k)
            Taper(Droite);
        for (int p = 0; p < std::abs(pixels); ++p)
            Taper(pixels > 0 ? PixelDroite : PixelGauche);
        QCOMPARE(form.SourisX, int16_t(Colonne(draws[size_t(i)] - 10) + pixels));
        Taper(i % 2 ? Espace : Entree);
        QCOMPARE(boxes.Count(), i < 9 ? i + 1 : 11);
        const BoxRequest& verdict = boxes.Boxes()[size_t(i)];
        QVERIFY(juste ? BoiteJuste(verdict) : BoiteFausse(verdict));
    }
    QVERIFY(!form.isVisible());
    QVERIFY(boxes.Last().text.contains(juste ? "Ton score est de 100%." : "Ton score est de 0%."));
}

// In read mode the line can have the focus (a reader describes it there),
// but its keys move nothing and answer nothing.
void TestClavier::lectureIgnoreLesTouches_data() {
    QTest::addColumn<Touche>("touche");
    QTest::newRow("right") << Droite;
    QTest::newRow("shift left") << PixelGauche;
    QTest::newRow("home") << Debut;
    QTest::newRow("end") << Fin;
    QTest::newRow("enter") << Entree;
    QTest::newRow("space") << Espace;
}

void TestClavier::lectureIgnoreLesTouches() {
    QFETCH(Touche, touche);
    BoxRecorder boxes;
    RandomScript tirages({10});
    TForm1 form;
    Demarrer(form, "/-1");
    TTavoPlan* plan = form.TavoPlan1();
    plan->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), plan);
    const int avant = plan->RafraichirRequests();
    const int16_t x = form.SourisX;
    Taper(touche);
    QCOMPARE(form.SourisX, x);
    QCOMPARE(plan->RafraichirRequests(), avant);
    QCOMPARE(boxes.Count(), 0);
    QCOMPARE(form.IndexQuestion, int16_t(0));
}

// A key takes A from where the mouse left it, and the mouse takes it back.
void TestClavier::sourisPuisTouches() {
    BoxRecorder boxes;
    RandomScript tirages({10});
    TForm1 form;
    Demarrer(form, "/1");
    TTavoPlan* plan = form.TavoPlan1();
    QTest::mouseMove(plan, QPoint(250, 10));
    QCOMPARE(form.SourisX, int16_t(250));
    Taper(Droite);
    QCOMPARE(form.SourisX, int16_t(259));
    Taper(Gauche);
    Taper(Gauche);
    QCOMPARE(form.SourisX, int16_t(219));
    Taper(PixelDroite);
    QCOMPARE(form.SourisX, int16_t(220));
    QTest::mouseMove(plan, QPoint(100, 30));
    QCOMPARE(form.SourisX, int16_t(100));
    Taper(Droite);
    QCOMPARE(form.SourisX, int16_t(119));
    // Judged where the keys left A: 5 steps left of 0, not 0.
    Taper(Entree);
    QCOMPARE(boxes.Count(), 1);
    QVERIFY(BoiteFausse(boxes.Last()));
}

// The line shows that it has the keyboard: a black frame inside its edge,
// gone when the focus leaves it.
void TestClavier::focusALaLigne() {
    BoxRecorder boxes;
    RandomScript tirages({10});
    TForm1 form;
    Demarrer(form, "/1");
    TTavoPlan* plan = form.TavoPlan1();
    QVERIFY(plan->hasFocus());
    plan->repaint();
    const Canvas& c = plan->BitmapFond();
    for (const QPoint p : {QPoint(0, 10), QPoint(1, 10), QPoint(437, 40), QPoint(200, 0),
                           QPoint(200, 52), QPoint(436, 51)})
        QVERIFY2(c.Pixel(p.x(), p.y()) == clBlack,
                 qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
    form.findChild<QWidget*>("TavoBitBtn2")->setFocus();
    QVERIFY(!plan->hasFocus());
    plan->repaint();
    QVERIFY(c.Pixel(0, 10) != clBlack);
    QVERIFY(c.Pixel(200, 0) != clBlack);
}

// From the answer box of a read question, Tab reaches the line.
void TestClavier::tabulationAtteintLaLigne() {
    BoxRecorder boxes;
    RandomScript tirages({10});
    TForm1 form;
    Demarrer(form, "/-1");
    TTavoPlan* plan = form.TavoPlan1();
    QCOMPARE(QApplication::focusWidget(), form.findChild<QWidget*>("Edit1"));
    int tabs = 0;
    while (QApplication::focusWidget() != plan && tabs < 10) {
        Taper({Qt::Key_Tab});
        ++tabs;
    }
    QCOMPARE(QApplication::focusWidget(), plan);
}

QTEST_MAIN(TestClavier)
#include "tst_clavier.moc"
