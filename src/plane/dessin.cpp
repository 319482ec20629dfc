#include "plane/dessin.h"

#include "platform/numberformat.h"

#include <algorithm>
#include <cmath>

namespace TavoPlan {

namespace {

// Visits depart, depart + pas, ... while the test holds, or from one step
// off depart when depart itself is not to be visited. Besides the caps, the
// visitor ends the walk by returning false.
template <class Continuer, class Visiter>
void Marcher(double depart, double pas, bool sauterDepart, int pasMax, Continuer continuer,
             Visiter visiter) {
    double v = depart;
    if (sauterDepart) {
        v = depart + pas;
        if (v == depart)
            return; // one step lost in the value would visit depart after all
    }
    for (int n = 0; n < pasMax && continuer(v); ++n) {
        if (!visiter(v))
            return;
        const double suivant = v + pas;
        if (suivant == v)
            return; // the step is lost in the value: nothing new to visit
        v = suivant;
    }
}

// Both walks of one direction: upwards while below the upper bound, then
// downwards while above the lower one, each from the start or from one step
// off it.
template <class Visiter>
void MarcherDeuxSens(double depart, double pas, double bas, double haut, int pasMax,
                     bool sauterDepart, Visiter visiter) {
    Marcher(
        depart, pas, sauterDepart, pasMax, [haut](double v) { return v < haut; }, visiter);
    Marcher(
        depart, -pas, sauterDepart, pasMax, [bas](double v) { return v > bas; }, visiter);
}

void Grille(platform::Canvas& c, const TGeometriePlan& g, const TDessinRepere& d,
            const TCroisement& o) {
    const double p = d.PasGradu;
    const int enX = PasMaxParMarche(g.Width);
    const int enY = PasMaxParMarche(g.Height);
    int16_t col, row;
    if (d.GrilleStyle == GrillePoint) {
        long long reste = PointsMaxParGrille;
        MarcherDeuxSens(o.cx, p, g.Xmin, g.Xmax, enX, false, [&](double x) {
            MarcherDeuxSens(o.cy, p, g.Ymin, g.Ymax, enY, false, [&](double y) {
                if (reste <= 0)
                    return false;
                --reste;
                g.PixelDeValeur(x, y, col, row);
                c.SetPixel(col, row, d.GrilleCouleur);
                return true;
            });
            return reste > 0;
        });
    } else if (d.GrilleStyle == GrilleTrame) {
        platform::Pen trame(d.CrayonAxes);
        trame.SetColor(d.GrilleCouleur);
        c.Pen().Assign(trame);
        // Horizontal lines first, then vertical ones, each direction walked
        // up then down from the crossing value.
        MarcherDeuxSens(o.cy, p, g.Ymin, g.Ymax, enY, false, [&](double y) {
            g.PixelDeValeur(o.cx, y, col, row);
            c.MoveTo(0, row);
            c.LineTo(g.Width, row);
            return true;
        });
        auto verticale = [&](double x) {
            g.PixelDeValeur(x, o.cy, col, row);
            c.MoveTo(col, 0);
            c.LineTo(col, g.Height);
            return true;
        };
        Marcher(
            o.cx, -p, false, enX, [&](double x) { return x > g.Xmin; }, verticale);
        Marcher(
            o.cx, p, false, enX, [&](double x) { return x < g.Xmax; }, verticale);
    }
}

void AxeDesX(platform::Canvas& c, const TGeometriePlan& g, const TDessinRepere& d,
             const TCroisement& o, const QString& image) {
    const int16_t F = d.Fleche;
    int16_t col, row;
    c.Pen().Assign(d.CrayonAxes);
    g.PixelDeValeur(g.Xmin, o.cy, col, row);
    c.MoveTo(col, row);
    int16_t tx, ty;
    g.PixelDeValeur(g.Xmax, o.cy, tx, ty);
    c.LineTo(tx, ty);
    c.LineTo(S16(tx - F - 1), S16(ty + F + 1));
    c.MoveTo(tx, ty);
    c.LineTo(S16(tx - F - 1), S16(ty - F - 1));
    c.Font().SetColor(d.CrayonAxes.Color());
    if (d.AxesGradu != GraduX && d.AxesGradu != GraduXY)
        return;
    MarcherDeuxSens(o.cx, d.PasGradu, g.Xmin, g.Xmax, PasMaxParMarche(g.Width), true,
                    [&](double x) {
                        g.PixelDeValeur(x, o.cy, col, row);
                        c.MoveTo(col, S16(row - F + 1));
                        c.LineTo(col, S16(row + F));
                        const QString texte = platform::FormatFloatPicture(image, x).left(255);
                        const int16_t w = S16(c.TextWidth(texte));
                        c.TextOut(S16(col - w / 2), S16(row + F), texte);
                        return true;
                    });
}

void AxeDesY(platform::Canvas& c, const TGeometriePlan& g, const TDessinRepere& d,
             const TCroisement& o, const QString& image) {
    const int16_t F = d.Fleche;
    int16_t col, row;
    c.Pen().Assign(d.CrayonAxes);
    g.PixelDeValeur(o.cx, g.Ymin, col, row);
    c.MoveTo(col, row);
    int16_t tx, ty;
    g.PixelDeValeur(o.cx, g.Ymax, tx, ty);
    c.LineTo(tx, ty);
    c.LineTo(S16(tx - F - 1), S16(ty + F + 1));
    c.MoveTo(tx, ty);
    c.LineTo(S16(tx + F + 1), S16(ty + F + 1));
    c.Font().SetColor(d.CrayonAxes.Color());
    if (d.AxesGradu != GraduY && d.AxesGradu != GraduXY)
        return;
    MarcherDeuxSens(o.cy, d.PasGradu, g.Ymin, g.Ymax, PasMaxParMarche(g.Height), true,
                    [&](double y) {
                        g.PixelDeValeur(o.cx, y, col, row);
                        c.MoveTo(S16(col + F - 1), row);
                        c.LineTo(S16(col - F), row);
                        const QString texte = platform::FormatFloatPicture(image, y).left(255);
                        const int16_t w = S16(c.TextWidth(texte));
                        const int16_t h = S16(c.TextHeight(texte));
                        c.TextOut(S16(col - w - F), S16(row - h / 2), texte);
                        return true;
                    });
}

} // namespace

int PasMaxParMarche(int16_t pixels) {
    return 2 * std::max<int>(pixels, 0) + 2;
}

QString ImageEtiquettes(double pasGradu) {
    // Held as a double, the logarithm of 0.1, 0.01 and 0.001 is exactly -1,
    // -2 and -3, so those steps get one place more than their own.
    const double L = double(std::log((long double)pasGradu) / std::log(10.0L));
    if (!(L < 0))
        return QStringLiteral("+#.##;-#.##");
    // A step of 0 has no finite logarithm; past 300 places the picture is
    // cut to the same 255 characters anyway.
    const int d = int(std::min(std::trunc(-L), 300.0)) + 1;
    const QString corps = QStringLiteral("0.") + QString(d, u'0');
    // A picture holds 255 characters at most, as every text of the program.
    return (QStringLiteral("+") + corps + QStringLiteral(";-") + corps).left(255);
}

TCroisement PointDeCroisement(const TGeometriePlan& g) {
    return {g.Xmin < 0 && 0 < g.Xmax ? 0.0 : g.Xmin, g.Ymin < 0 && 0 < g.Ymax ? 0.0 : g.Ymin};
}

void DessinerRepere(platform::Canvas& c, const TGeometriePlan& g, const TDessinRepere& d) {
    const QString image = ImageEtiquettes(d.PasGradu);
    const TCroisement o = PointDeCroisement(g);
    Grille(c, g, d, o);
    if (d.Axes == AxeX || d.Axes == AxeXY)
        AxeDesX(c, g, d, o, image);
    if (d.Axes == AxeY || d.Axes == AxeXY)
        AxeDesY(c, g, d, o, image);
}

std::vector<int16_t> ColonnesDeGrille(const TGeometriePlan& g, double pasGradu) {
    std::vector<int16_t> colonnes;
    if (!(pasGradu > 0))
        return colonnes;
    const TCroisement o = PointDeCroisement(g);
    int16_t col, row;
    auto garder = [&](double x) {
        g.PixelDeValeur(x, o.cy, col, row);
        if (col >= 0 && col < g.Width)
            colonnes.push_back(col);
        return true;
    };
    const int pasMax = PasMaxParMarche(g.Width);
    Marcher(
        o.cx, -pasGradu, false, pasMax, [&](double x) { return x > g.Xmin; }, garder);
    Marcher(
        o.cx, pasGradu, false, pasMax, [&](double x) { return x < g.Xmax; }, garder);
    std::sort(colonnes.begin(), colonnes.end());
    colonnes.erase(std::unique(colonnes.begin(), colonnes.end()), colonnes.end());
    return colonnes;
}

} // namespace TavoPlan
