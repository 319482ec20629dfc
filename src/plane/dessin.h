#pragma once

// The drawing of the plane into a canvas: the grid, the axes with their
// arrows, the graduation ticks and their labels. It takes a canvas and the
// plane's settings, not the widget, so tests render into a picture and read
// its pixels.

#include "plane/geometrie.h"
#include "plane/options.h"
#include "platform/canvas.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace TavoPlan {

// How graduation values are written for a step: "+#.##;-#.##" for a step
// of 1 or more, otherwise "+0.0…;-0.0…" with one more place than the step's
// first significant decimal.
QString ImageEtiquettes(double pasGradu);

// Where the axes cross and the walks start: the origin when it lies strictly
// inside the bounds, otherwise the lower bound of that axis.
struct TCroisement {
    double cx;
    double cy;
};
TCroisement PointDeCroisement(const TGeometriePlan& g);

// The walks add or subtract the step until a bound is passed. A step too
// small to change the walking value ends a walk at once. A step shorter
// than a pixel along its axis is walked pixel by pixel: each pixel gets the
// first value of the walk that reaches it, found without visiting the
// values in between, so ticks, grid lines and dots are those of the whole
// walk and the work follows the plane's size. A longer step is walked value
// by value, at most two steps per pixel of the back buffer along its axis;
// a dot grid sets at most PointsMaxParGrille dots (twice the pixels of a
// full-screen plane).
int PasMaxParMarche(int16_t pixels);
inline constexpr long long PointsMaxParGrille = 1LL << 22;

struct TDessinRepere {
    TOptionAxes Axes = AxeXY;
    TOptionGradu AxesGradu = GraduXY;
    TOptionGrille GrilleStyle = GrillePoint;
    platform::TColor GrilleCouleur = 0;
    double PasGradu = 1.0; // positive
    int16_t Fleche = 3;
    platform::Pen CrayonAxes;
};
// The same settings draw the same pixels.
bool operator==(const TDessinRepere& a, const TDessinRepere& b);

// Grid, then the x axis and its graduations, then the y axis and its
// graduations. Lines go with copies of the axes pen (the grid lines in the
// grid colour); labels are written in the axes pen's colour with the
// canvas's font and brush as they stand.
void DessinerRepere(platform::Canvas& c, const TGeometriePlan& g, const TDessinRepere& d);

// The columns of the vertical grid lines inside the plane (0 to Width - 1),
// from left to right without repeats: the values the walks of the grid and
// the x graduations visit, each step pasGradu from the crossing value.
std::vector<int16_t> ColonnesDeGrille(const TGeometriePlan& g, double pasGradu);

} // namespace TavoPlan
