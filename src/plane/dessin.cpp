#include "plane/dessin.h"

#include "platform/numberformat.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace TavoPlan {

bool operator==(const TDessinRepere& a, const TDessinRepere& b) {
    return a.Axes == b.Axes && a.AxesGradu == b.AxesGradu && a.GrilleStyle == b.GrilleStyle &&
           a.GrilleCouleur == b.GrilleCouleur && a.PasGradu == b.PasGradu && a.Fleche == b.Fleche &&
           a.CrayonAxes.SameAttributes(b.CrayonAxes);
}

namespace {

// Visits depart, depart + pas, ... while the test holds, or from one step
// off depart when depart itself is not to be visited. Besides the cap, the
// visitor ends the walk by returning false.
template <class Continuer, class Visiter>
void MarcherParValeurs(double depart, double pas, bool sauterDepart, int pasMax,
                       Continuer continuer, Visiter visiter) {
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

// How many further steps of r from w are exactly what repeated addition of
// pas gives: as long as the values and their sums with pas stay inside w's
// binade, with room, each sum rounds on the same grid by the same amount.
long long PasReguliers(double w, double r, double pas) {
    const long double m = std::fabs((long double)w);
    if (m == 0 || !std::isfinite(w) || r == 0)
        return 0;
    int e;
    std::frexp(w, &e); // m in [2^(e-1), 2^e)
    const long double bas = std::ldexp(1.0L, e - 1);
    const long double haut = std::ldexp(1.0L, e);
    const long double u = std::ldexp(1.0L, std::max(e - 53, -1074));
    const long double marge =
        2 * std::fabs((long double)pas) + 2 * std::fabs((long double)r) + 2 * u;
    const bool monte = (w > 0) == (r > 0); // the magnitude grows
    const long double place = monte ? haut - marge - m : m - (bas + marge);
    if (!(place > 0))
        return 0;
    const long double n = std::floor(place / std::fabs((long double)r));
    return n > 0x1p62L ? (1LL << 62) : (long long)n;
}

// The same walk, visiting only the first value that reaches each pixel
// along the axis: for a step finer than a pixel, the values in between
// would draw the same tick, line or dot again. Runs of values that repeated
// addition spaces evenly are skipped by bisection, so the values visited are
// exactly those of the step-by-step walk, and the work follows the pixels
// crossed, not the values.
template <class Pixel, class Continuer, class Visiter>
void MarcherParPixels(double depart, double pas, bool sauterDepart, int pixelsMax, Pixel pixel,
                      Continuer continuer, Visiter visiter) {
    double v = depart;
    if (sauterDepart) {
        v = depart + pas;
        if (v == depart)
            return;
    }
    if (!continuer(v))
        return;
    // Bounds the work even if the mapping were not monotone.
    long long tours = 64LL * (pixelsMax + 2) + 65536;
    for (int visites = 0; visites < pixelsMax; ++visites) {
        if (!visiter(v))
            return;
        const int ici = pixel(v);
        // From v (the first value of its pixel), on to the first value that
        // leaves the pixel or fails the test.
        double w = v;
        for (;;) {
            if (--tours < 0)
                return;
            const double w1 = w + pas;
            if (w1 == w || !continuer(w1))
                return;
            if (pixel(w1) != ici) {
                v = w1;
                break;
            }
            const double w2 = w1 + pas;
            const double r = w2 - w1;
            // An uneven first step (a tie settled by parity) or a binade
            // boundary: one more plain step.
            if (w2 == w1 || r != w1 - w) {
                w = w1;
                continue;
            }
            const long long n = PasReguliers(w1, r, pas);
            if (n < 1) {
                w = w1;
                continue;
            }
            auto valeur = [&](long long j) { return double((long double)w1 + (long double)j * r); };
            auto quitte = [&](long long j) {
                const double x = valeur(j);
                return !continuer(x) || pixel(x) != ici;
            };
            if (!quitte(n)) {
                w = valeur(n);
                continue;
            }
            long long lo = 0, hi = n; // quitte(lo) false, quitte(hi) true
            while (hi - lo > 1) {
                const long long mid = lo + (hi - lo) / 2;
                (quitte(mid) ? hi : lo) = mid;
            }
            const double x = valeur(hi);
            if (!continuer(x))
                return;
            v = x;
            break;
        }
    }
}

// One walk: by pixels when a step is shorter than a pixel along the axis
// (many values per pixel), by values otherwise (at most about one value per
// pixel, two steps per pixel as a cap).
template <class Pixel, class Continuer, class Visiter>
void Marcher(double depart, double pas, bool sauterDepart, int16_t pixels, double pixelsParUnite,
             Pixel pixel, Continuer continuer, Visiter visiter) {
    if (std::fabs((long double)pas * pixelsParUnite) < 1)
        MarcherParPixels(depart, pas, sauterDepart, 2 * std::max<int>(pixels, 0) + 4, pixel,
                         continuer, visiter);
    else
        MarcherParValeurs(depart, pas, sauterDepart, PasMaxParMarche(pixels), continuer, visiter);
}

// Both walks of one direction: upwards while below the upper bound, then
// downwards while above the lower one, each from the start or from one step
// off it.
template <class Pixel, class Visiter>
void MarcherDeuxSens(double depart, double pas, double bas, double haut, int16_t pixels,
                     double pixelsParUnite, bool sauterDepart, Pixel pixel, Visiter visiter) {
    Marcher(
        depart, pas, sauterDepart, pixels, pixelsParUnite, pixel,
        [haut](double v) { return v < haut; }, visiter);
    Marcher(
        depart, -pas, sauterDepart, pixels, pixelsParUnite, pixel,
        [bas](double v) { return v > bas; }, visiter);
}

void Grille(platform::Canvas& c, const TGeometriePlan& g, const TDessinRepere& d,
            const TCroisement& o) {
    const double p = d.PasGradu;
    int16_t col, row;
    auto colonne = [&](double x) {
        int16_t c16, r16;
        g.PixelDeValeur(x, o.cy, c16, r16);
        return int(c16);
    };
    auto rangee = [&](double y) {
        int16_t c16, r16;
        g.PixelDeValeur(o.cx, y, c16, r16);
        return int(r16);
    };
    if (d.GrilleStyle == GrillePoint) {
        // The row of a dot depends on its y alone and its column on its x
        // alone: both walks are made once, and the lattice is set row by
        // row, the order of the picture in memory.
        std::vector<int16_t> rangees, colonnes;
        MarcherDeuxSens(o.cy, p, g.Ymin, g.Ymax, g.Height, g.PixelsPourY, false, rangee,
                        [&](double y) {
                            rangees.push_back(int16_t(rangee(y)));
                            return true;
                        });
        MarcherDeuxSens(o.cx, p, g.Xmin, g.Xmax, g.Width, g.PixelsPourX, false, colonne,
                        [&](double x) {
                            colonnes.push_back(int16_t(colonne(x)));
                            return true;
                        });
        long long reste = PointsMaxParGrille;
        for (const int16_t y16 : rangees) {
            if (reste < (long long)colonnes.size())
                colonnes.resize(size_t(std::max(reste, 0LL)));
            reste -= (long long)colonnes.size();
            c.SetPixelsInRow(y16, colonnes, d.GrilleCouleur);
        }
    } else if (d.GrilleStyle == GrilleTrame) {
        platform::Pen trame(d.CrayonAxes);
        trame.SetColor(d.GrilleCouleur);
        c.Pen().Assign(trame);
        // Horizontal lines first, then vertical ones, each direction walked
        // up then down from the crossing value.
        MarcherDeuxSens(o.cy, p, g.Ymin, g.Ymax, g.Height, g.PixelsPourY, false, rangee,
                        [&](double y) {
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
            o.cx, -p, false, g.Width, g.PixelsPourX, colonne, [&](double x) { return x > g.Xmin; },
            verticale);
        Marcher(
            o.cx, p, false, g.Width, g.PixelsPourX, colonne, [&](double x) { return x < g.Xmax; },
            verticale);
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
    auto colonne = [&](double x) {
        int16_t c16, r16;
        g.PixelDeValeur(x, o.cy, c16, r16);
        return int(c16);
    };
    MarcherDeuxSens(o.cx, d.PasGradu, g.Xmin, g.Xmax, g.Width, g.PixelsPourX, true, colonne,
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
    auto rangee = [&](double y) {
        int16_t c16, r16;
        g.PixelDeValeur(o.cx, y, c16, r16);
        return int(r16);
    };
    MarcherDeuxSens(o.cy, d.PasGradu, g.Ymin, g.Ymax, g.Height, g.PixelsPourY, true, rangee,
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
    auto colonne = [&](double x) {
        int16_t c16, r16;
        g.PixelDeValeur(x, o.cy, c16, r16);
        return int(c16);
    };
    // The walks of the vertical grid lines, as painting makes them.
    Marcher(
        o.cx, -pasGradu, false, g.Width, g.PixelsPourX, colonne,
        [&](double x) { return x > g.Xmin; }, garder);
    Marcher(
        o.cx, pasGradu, false, g.Width, g.PixelsPourX, colonne,
        [&](double x) { return x < g.Xmax; }, garder);
    std::sort(colonnes.begin(), colonnes.end());
    colonnes.erase(std::unique(colonnes.begin(), colonnes.end()), colonnes.end());
    return colonnes;
}

} // namespace TavoPlan
