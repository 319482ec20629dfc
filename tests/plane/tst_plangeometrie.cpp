// The plane's geometry without a window: frames, automatic step, mapping.

#include "plane/geometrie.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace TavoPlan;

namespace {

// The size goes in before the bounds because the scales are derived from both: 100 pixels over
// 0..50 give 2 pixels per unit.
TGeometriePlan Geometrie(int16_t w, int16_t h, double xmin, double xmax, double ymin, double ymax) {
    TGeometriePlan g;
    g.Width = w;
    g.Height = h;
    g.FixerBornes(xmin, xmax, ymin, ymax);
    return g;
}

// The new control's geometry: 100 x 100, centred, 20 pixels per unit.
TGeometriePlan ParDefaut() {
    TGeometriePlan g;
    g.Width = 100;
    g.Height = 100;
    g.FixerRepereCentre(PixelsParDefaut);
    return g;
}

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

// Each run builds its own TGeometriePlan, so no row depends on what an earlier one left behind.
// Expected values were chosen to be traceable by hand from the size, the bounds and the scale.
class TestPlanGeometrie : public QObject {
    Q_OBJECT
private slots:
    void bornerPixel_data();
    void bornerPixel();
    void pixelDeValeur_data();
    void pixelDeValeur();
    void valeurDePixel_data();
    void valeurDePixel();
    void pasGraduAuto_data();
    void pasGraduAuto();
    void fixerRepere_data();
    void fixerRepere();
    void recalculerApresChangementDeTaille_data();
    void recalculerApresChangementDeTaille();
};

void TestPlanGeometrie::bornerPixel_data() {
    QTest::addColumn<double>("v");
    QTest::addColumn<int>("pixel");
    // Halves go to the even neighbour, so 1.5 and 2.5 both give 2, and -0.5 gives 0 where rounding
    // away from zero would give -1.
    QTest::newRow("0.5 vers 0") << 0.5 << 0;
    QTest::newRow("1.5 vers 2") << 1.5 << 2;
    QTest::newRow("2.5 vers 2") << 2.5 << 2;
    QTest::newRow("-0.5 vers 0") << -0.5 << 0;
    QTest::newRow("-2.5 vers -2") << -2.5 << -2;
    QTest::newRow("2.6") << 2.6 << 3;
    // Still inside the range: 29999 comes from rounding here, while 1e9 below reaches the same
    // pixel by being clamped.
    QTest::newRow("juste sous la limite") << 29998.6 << 29999;
    QTest::newRow("la limite") << 29999.0 << 29999;
    QTest::newRow("au-delà") << 1e9 << 29999;
    QTest::newRow("au-delà négatif") << -29999.0 << -29999;
    // Neither an infinity nor a NaN has a defined conversion to an integer in C++, so both need a
    // fixed result: infinity goes to the limit of its sign, NaN to the negative limit.
    QTest::newRow("infini") << -Inf << -29999;
    QTest::newRow("NaN épinglé") << NaN << -29999;
}

void TestPlanGeometrie::bornerPixel() {
    QFETCH(double, v);
    QFETCH(int, pixel);
    QCOMPARE(int(BornerPixel(v)), pixel);
}

void TestPlanGeometrie::pixelDeValeur_data() {
    QTest::addColumn<double>("xmax"); // the frame is 0..xmax wide when not 0
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    // Default control: x = Xmin on column 0, Xmax one past the last column;
    // y = Ymax one above the first row, Ymin on the last row.
    QTest::newRow("origine") << 0.0 << 0.0 << 0.0 << 50 << 49;
    // Column (2.5 + 2.5) * 20 = 100, and row (2.5 + 2.5) * 20 - 1 = 99. The row carries an offset
    // of one pixel that the column lacks.
    QTest::newRow("coin bas droit") << 0.0 << 2.5 << -2.5 << 100 << 99;
    QTest::newRow("coin haut gauche") << 0.0 << -2.5 << 2.5 << 0 << -1;
    QTest::newRow("loin à droite") << 0.0 << 5000.0 << 0.0 << 29999 << 49;
    QTest::newRow("loin à gauche") << 0.0 << -5000.0 << 0.0 << -29999 << 49;
    // The offset is applied after clamping: 29999 - 1 = 29998 here, and -29999 - 1 = -30000 at the
    // top. Both still fit the int16_t that receives them.
    QTest::newRow("loin en bas") << 0.0 << 0.0 << -5000.0 << 50 << 29998;
    QTest::newRow("loin en haut") << 0.0 << 0.0 << 5000.0 << 50 << -30000;
    // Multiplied by the scale of 20, 1e308 overflows a double to infinity, and the pixel must
    // still end on the limit of the right sign.
    QTest::newRow("débordement x") << 0.0 << 1e308 << 0.0 << 29999 << 49;
    QTest::newRow("débordement -x") << 0.0 << -1e308 << 0.0 << -29999 << 49;
    QTest::newRow("débordement -y") << 0.0 << 0.0 << -1e308 << 50 << 29998;
    QTest::newRow("débordement y") << 0.0 << 0.0 << 1e308 << 50 << -30000;
    QTest::newRow("x infini") << 0.0 << Inf << 0.0 << 29999 << 49;
    QTest::newRow("x NaN") << 0.0 << NaN << 0.0 << -29999 << 49;
    // Scale 2 on 0..50: 0.5, 1.5 and 2.5 pixels round to the even neighbour.
    QTest::newRow("demi vers pair 0.25") << 50.0 << 0.25 << 0.0 << 0 << 49;
    // 0.75 * 2 = 1.5 goes up to 2, while 1.25 * 2 = 2.5 in the next row comes down to 2.
    QTest::newRow("demi vers pair 0.75") << 50.0 << 0.75 << 0.0 << 2 << 49;
    QTest::newRow("demi vers pair 1.25") << 50.0 << 1.25 << 0.0 << 2 << 49;
}

void TestPlanGeometrie::pixelDeValeur() {
    QFETCH(double, xmax);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(int, col);
    QFETCH(int, row);
    // Zero selects the default control, since a frame 0..0 would have no width. Both frames keep y
    // on -2.5..2.5 over 100 pixels, so y = 0 is on row 49 in either case.
    const TGeometriePlan g = xmax == 0 ? ParDefaut() : Geometrie(100, 100, 0, xmax, -2.5, 2.5);
    int16_t c = 0, r = 0;
    g.PixelDeValeur(x, y, c, r);
    QCOMPARE(int(c), col);
    QCOMPARE(int(r), row);
}

void TestPlanGeometrie::valeurDePixel_data() {
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    // No compensation of the row offset: y reads one pixel higher.
    QTest::newRow("origine") << 100 << 100 << 50 << 49 << 0.0 << 0.05;
    // The top left pixel reads exactly as Xmin and Ymax, although PixelDeValeur puts Ymax on row
    // -1.
    QTest::newRow("coin") << 100 << 100 << 0 << 0 << -2.5 << 2.5;
    // A zero scale reads every pixel as the edge the axis starts from.
    QTest::newRow("largeur nulle") << 0 << 100 << 17 << 50 << -2.5 << 0.0;
    QTest::newRow("hauteur nulle") << 100 << 0 << 50 << 17 << 0.0 << 2.5;
}

void TestPlanGeometrie::valeurDePixel() {
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(double, x);
    QFETCH(double, y);
    const TGeometriePlan g = Geometrie(int16_t(w), int16_t(h), -2.5, 2.5, -2.5, 2.5);
    // Starting from NaN makes the comparison fail if the call leaves either output unwritten.
    double vx = NaN, vy = NaN;
    g.ValeurDePixel(int16_t(col), int16_t(row), vx, vy);
    QCOMPARE(vx, x);
    QCOMPARE(vy, y);
}

void TestPlanGeometrie::pasGraduAuto_data() {
    QTest::addColumn<double>("xmin");
    QTest::addColumn<double>("xmax");
    QTest::addColumn<double>("pixels");
    QTest::addColumn<double>("pas");
    // True asks for the very same double. The first row needs it: 0.9999999999999998 is so close
    // to 1 that a fuzzy comparison would accept either.
    QTest::addColumn<bool>("exact");
    // Exponent -1, then 0.1 -> 0.2 -> 0.5 -> 1, the rounding of 10^-1 kept.
    QTest::newRow("contrôle par défaut") << -2.5 << 2.5 << 20.0 << 0.9999999999999998 << true;
    // A step of 1 would put the graduations 20 pixels apart; the step of 2 puts them 40 apart.
    QTest::newRow("droite de l'exercice") << -10.95 << 10.95 << 20.0 << 2.0 << true;
    // r = 10: the exponent comes out just below 1 and truncates to 0.
    QTest::newRow("0..100 à 10") << 0.0 << 100.0 << 10.0 << 5.0 << true;
    // The step of 10 gives 10 * 4.38 = 43.8 pixels between graduations.
    QTest::newRow("0..100 à 4.38") << 0.0 << 100.0 << 4.38 << 10.0 << true;
    QTest::newRow("0..1 à 100") << 0.0 << 1.0 << 100.0 << 0.5 << false;
    QTest::newRow("r = 100") << 0.0 << 1000.0 << 1.0 << 50.0 << false;
    // Three growth steps only: the step stays 10 pixels apart.
    QTest::newRow("pas de quatrième croissance") << 0.0 << 10.0 << 1.0 << 10.0 << true;
}

void TestPlanGeometrie::pasGraduAuto() {
    QFETCH(double, xmin);
    QFETCH(double, xmax);
    QFETCH(double, pixels);
    QFETCH(double, pas);
    QFETCH(bool, exact);
    const double s = PasGraduAuto(xmin, xmax, pixels);
    // QCOMPARE on doubles is fuzzy: where the exact value matters, compare
    // the bits.
    if (exact)
        QVERIFY2(s == pas, qPrintable(QString::number(s, 'g', 17)));
    else
        QCOMPARE(s, pas);
}

void TestPlanGeometrie::fixerRepere_data() {
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    // Names the call to make, which decides how args is read: "centre" takes a scale, "ortho" a
    // corner and a scale, "bornes" the four bounds with x first.
    QTest::addColumn<QString>("appel");
    QTest::addColumn<QList<double>>("args");
    // Expected Xmin, Xmax, Ymin, Ymax, PixelsPourX, PixelsPourY.
    QTest::addColumn<QList<double>>("attendu");
    const QList<double> parDefaut{-2.5, 2.5, -2.5, 2.5, 20, 20};
    // 438 / 20 = 21.9 units across, hence 10.95 on each side of zero; 53 / 20 = 2.65 units in
    // height, hence 1.325.
    QTest::newRow("centre 438x53") << 438 << 53 << "centre" << QList<double>{20}
                                   << QList<double>{-10.95, 10.95, -1.325, 1.325, 20, 20};
    QTest::newRow("ortho 200x100")
        << 200 << 100 << "ortho" << QList<double>{0, 0, 10} << QList<double>{0, 20, 0, 10, 10, 10};
    // One equal pair refuses the whole call: the valid 0..5 given for y is not taken either.
    QTest::newRow("bornes égales en x")
        << 100 << 100 << "bornes" << QList<double>{1, 1, 0, 5} << parDefaut;
    QTest::newRow("bornes égales en y")
        << 100 << 100 << "bornes" << QList<double>{0, 5, 3, 3} << parDefaut;
    // Each axis gets its own scale: 100 / 10 = 10 pixels per unit in x, 50 / 2 = 25 in y.
    QTest::newRow("bornes libres") << 100 << 50 << "bornes" << QList<double>{0, 10, -1, 1}
                                   << QList<double>{0, 10, -1, 1, 10, 25};
    // The order is not checked: a reversed pair gives a negative scale.
    QTest::newRow("bornes inversées") << 100 << 100 << "bornes" << QList<double>{5, 0, -2.5, 2.5}
                                      << QList<double>{5, 0, -2.5, 2.5, -20, 20};
    // With no width the edges coincide and the previous frame stays.
    QTest::newRow("centre largeur nulle") << 0 << 100 << "centre" << QList<double>{10} << parDefaut;
}

void TestPlanGeometrie::fixerRepere() {
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(QString, appel);
    QFETCH(QList<double>, args);
    QFETCH(QList<double>, attendu);
    // Starting from a known frame lets a refused call be recognised: the six default values must
    // come back untouched.
    TGeometriePlan g = ParDefaut();
    g.Width = int16_t(w);
    g.Height = int16_t(h);
    // Any name other than the first two falls through to FixerBornes, which reads four arguments,
    // so a new row must supply enough of them.
    if (appel == "centre")
        g.FixerRepereCentre(args[0]);
    else if (appel == "ortho")
        g.FixerRepereOrtho(args[0], args[1], args[2]);
    else
        g.FixerBornes(args[0], args[1], args[2], args[3]);
    // Same order as the expected list, since the loop compares by position and reports only the
    // index of the field.
    const QList<double> obtenu{g.Xmin, g.Xmax, g.Ymin, g.Ymax, g.PixelsPourX, g.PixelsPourY};
    for (int i = 0; i < obtenu.size(); ++i)
        QVERIFY2(obtenu[i] == attendu[i],
                 qPrintable(QString("champ %1 : %2").arg(i).arg(obtenu[i], 0, 'g', 17)));
}

// The width doubles from 100 to 200 and the height stays, so only x values change. Centred: 200 /
// 20 = 10 units, hence -5..5. Ortho: Xmin stays and Xmax becomes -2.5 + 10 = 7.5. Free bounds: 200
// / 5 = 40 pixels per unit.
void TestPlanGeometrie::recalculerApresChangementDeTaille_data() {
    QTest::addColumn<int>("repere");
    QTest::addColumn<QList<double>>("attendu");
    QTest::newRow("centré: les bornes suivent")
        << int(RepereOrthoCentre) << QList<double>{-5, 5, -2.5, 2.5, 20, 20};
    QTest::newRow("ortho: le coin reste")
        << int(RepereOrtho) << QList<double>{-2.5, 7.5, -2.5, 2.5, 20, 20};
    QTest::newRow("quelconque: les échelles suivent")
        << int(RepereQcq) << QList<double>{-2.5, 2.5, -2.5, 2.5, 40, 20};
}

void TestPlanGeometrie::recalculerApresChangementDeTaille() {
    QFETCH(int, repere);
    QFETCH(QList<double>, attendu);
    TGeometriePlan g = ParDefaut();
    // Assigning the width alone leaves bounds and scales as they were; RecalculerRepere brings
    // them back in line, and its argument decides which of the two gives way.
    g.Width = 200;
    g.RecalculerRepere(TOptionRepere(repere));
    const QList<double> obtenu{g.Xmin, g.Xmax, g.Ymin, g.Ymax, g.PixelsPourX, g.PixelsPourY};
    QCOMPARE(obtenu, attendu);
}

QTEST_MAIN(TestPlanGeometrie)
#include "tst_plangeometrie.moc"
