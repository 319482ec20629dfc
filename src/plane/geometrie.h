#pragma once

// The plane's geometry without any window: the frame kinds, the automatic
// graduation step and the mapping between plane values and pixels. The
// control holds one of these and keeps its size in step with its own.
//
// Expressions are evaluated in extended precision and held as doubles, as
// the old platform's floating-point unit did; some exact results of the
// automatic step depend on that.

#include "plane/options.h"

#include <cstdint>

namespace TavoPlan {

// Pixel coordinates stay within this distance of the origin, so that every
// coordinate handed to the drawing code fits 16-bit arithmetic.
inline constexpr int16_t PixelLimite = 29999;

// Pixel arithmetic is 16-bit and wraps, as the old platform's did.
inline int16_t S16(int v) {
    return int16_t(v);
}

// Rounds one coordinate to the nearest pixel, halves to the even neighbour,
// and pins it at ±PixelLimite.
int16_t BornerPixel(double v);

// The automatic graduation step for an x range and an x scale: 1, 2, 5 or 10
// times a power of ten, the first of them at least 40 pixels apart (three
// growth steps at most, so it may stay closer).
double PasGraduAuto(double xmin, double xmax, double pixelsPourX);

struct TGeometriePlan {
    double Xmin = 0.0;
    double Xmax = 0.0;
    double Ymin = 0.0;
    double Ymax = 0.0;
    double PixelsPourX = 0.0;
    double PixelsPourY = 0.0;
    // The ratio PixelsPourY / PixelsPourX that the orthonormal kinds impose.
    double RapportEchelles = 1.0;
    int16_t Width = 0;
    int16_t Height = 0;

    bool operator==(const TGeometriePlan&) const = default;

    // Equal bounds on either axis change nothing; the order is not checked.
    void FixerBornes(double gauche, double droite, double bas, double haut);
    void FixerRepereOrtho(double x0, double y0, double pixels);
    void FixerRepereCentre(double pixels);
    void RecalculerRepere(TOptionRepere repere);

    double PasGraduAuto() const { return TavoPlan::PasGraduAuto(Xmin, Xmax, PixelsPourX); }

    // Rows come out one above the value's row (Ymax falls on row -1), as the
    // drawing of the plane expects; columns and rows stay within ±29999
    // (rows -30000..29998).
    void PixelDeValeur(double x, double y, int16_t& col, int16_t& row) const;
    void ValeurDePixel(int16_t col, int16_t row, double& x, double& y) const;
};

} // namespace TavoPlan
