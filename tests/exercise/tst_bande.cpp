// The number line repainted by bands: after a mouse move only the columns
// that changed are drawn and painted again, and the screen then holds, pixel
// for pixel, what a whole repaint gives, at every zoom: band edges through
// the texts' glyphs, the focus frame coming and going, and the bounds moved
// under the owner's marks included; the whole repaint writes every text
// afresh, where bands put down again what a text left before. The same when
// the owner draws its mark apart and a move asks for the mark alone, and on
// the main window's own line, moved by the mouse and the keys; the window's
// drawing of the question besides A never depends on where A stands.

#include "common/eleves.h"
#include "common/fenetre.h"
#include "exercise/dessinquestion.h"
#include "exercise/serie.h"
#include "exercise/unit1.h"
#include "plane/tavoplan.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/messagebox.h"
#include "platform/numberformat.h"
#include "platform/random.h"
#include "platform/zoom.h"

#include <QApplication>
#include <QBackingStore>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScreen>
#include <QtTest>

using namespace platform;

namespace {

// The rectangles the control is asked to paint.
class Peintures : public QObject {
public:
    std::vector<QRect> rects;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            rects.push_back(static_cast<QPaintEvent*>(e)->rect());
        return false;
    }
};

// What the screen shows of the control: every device pixel of its window
// as painting left them (a grab of the window would keep only as many as
// the window has logical pixels).
QImage Ecran(TTavoPlan& p) {
    const QImage pixels = fenetre::PixelsDeLaFenetre(p);
    const double f = p.devicePixelRatioF();
    const QRect zone(0, 0, TailleEcran(p.width(), f), TailleEcran(p.height(), f));
    if (pixels.isNull() || !pixels.rect().contains(zone))
        return QImage();
    return pixels.copy(zone);
}

// The same of a line inside a window: its device pixels in the window's,
// from the device pixel nearest its corner.
QImage EcranDansLaFenetre(TTavoPlan& p) {
    const QImage pixels = fenetre::PixelsDeLaFenetre(*p.window());
    const double f = p.devicePixelRatioF();
    const QPointF coin = p.mapTo(p.window(), QPointF(0, 0)) * f;
    const QRect zone(qRound(coin.x()), qRound(coin.y()), TailleEcran(p.width(), f),
                     TailleEcran(p.height(), f));
    if (pixels.isNull() || !pixels.rect().contains(zone))
        return QImage();
    return pixels.copy(zone);
}

// Where two screens first differ, or nothing.
QString PremiereDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return QStringLiteral("sizes differ");
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QString("device pixel %1,%2").arg(x).arg(y);
    return QString();
}

// The screen after a whole repaint, every text written afresh.
QImage RepeintEntier(TTavoPlan& p, const std::function<QImage(TTavoPlan&)>& ecran) {
    SetScaledTextReuse(false);
    p.update();
    QApplication::processEvents();
    SetScaledTextReuse(true);
    return ecran(p);
}

} // namespace

// Steps of a table besides the mouse's columns.
constexpr int kBornes = -1;      // the bounds moved by a pixel, with no repaint of their own
constexpr int kFocus = -2;       // the line takes or leaves the keyboard focus
constexpr int kGraduations = -3; // A pixel by pixel across each labelled graduation

class TestBande : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        SetDecimalSeparator(QLatin1Char('.'));
        // A pupil known from the start: no code dialog before the exercise.
        eleves::EleveConnu();
    }
    void cleanup() {
        FixerZoom(1.0);
        ResetParams();
    }
    void commeUnRepeintEntier_data();
    void commeUnRepeintEntier();
    void laFenetreCommeUnRepeintEntier_data();
    void laFenetreCommeUnRepeintEntier();
    void leDessinFixeNeSuitPasA_data();
    void leDessinFixeNeSuitPasA();
};

void TestBande::commeUnRepeintEntier_data() {
    QTest::addColumn<double>("f");
    QTest::addColumn<bool>("correction");
    // Graduation numbers on the axis itself: texts of the background that
    // the bands cut through.
    QTest::addColumn<bool>("axeGradue");
    // The owner draws A apart (OnPaintMarque) and a move asks for the mark
    // alone (RafraichirMarque), as the main window does; otherwise the
    // whole question is one OnPaint, traced whole at each move.
    QTest::addColumn<bool>("marque");
    // The owner's OnPaint writes the graduations' numbers above the axis
    // too, where A's letter passes.
    QTest::addColumn<bool>("dessus");
    // The mouse's columns, one move each, and the other steps above.
    QTest::addColumn<QList<int>>("colonnes");
    // Small steps, jumps across the line and over the labels, the edges,
    // and a move to the same place.
    const QList<int> moves{219, 220, 221, 230, 10, 0, 437, 436, 150, 150, 165, 300, 301, 2, 219};
    for (bool marque : {false, true}) {
        const char* const comment = marque ? ", the mark alone" : "";
        for (double f : {1.0, 1.25, 1.6, 2.0, 2.25, 3.0, 4.5}) {
            QTest::addRow("f = %g%s", f, comment)
                << f << false << false << marque << false << moves;
            QTest::addRow("f = %g, correction shown%s", f, comment)
                << f << true << false << marque << false << moves;
            // The band's edges at every place in the numbers' glyphs and in
            // A's letter, where the texts are written cut to the band.
            QTest::addRow("f = %g, across the labels%s", f, comment)
                << f << false << false << marque << false << QList<int>{kGraduations};
            QTest::addRow("f = %g, across the labels, correction shown%s", f, comment)
                << f << true << false << marque << false << QList<int>{kGraduations};
            QTest::addRow("f = %g, across labels above the axis%s", f, comment)
                << f << false << false << marque << true << QList<int>{kGraduations};
            QTest::addRow("f = %g, graduated axis, bounds moved%s", f, comment)
                << f << false << true << marque << false
                << QList<int>{219, 223, 260, kBornes, 261, 262, 100, kBornes, kBornes, 101, 40};
        }
        for (double f : {1.0, 1.6, 2.25})
            QTest::addRow("f = %g, focus%s", f, comment)
                << f << false << false << marque << false
                << QList<int>{219, kFocus, 220, 250, 0, 437, 3, kFocus, 251, 436, kFocus, 1,
                              kFocus, 180, 437};
    }
}

void TestBande::commeUnRepeintEntier() {
    QFETCH(double, f);
    QFETCH(bool, correction);
    QFETCH(bool, axeGradue);
    QFETCH(bool, marque);
    QFETCH(bool, dessus);
    QFETCH(QList<int>, colonnes);
    FixerZoom(f);
    TTavoPlan p;
    fenetre::LigneDeLExercice(p);
    if (axeGradue)
        p.SetAxesGradu(TTavoPlan::GraduX);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(13);
    p.setFont(arial);
    TSerieExercice exercice;
    exercice.AppliquerGraduations(GraduationsDuCas(QChar('4')));
    exercice.ModeLire = false;
    TData question;
    question.Abscisse = 1.53;
    exercice.QuestionCourante = &question;
    int16_t souris = 100;
    const auto graduations = [&](TTavoPlan* t) {
        DessinerGraduations(*t, exercice);
        if (!dessus)
            return;
        t->EtiquetteCentree = true;
        t->EcrireEtiquette(exercice.PositionGradu1, 0, QStringLiteral("1.5"));
        t->EcrireEtiquette(exercice.PositionGradu2, 0, QStringLiteral("1.6"));
        t->EtiquetteCentree = false;
    };
    if (marque) {
        p.SetOnPaint(graduations);
        p.SetOnPaintMarque(
            [&](TTavoPlan* t) { DessinerPointA(*t, exercice, souris, 26, correction); });
    } else {
        p.SetOnPaint([&](TTavoPlan* t) {
            graduations(t);
            DessinerPointA(*t, exercice, souris, 26, correction);
        });
    }
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    QApplication::processEvents();
    Peintures peintures;
    p.installEventFilter(&peintures);

    QList<int> etapes;
    for (int e : colonnes) {
        if (e != kGraduations) {
            etapes << e;
            continue;
        }
        for (double position : {exercice.PositionGradu1, exercice.PositionGradu2}) {
            int16_t colonne = 0;
            int16_t rangee = 0;
            p.PixelDeValeur(position, 0, colonne, rangee);
            for (int c = colonne - 16; c <= colonne + 16; ++c)
                etapes << c;
        }
    }

    int avant = souris;
    bool depuisUnMouvement = false;
    for (int etape : etapes) {
        peintures.rects.clear();
        const int tracees = p.BandesTracees();
        if (etape == kBornes) {
            // Everything moves under the marks: not the mark alone.
            const double pixel = 1 / p.PixelsPourX();
            p.FixerBornes(p.Xmin() + pixel, p.Xmax() + pixel, p.Ymin(), p.Ymax());
            p.Rafraichir();
        } else if (etape == kFocus) {
            if (p.hasFocus()) {
                p.clearFocus();
            } else {
                p.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&p));
                p.setFocus(Qt::OtherFocusReason);
                QVERIFY(p.hasFocus());
            }
        } else {
            souris = int16_t(etape);
            if (marque)
                p.RafraichirMarque();
            else
                p.Rafraichir();
        }
        // The line has drawn its band already; the event loop paints it.
        QApplication::processEvents();
        QApplication::processEvents();
        const QImage parBandes = Ecran(p);
        QVERIFY(!parBandes.isNull());
        if (etape >= 0) {
            // Never more than the columns between A's old and new places,
            // with the mark and its letter on either side; nothing when A
            // stays. After a move, the band is known from the drawing's
            // trace, without drawing the rest.
            if (depuisUnMouvement) {
                for (const QRect& r : peintures.rects)
                    QVERIFY2(r.width() <= qAbs(etape - avant) + 40,
                             qPrintable(QString("painted %1 columns from %2 to %3")
                                            .arg(r.width())
                                            .arg(avant)
                                            .arg(etape)));
                if (etape == avant)
                    QVERIFY(peintures.rects.empty());
                QCOMPARE(p.BandesTracees() - tracees, etape == avant ? 0 : 1);
            }
            avant = etape;
        }
        depuisUnMouvement = etape >= 0;

        // The whole repaint writes every text afresh: the bands' texts put
        // down again from earlier ones must leave the same pixels.
        const QImage entier = RepeintEntier(p, Ecran);
        QCOMPARE(parBandes.size(), entier.size());
        if (parBandes != entier) {
            for (int y = 0; y < entier.height(); ++y)
                for (int x = 0; x < entier.width(); ++x)
                    if (parBandes.pixel(x, y) != entier.pixel(x, y))
                        QFAIL(qPrintable(QString("after the step to %1: device pixel %2,%3")
                                             .arg(etape)
                                             .arg(x)
                                             .arg(y)));
        }
    }
}

// Steps of the window's table besides the mouse's columns: keys on the line.
constexpr int kDroite = -1;      // Right: to the next grid line
constexpr int kGauchePixel = -2; // Shift+Left: one pixel
constexpr int kDebut = -3;       // Home
constexpr int kFin = -4;         // End
constexpr int kAppui = -5;       // a press of the left button where the mouse stands

void TestBande::laFenetreCommeUnRepeintEntier_data() {
    QTest::addColumn<double>("f");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QList<int>>("etapes");
    const QList<int> etapes{219,          220,          260,    kDroite, kDroite, 100,
                            kGauchePixel, kGauchePixel, kDebut, 5,       kFin,    430,
                            kAppui,       30,           31,     31,      kDroite};
    // The window is the whole screen: the test's screen holds it up to 1.6.
    for (double f : {1.0, 1.25, 1.6})
        for (const char* argument : {"/2", "/4", "/5"})
            QTest::addRow("f = %g, %s", f, argument) << f << QString(argument) << etapes;
}

// The real window in place mode: A follows the mouse and the keys, each move
// repainting A's band alone, and the line on the screen is then what a whole
// repaint of it gives.
void TestBande::laFenetreCommeUnRepeintEntier() {
    QFETCH(double, f);
    QFETCH(QString, argument);
    QFETCH(QList<int>, etapes);
    FixerZoom(f);
    BoxRecorder boxes;
    RandomScript tirages({10});
    TForm1 form;
    fenetre::Demarrer(form, argument);
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    TTavoPlan* plan = form.TavoPlan1();
    QVERIFY(plan->hasFocus());
    QApplication::processEvents();
    int16_t souris = form.SourisX;
    for (int etape : etapes) {
        const int tracees = plan->BandesTracees();
        const int16_t avant = form.SourisX;
        if (etape >= 0) {
            souris = int16_t(etape);
            QMouseEvent move(QEvent::MouseMove, plan->PositionDePixel(QPoint(etape, 20)),
                             plan->mapToGlobal(plan->PositionDePixel(QPoint(etape, 20))),
                             Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(plan, &move);
            QCOMPARE(form.SourisX, souris);
        } else if (etape == kAppui) {
            const QPointF ici = plan->PositionDePixel(QPoint(souris + 7, 30));
            QMouseEvent press(QEvent::MouseButtonPress, ici, plan->mapToGlobal(ici), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(plan, &press);
            QCOMPARE(form.SourisX, int16_t(souris + 7));
            souris = form.SourisX;
        } else {
            const Qt::Key touche = etape == kDroite        ? Qt::Key_Right
                                   : etape == kGauchePixel ? Qt::Key_Left
                                   : etape == kDebut       ? Qt::Key_Home
                                                           : Qt::Key_End;
            QTest::keyClick(plan, touche,
                            etape == kGauchePixel ? Qt::ShiftModifier : Qt::NoModifier);
            souris = form.SourisX;
        }
        QApplication::processEvents();
        QApplication::processEvents();
        // No answer given, no box: the question stays.
        QCOMPARE(boxes.Count(), 0);
        // A moved: its band was known from its drawing alone.
        if (form.SourisX != avant)
            QCOMPARE(plan->BandesTracees() - tracees, 1);
        const QImage parBandes = EcranDansLaFenetre(*plan);
        QVERIFY(!parBandes.isNull());
        const QImage entier = RepeintEntier(*plan, EcranDansLaFenetre);
        QVERIFY2(PremiereDifference(parBandes, entier).isEmpty(),
                 qPrintable(QString("after the step %1 (A at %2): %3")
                                .arg(etape)
                                .arg(form.SourisX)
                                .arg(PremiereDifference(parBandes, entier))));
    }
}

void TestBande::leDessinFixeNeSuitPasA_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<bool>("correction");
    QTest::newRow("/2 place") << "/2" << false;
    QTest::newRow("/4 place") << "/4" << false;
    QTest::newRow("/4 place, correction shown") << "/4" << true;
    QTest::newRow("/5 place") << "/5" << false;
    QTest::newRow("/-3 read") << "/-3" << false;
    QTest::newRow("/-3 read, correction shown") << "/-3" << true;
}

// What the window asks of its line when A moves alone: its OnPaint draws the
// same calls wherever A stands, mouse row included; A's drawing is the part
// that follows it.
void TestBande::leDessinFixeNeSuitPasA() {
    QFETCH(QString, argument);
    QFETCH(bool, correction);
    BoxRecorder boxes;
    RandomScript tirages({10});
    TForm1 form;
    fenetre::Demarrer(form, argument);
    TTavoPlan* plan = form.TavoPlan1();
    QVERIFY(plan->OnPaint());
    QVERIFY(plan->OnPaintMarque());
    form.CorrectionMontree = correction;
    Canvas& c = plan->BitmapFond();
    const auto tracer = [&](const TTavoPlan::TNotifyEvent& dessin) {
        std::vector<TracedCall> trace;
        plan->PeindreFond();
        c.BeginTrace(false);
        dessin(plan);
        if (!c.EndTrace(trace))
            trace.clear();
        return trace;
    };
    std::vector<TracedCall> premier;
    std::vector<TracedCall> premiereMarque;
    bool marqueSuit = false;
    for (const QPoint& souris :
         {QPoint(219, 26), QPoint(0, 0), QPoint(40, 52), QPoint(437, 10), QPoint(150, 26)}) {
        form.SourisX = int16_t(souris.x());
        form.SourisY = int16_t(souris.y());
        const std::vector<TracedCall> trace = tracer(plan->OnPaint());
        QVERIFY(!trace.empty());
        const std::vector<TracedCall> marque = tracer(plan->OnPaintMarque());
        QVERIFY(!marque.empty());
        if (premier.empty()) {
            premier = trace;
            premiereMarque = marque;
            continue;
        }
        QVERIFY2(trace == premier,
                 qPrintable(QString("A at %1,%2").arg(souris.x()).arg(souris.y())));
        marqueSuit = marqueSuit || !(marque == premiereMarque);
    }
    // In place mode A follows the mouse; in read mode it stands where the
    // question's abscissa lies.
    QCOMPARE(marqueSuit, argument.startsWith(QLatin1String("/-")) ? false : true);
    form.CorrectionMontree = false;
    QCOMPARE(boxes.Count(), 0);
}

QTEST_MAIN(TestBande)
#include "tst_bande.moc"
