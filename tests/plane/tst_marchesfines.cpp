// Graduation steps finer than a pixel: the picture must be the one a walk
// without any limit would draw (every value from the crossing point to the
// bounds, by repeated addition), however many values share a pixel. The
// reference walk below has no cap; the steps are chosen so that it ends.

#include "plane/dessin.h"
#include "plane/geometrie.h"
#include "platform/canvas.h"

#include <QSet>
#include <QtTest>

#include <cmath>

using namespace platform;
using namespace TavoPlan;

namespace {

constexpr TColor Encre = clBlack;
constexpr TColor Grille = clRed;

struct Cas {
    int16_t largeur;
    int16_t hauteur;
    double xmin, xmax, ymin, ymax;
};

TGeometriePlan Geometrie(const Cas& cas) {
    TGeometriePlan g;
    g.Width = cas.largeur;
    g.Height = cas.hauteur;
    g.FixerBornes(cas.xmin, cas.xmax, cas.ymin, cas.ymax);
    return g;
}

// Every pixel the uncapped walk reaches along one axis: from the start up
// while below the upper bound, then down while above the lower one, each
// from one step off the start when the start itself is skipped. A step lost
// in the value ends a walk, as painting does.
QSet<int> PixelsDeLaMarche(const TGeometriePlan& g, bool enX, double depart, double pas,
                           bool sauterDepart) {
    QSet<int> pixels;
    const double bas = enX ? g.Xmin : g.Ymin;
    const double haut = enX ? g.Xmax : g.Ymax;
    for (const double sens : {pas, -pas}) {
        double v = sauterDepart ? depart + sens : depart;
        if (sauterDepart && v == depart)
            continue;
        while (sens > 0 ? v < haut : v > bas) {
            int16_t col, row;
            g.PixelDeValeur(enX ? v : 0.0, enX ? 0.0 : v, col, row);
            pixels.insert(enX ? col : row);
            const double suivant = v + sens;
            if (suivant == v)
                break;
            v = suivant;
        }
    }
    return pixels;
}

QSet<int> Tous(int n) {
    QSet<int> s;
    for (int i = 0; i < n; ++i)
        s.insert(i);
    return s;
}

QSet<int> SurLaToile(const QSet<int>& pixels, int n) {
    QSet<int> s;
    for (int p : pixels)
        if (p >= 0 && p < n)
            s.insert(p);
    return s;
}

void Peindre(Canvas& c, const TGeometriePlan& g, TOptionAxes axes, TOptionGradu gradu,
             TOptionGrille grille, double pas) {
    c.SetSize(g.Width, g.Height);
    c.Brush().SetColor(clWhite);
    c.Brush().SetStyle(BrushStyle::Solid);
    c.FillRect(0, 0, c.Width(), c.Height());
    c.Brush().SetStyle(BrushStyle::Clear);
    c.SetBackgroundMode(BackgroundMode::Transparent);
    QFont f("Arial");
    f.setPixelSize(13);
    c.Font().SetFace(f);
    TDessinRepere d;
    d.Axes = axes;
    d.AxesGradu = gradu;
    d.GrilleStyle = grille;
    d.GrilleCouleur = Grille;
    d.PasGradu = pas;
    d.Fleche = 3;
    d.CrayonAxes.SetColor(Encre);
    DessinerRepere(c, g, d);
}

// The columns (x) or rows (y) inked beside the axis, on the side that the
// labels never reach: ticks there, and the arrow's stroke near the tip.
QSet<int> EncreLeLongDeLAxe(const Canvas& c, const TGeometriePlan& g, bool enX) {
    const TCroisement o = PointDeCroisement(g);
    int16_t col, row;
    g.PixelDeValeur(o.cx, o.cy, col, row);
    QSet<int> s;
    if (enX) {
        for (int x = 0; x < c.Width(); ++x)
            if (c.Pixel(x, row - 1) == Encre)
                s.insert(x);
    } else {
        for (int y = 0; y < c.Height(); ++y)
            if (c.Pixel(col + 1, y) == Encre)
                s.insert(y);
    }
    return s;
}

} // namespace

Q_DECLARE_METATYPE(Cas)

class TestMarchesFines : public QObject {
    Q_OBJECT
private slots:
    void graduations_data();
    void graduations();
    void grilles_data();
    void grilles();
};

namespace {

void Lignes() {
    QTest::addColumn<Cas>("cas");
    QTest::addColumn<double>("pas");
    // A walk of some 10^12 values: the reference cannot be run, but steps so
    // far under a pixel pass through every pixel of the axis.
    QTest::addColumn<bool>("partout");
    const Cas petit{100, 100, -2.5, 2.5, -2.5, 2.5};
    const Cas ecran{1920, 1080, -48, 48, -27, 27};
    // The crossing point on the edges: the walks cross the whole plane.
    const Cas bord{100, 100, 1, 6, 1, 6};
    QTest::newRow("100x100, 0.25") << petit << 0.25 << false;
    QTest::newRow("100x100, 0.04") << petit << 0.04 << false;
    QTest::newRow("100x100, 0.005") << petit << 0.005 << false;
    QTest::newRow("100x100, 0.0005") << petit << 0.0005 << false;
    QTest::newRow("100x100, 1e-12") << petit << 1e-12 << true;
    QTest::newRow("edges, 0.01") << bord << 0.01 << false;
    QTest::newRow("edges, 0.0003") << bord << 0.0003 << false;
    QTest::newRow("1920x1080, 0.005") << ecran << 0.005 << false;
    QTest::newRow("1920x1080, 0.0005") << ecran << 0.0005 << false;
    QTest::newRow("1920x1080, 1e-12") << ecran << 1e-12 << true;
}

} // namespace

void TestMarchesFines::graduations_data() {
    Lignes();
}

// Ticks: each column (x) or row (y) that a value of the walk reaches, the
// crossing value and the bounds left out, gets its tick.
void TestMarchesFines::graduations() {
    QFETCH(Cas, cas);
    QFETCH(double, pas);
    QFETCH(bool, partout);
    const TGeometriePlan g = Geometrie(cas);
    const TCroisement o = PointDeCroisement(g);
    for (const bool enX : {true, false}) {
        const TOptionAxes axe = enX ? AxeX : AxeY;
        Canvas nu, gradue;
        Peindre(nu, g, axe, GraduRien, GrilleRien, pas);
        Peindre(gradue, g, axe, GraduXY, GrilleRien, pas);
        const int n = enX ? g.Width : g.Height;
        const QSet<int> marche =
            partout ? Tous(n)
                    : SurLaToile(PixelsDeLaMarche(g, enX, enX ? o.cx : o.cy, pas, true), n);
        const QSet<int> attendu = marche | EncreLeLongDeLAxe(nu, g, enX);
        const QSet<int> obtenu = EncreLeLongDeLAxe(gradue, g, enX);
        QVERIFY2(obtenu == attendu, qPrintable(QString("%1: %2 ticked, %3 expected")
                                                   .arg(enX ? "x" : "y")
                                                   .arg(obtenu.size())
                                                   .arg(attendu.size())));
    }
}

void TestMarchesFines::grilles_data() {
    Lignes();
}

// Dots on every pixel of the lattice of the two walks; lines through every
// column and row they reach.
void TestMarchesFines::grilles() {
    QFETCH(Cas, cas);
    QFETCH(double, pas);
    QFETCH(bool, partout);
    const TGeometriePlan g = Geometrie(cas);
    const TCroisement o = PointDeCroisement(g);
    const QSet<int> colonnes =
        partout ? Tous(g.Width) : SurLaToile(PixelsDeLaMarche(g, true, o.cx, pas, false), g.Width);
    const QSet<int> rangees = partout ? Tous(g.Height)
                                      : SurLaToile(PixelsDeLaMarche(g, false, o.cy, pas, false),
                                                   g.Height);
    Canvas points, trame;
    Peindre(points, g, AxeRien, GraduRien, GrillePoint, pas);
    Peindre(trame, g, AxeRien, GraduRien, GrilleTrame, pas);
    long long pointsFaux = 0, pointsAttendus = 0, trameFausse = 0;
    for (int y = 0; y < g.Height; ++y) {
        for (int x = 0; x < g.Width; ++x) {
            const bool point = colonnes.contains(x) && rangees.contains(y);
            pointsAttendus += point;
            pointsFaux += point != (points.Pixel(x, y) == Grille);
            const bool ligne = colonnes.contains(x) || rangees.contains(y);
            trameFausse += ligne != (trame.Pixel(x, y) == Grille);
        }
    }
    QVERIFY2(pointsFaux == 0, qPrintable(QString("%1 of %2 dots wrong")
                                             .arg(pointsFaux)
                                             .arg(pointsAttendus)));
    QCOMPARE(trameFausse, 0LL);
}

QTEST_MAIN(TestMarchesFines)
#include "tst_marchesfines.moc"
