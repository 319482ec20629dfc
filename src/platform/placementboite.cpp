/*
 * Chooses where a box's frame goes on the screen so that it hides as little as possible of the
 * given zones. PlacerBoite first asks Placer to spare the optional zones as well, and keeps that
 * answer if it is clear of them all; otherwise it asks again without them. Placer tries the four
 * sides of the zones together, then compares a grid of candidate positions by what each would
 * cover. Nothing is remembered between calls.
 */
#include "platform/placementboite.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace platform {

namespace {

long long Aire(const QRect& a, const QRect& b) {
    const QRect commun = a & b;
    return commun.isEmpty() ? 0 : (long long)commun.width() * commun.height();
}

// A start that keeps the length inside [debut, fin]; a box longer than the
// area starts at its start, where its title bar and first button are.
int DansLIntervalle(int position, int longueur, int debut, int fin) {
    // fin is inclusive, as QRect::right() is: in [0, 1919] a length of 400 starts at 1520 at most.
    // The inner max keeps the upper bound from falling below debut, which std::clamp does not
    // allow.
    return std::clamp(position, debut, std::max(debut, fin + 1 - longueur));
}

} // namespace

namespace {

PlacementBoite Placer(const QRect& zoneEcran, const QSize& cadre, const QRect& garderVisible,
                      const std::vector<QRect>& garderDegage, const QRect& usuelle) {
    const int w = cadre.width();
    const int h = cadre.height();
    auto x = [&](int position) {
        return DansLIntervalle(position, w, zoneEcran.left(), zoneEcran.right());
    };
    auto y = [&](int position) {
        return DansLIntervalle(position, h, zoneEcran.top(), zoneEcran.bottom());
    };
    std::vector<QRect> zones;
    if (!garderVisible.isEmpty())
        zones.push_back(garderVisible);
    for (const QRect& zone : garderDegage)
        if (!zone.isEmpty())
            zones.push_back(zone);
    if (zones.empty())
        return {QRect(QPoint(x(usuelle.x()), y(usuelle.y())), cadre), PlaceBoite::Usuelle};

    // One rectangle around all the zones; a gap between two of them is therefore found by the grid
    // further down, not by the four sides.
    QRect tout;
    for (const QRect& zone : zones)
        tout |= zone;
    auto degagee = [&](const QRect& boite) {
        return zoneEcran.contains(boite) &&
               std::none_of(zones.begin(), zones.end(),
                            [&](const QRect& zone) { return boite.intersects(zone); });
    };
    // Across the zones, or beside them at the height of their middle.
    const int milieuX = x(tout.x() + (tout.width() - w) / 2);
    const int milieuY = y(tout.y() + (tout.height() - h) / 2);
    // The coordinate leading away from the zones is not clamped, so a side without enough room
    // leaves the screen and fails degagee instead of sliding back over a zone. With a bottom edge
    // at 249, the box starts at 258, leaving 8 free rows.
    const std::pair<QPoint, PlaceBoite> essais[] = {
        {{milieuX, tout.bottom() + 1 + EcartBoite}, PlaceBoite::Dessous},
        {{milieuX, tout.top() - EcartBoite - h}, PlaceBoite::Dessus},
        {{tout.left() - EcartBoite - w, milieuY}, PlaceBoite::Gauche},
        {{tout.right() + 1 + EcartBoite, milieuY}, PlaceBoite::Droite},
    };
    for (const auto& [coin, place] : essais) {
        const QRect boite(coin, cadre);
        if (degagee(boite))
            return {boite, place};
    }

    // Every place a box may lean on: the area's edges and the zones' own,
    // each side of them.
    std::vector<int> xs{milieuX, x(zoneEcran.left()), x(zoneEcran.right() + 1 - w)};
    std::vector<int> ys{milieuY, y(zoneEcran.top()), y(zoneEcran.bottom() + 1 - h)};
    for (const QRect& zone : zones) {
        xs.push_back(x(zone.left() - EcartBoite - w));
        xs.push_back(x(zone.right() + 1 + EcartBoite));
        xs.push_back(x(zone.x() + (zone.width() - w) / 2));
        ys.push_back(y(zone.top() - EcartBoite - h));
        ys.push_back(y(zone.bottom() + 1 + EcartBoite));
    }
    const QPoint centre = tout.center();
    using Cout = std::tuple<long long, long long, int>;
    // Costs compare in order: area hidden of garderVisible, area hidden of the others, then
    // distance. Covering 9000 pixels of the others thus beats covering 1 of garderVisible. The -1
    // means no candidate yet, and a tie keeps the earlier one.
    Cout meilleur{-1, 0, 0};
    QRect choisie;
    for (int cx : xs)
        for (int cy : ys) {
            const QRect boite(QPoint(cx, cy), cadre);
            long long autres = 0;
            for (const QRect& zone : garderDegage)
                autres += Aire(boite, zone);
            const Cout cout{Aire(boite, garderVisible), autres,
                            (boite.center() - centre).manhattanLength()};
            if (std::get<0>(meilleur) < 0 || cout < meilleur) {
                meilleur = cout;
                choisie = boite;
            }
        }
    const PlaceBoite place = std::get<0>(meilleur) > 0   ? PlaceBoite::Masque
                             : std::get<1>(meilleur) > 0 ? PlaceBoite::Recouvre
                                                         : PlaceBoite::Ailleurs;
    return {choisie, place};
}

bool Degagee(PlaceBoite place) {
    switch (place) {
    case PlaceBoite::Dessous:
    case PlaceBoite::Dessus:
    case PlaceBoite::Gauche:
    case PlaceBoite::Droite:
    case PlaceBoite::Ailleurs:
        return true;
    case PlaceBoite::Recouvre:
    case PlaceBoite::Masque:
    case PlaceBoite::Usuelle:
        break;
    }
    return false;
}

} // namespace

PlacementBoite PlacerBoite(const QRect& zoneEcran, const QSize& cadre, const QRect& garderVisible,
                           const std::vector<QRect>& garderDegage, const QRect& usuelle,
                           const std::vector<QRect>& degagerSiPlace) {
    // Optional zones do not count here: given alone, they leave the box at its usual place.
    const bool zones =
        !garderVisible.isEmpty() || std::any_of(garderDegage.begin(), garderDegage.end(),
                                                [](const QRect& zone) { return !zone.isEmpty(); });
    if (zones && !degagerSiPlace.empty()) {
        std::vector<QRect> toutes = garderDegage;
        toutes.insert(toutes.end(), degagerSiPlace.begin(), degagerSiPlace.end());
        const PlacementBoite p = Placer(zoneEcran, cadre, garderVisible, toutes, usuelle);
        // Sparing the optional zones outranks the preferred side: a clear place on the right is
        // kept even if the box would fit below without them.
        if (Degagee(p.place))
            return p;
    }
    return Placer(zoneEcran, cadre, garderVisible, garderDegage, usuelle);
}

} // namespace platform
