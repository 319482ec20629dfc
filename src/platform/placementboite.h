#pragma once

// Where a box goes so that the pupil still sees what it speaks of: the
// number line, the question's sentence, the explanation of a mistake.

#include <QRect>
#include <QSize>

#include <vector>

namespace platform {

// How a box was placed, best first.
enum class PlaceBoite {
    Dessous,  // below every zone
    Dessus,   // above every zone
    Gauche,   // left of every zone
    Droite,   // right of every zone
    Ailleurs, // elsewhere, clear of every zone
    Recouvre, // over part of the zones to keep clear, none of the one to keep visible
    Masque,   // nowhere leaves that one whole: over as little of it as can be
    Usuelle,  // no zone given: the usual place
};

struct PlacementBoite {
    QRect cadre; // the box's frame, window manager's decoration included
    PlaceBoite place = PlaceBoite::Usuelle;
};

// The room left between a box and a zone it keeps clear.
constexpr int EcartBoite = 8;

// The box's frame of that size, in the screen's available area: clear of
// the zone it must leave visible and of the others, below them all, above,
// then to the left or the right; else anywhere clear of them, as near them
// as can be; else where it covers the least of the others while leaving the
// first one whole; else where it covers the least of that one. Without any
// zone, the usual place (kept inside the area). The zones of degagerSiPlace
// are kept clear as well where the area has room clear of them all;
// elsewhere the box goes as if they were not there: they matter less than
// the others (a box far from the question to spare them is harder to find).
PlacementBoite PlacerBoite(const QRect& zoneEcran, const QSize& cadre, const QRect& garderVisible,
                           const std::vector<QRect>& garderDegage, const QRect& usuelle,
                           const std::vector<QRect>& degagerSiPlace = {});

} // namespace platform
