// The number line repainted by bands: after a mouse move only the columns
// that changed are drawn and painted again, and the screen then holds, pixel
// for pixel, what a whole repaint gives, at every zoom: band edges through
// the texts' glyphs, the focus frame coming and going, and the bounds moved
// under the owner's marks included; the whole repaint writes every text
// afresh, where bands put down again what a text left before.

#include "common/eleves.h"
#include "common/fenetre.h"
#include "exercise/dessinquestion.h"
#include "exercise/serie.h"
#include "plane/tavoplan.h"
#include "platform/canvas.h"
#include "platform/numberformat.h"
#include "platform/zoom.h"

#include <QApplication>
#include <QBackingStore>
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

} // namespace

// Steps of a table besides the mouse's columns.
constexpr int kBornes = -1;      // the bounds moved by a pixel, with no repaint of their own
constexpr int kFocus = -2;       // the line takes or leaves the keyboard focus
constexpr int kGraduations = -3; // A pixel by pixel across each labelled graduation

class TestBande : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SetDecimalSeparator(QLatin1Char('.')); }
    void cleanup() { FixerZoom(1.0); }
    void commeUnRepeintEntier_data();
    void commeUnRepeintEntier();
};

void TestBande::commeUnRepeintEntier_data() {
    QTest::addColumn<double>("f");
    QTest::addColumn<bool>("correction");
    // Graduation numbers on the axis itself: texts of the background that
    // the bands cut through.
    QTest::addColumn<bool>("axeGradue");
    // The mouse's columns, one move each, and the other steps above.
    QTest::addColumn<QList<int>>("colonnes");
    // Small steps, jumps across the line and over the labels, the edges,
    // and a move to the same place.
    const QList<int> moves{219, 220, 221, 230, 10, 0, 437, 436, 150, 150, 165, 300, 301, 2, 219};
    for (double f : {1.0, 1.25, 1.6, 2.0, 2.25, 3.0, 4.5}) {
        QTest::addRow("f = %g", f) << f << false << false << moves;
        QTest::addRow("f = %g, correction shown", f) << f << true << false << moves;
        // The band's edges at every place in the numbers' glyphs and in A's
        // letter, where the texts are written cut to the band.
        QTest::addRow("f = %g, across the labels", f)
            << f << false << false << QList<int>{kGraduations};
        QTest::addRow("f = %g, across the labels, correction shown", f)
            << f << true << false << QList<int>{kGraduations};
        QTest::addRow("f = %g, graduated axis, bounds moved", f)
            << f << false << true
            << QList<int>{219, 223, 260, kBornes, 261, 262, 100, kBornes, kBornes, 101, 40};
    }
    for (double f : {1.0, 1.6, 2.25})
        QTest::addRow("f = %g, focus", f)
            << f << false << false
            << QList<int>{219, kFocus, 220, 250, kFocus, 251, kFocus, kFocus, 180, 437};
}

void TestBande::commeUnRepeintEntier() {
    QFETCH(double, f);
    QFETCH(bool, correction);
    QFETCH(bool, axeGradue);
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
    p.SetOnPaint([&](TTavoPlan* t) { DessinerQuestion(*t, exercice, souris, 26, correction); });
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
        SetScaledTextReuse(false);
        p.update();
        QApplication::processEvents();
        SetScaledTextReuse(true);
        const QImage entier = Ecran(p);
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

QTEST_MAIN(TestBande)
#include "tst_bande.moc"
