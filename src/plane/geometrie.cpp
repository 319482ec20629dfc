#include "plane/geometrie.h"

#include <cfloat>
#include <cmath>

namespace TavoPlan {

namespace {

// An extended result held as a double; one too large for a double becomes
// an infinity rather than leaving the conversion undefined.
double EnDouble(long double v) {
    if (v > (long double)DBL_MAX)
        return HUGE_VAL;
    if (v < -(long double)DBL_MAX)
        return -HUGE_VAL;
    return double(v);
}

} // namespace

int16_t BornerPixel(double v) {
    if (std::fabs(v) < PixelLimite)
        return int16_t(std::nearbyint(v)); // default rounding mode: halves to even
    return v > 0 ? PixelLimite : int16_t(-PixelLimite);
}

double PasGraduAuto(double xmin, double xmax, double pixelsPourX) {
    // ln 10 held as a double is a little above the exact value, which puts
    // the exponent of an exact power of ten just below the integer; the
    // truncations below are built on that.
    const double L = double(std::log(10.0L));
    const double r = double(((long double)xmax - xmin) / 10.0L);
    double e = double(std::log((long double)r) / L);
    if (e >= 0)
        e = std::trunc(e);
    else
        e = -1 - std::trunc(-e);
    double s = double(std::exp((long double)e * L));
    for (const long double facteur : {2.0L, 2.5L, 2.0L})
        if (2 * (long double)PixelsParDefaut > (long double)s * pixelsPourX)
            s = double(s * facteur);
    return s;
}

void TGeometriePlan::FixerBornes(double gauche, double droite, double bas, double haut) {
    if (gauche == droite || bas == haut)
        return;
    Xmin = gauche;
    Xmax = droite;
    Ymin = bas;
    Ymax = haut;
    PixelsPourX = double(Width / ((long double)Xmax - Xmin));
    PixelsPourY = double(Height / ((long double)Ymax - Ymin));
}

void TGeometriePlan::FixerRepereOrtho(double x0, double y0, double pixels) {
    FixerBornes(x0, double(x0 + Width / (long double)pixels), y0,
                double(y0 + Height / ((long double)pixels * RapportEchelles)));
}

void TGeometriePlan::FixerRepereCentre(double pixels) {
    const double w = double(Width / (2 * (long double)pixels));
    const double h = double(Height / (2 * (long double)pixels * RapportEchelles));
    FixerBornes(-w, w, -h, h);
}

void TGeometriePlan::RecalculerRepere(TOptionRepere repere) {
    switch (repere) {
    case RepereQcq:
        FixerBornes(Xmin, Xmax, Ymin, Ymax);
        break;
    case RepereOrtho:
        FixerRepereOrtho(Xmin, Ymin, PixelsPourX);
        break;
    case RepereOrthoCentre:
        FixerRepereCentre(PixelsPourX);
        break;
    }
}

void TGeometriePlan::PixelDeValeur(double x, double y, int16_t& col, int16_t& row) const {
    // A product beyond the double range (or a NaN) pins the coordinate on the
    // side of the value's sign; merely distant values are pinned by
    // BornerPixel.
    const double tx = EnDouble(((long double)x - Xmin) * PixelsPourX);
    if (std::isfinite(tx))
        col = BornerPixel(tx);
    else
        col = x > 0 ? PixelLimite : int16_t(-PixelLimite);
    const double ty = EnDouble(((long double)Ymax - y) * PixelsPourY);
    if (std::isfinite(ty))
        row = BornerPixel(ty);
    else
        row = y > 0 ? int16_t(-PixelLimite) : PixelLimite;
    row = int16_t(row - 1);
}

void TGeometriePlan::ValeurDePixel(int16_t col, int16_t row, double& x, double& y) const {
    // A zero scale comes only from a control of zero width or height in the
    // free frame: the axis then shows no pixel, and every pixel reads back
    // as the edge it starts from (Xmin, Ymax) instead of dividing by zero.
    x = PixelsPourX == 0 ? Xmin : double(col / (long double)PixelsPourX + Xmin);
    y = PixelsPourY == 0 ? Ymax : double(Ymax - row / (long double)PixelsPourY);
}

} // namespace TavoPlan
