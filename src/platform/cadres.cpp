#include "platform/cadres.h"

#include <QApplication>
#include <QFrame>
#include <QPaintEngine>
#include <QPainter>
#include <QPalette>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform {

namespace {

// The toolkit draws the shades with a one-pixel pen, both ends of each line
// included, and the outline of drawRect(x, y, w, h) over w + 1 by h + 1
// pixels. On a scaled device it first goes to device pixels (its line
// widths and corners rounded there) and moves its lines by half a pixel,
// so that each falls on the device pixel its position rounds to: filling
// from the same device position gives that pixel too, since the fill rounds
// its edges the same way.
class Traits {
public:
    explicit Traits(QPainter* p) : p_(p) {}

    void Couleur(const QColor& couleur) { couleur_ = couleur; }

    // A horizontal or vertical line, both ends drawn.
    void Ligne(int x1, int y1, int x2, int y2) const {
        p_->fillRect(
            QRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1),
            couleur_);
    }

    // The pixels from (x1, y1) to (x2, y2), both corners included.
    void Bloc(int x1, int y1, int x2, int y2) const {
        p_->fillRect(QRect(x1, y1, x2 - x1 + 1, y2 - y1 + 1), couleur_);
    }

    // What drawRect(x, y, w, h) strokes.
    void Contour(int x, int y, int w, int h) const {
        Ligne(x, y, x + w, y);
        Ligne(x + w, y, x + w, y + h);
        Ligne(x, y + h, x + w, y + h);
        Ligne(x, y, x, y + h);
    }

private:
    QPainter* p_;
    QColor couleur_;
};

// The painters whose pixels a fill gives as the toolkit's lines: the raster
// engine, not smoothed, nothing filled by drawRect, at most moved by its
// owner, opaque lines drawn over (two lines that cross blend once each, as
// the toolkit's do, only when opaque and over).
bool PinceauSimple(QPainter* p, const QPalette& pal) {
    if (!p || !p->isActive() || !p->paintEngine() ||
        p->paintEngine()->type() != QPaintEngine::Raster)
        return false;
    if (p->testRenderHint(QPainter::Antialiasing) || p->brush().style() != Qt::NoBrush ||
        p->opacity() != 1.0 || p->compositionMode() != QPainter::CompositionMode_SourceOver ||
        p->worldTransform().type() > QTransform::TxTranslate)
        return false;
    for (QPalette::ColorRole role : {QPalette::Light, QPalette::Dark, QPalette::Mid})
        if (pal.color(role).alpha() != 255)
            return false;
    return true;
}

// The frame's rectangle and widths in the pixels the toolkit draws them in:
// device pixels on a scaled device, the painter then set to them (restored
// by the caller).
struct Geometrie {
    int x, y, w, h, epaisseur, milieu;
};

Geometrie EnPixels(QPainter* p, const QRect& r, int epaisseur, int milieu) {
    Geometrie g{r.x(), r.y(), r.width(), r.height(), epaisseur, milieu};
    const qreal ratio = p->device()->devicePixelRatio();
    if (qFuzzyCompare(ratio, qreal(1)))
        return g;
    p->scale(1 / ratio, 1 / ratio);
    g.x = qRound(ratio * g.x);
    g.y = qRound(ratio * g.y);
    g.w = qRound(ratio * g.w);
    g.h = qRound(ratio * g.h);
    g.epaisseur = qRound(ratio * g.epaisseur);
    g.milieu = qRound(ratio * g.milieu);
    return g;
}

} // namespace

bool DessinerRectangleOmbre(QPainter* p, const QRect& r, const QPalette& pal, bool enfonce,
                            int epaisseur, int epaisseurMilieu) {
    if (r.width() <= 0 || r.height() <= 0 || epaisseur < 0 || epaisseurMilieu < 0 ||
        !PinceauSimple(p, pal))
        return false;
    p->save();
    const Geometrie g = EnPixels(p, r, epaisseur, epaisseurMilieu);
    // Smaller, the toolkit's inner lines cross back over each other.
    const int m = g.epaisseur + g.milieu;
    if (g.w < 2 * (m + g.epaisseur) + 2 || g.h < 2 * (m + g.epaisseur) + 2) {
        p->restore();
        return false;
    }
    Traits t(p);
    const QColor haut = enfonce ? pal.dark().color() : pal.light().color();
    const QColor bas = enfonce ? pal.light().color() : pal.dark().color();
    const int x1 = g.x, y1 = g.y, x2 = g.x + g.w - 1, y2 = g.y + g.h - 1;
    t.Couleur(haut);
    if (g.epaisseur == 1 && g.milieu == 0) {
        t.Contour(x1, y1, g.w - 2, g.h - 2);
        t.Couleur(bas);
        t.Ligne(x1 + 1, y1 + 1, x2 - 2, y1 + 1);
        t.Ligne(x1 + 1, y1 + 2, x1 + 1, y2 - 2);
        t.Ligne(x1, y2, x2, y2);
        t.Ligne(x2, y1, x2, y2 - 1);
    } else {
        for (int i = 0, k = m; i < g.epaisseur; ++i, ++k) {
            t.Ligne(x1 + i, y2 - i, x1 + i, y1 + i);
            t.Ligne(x1 + i, y1 + i, x2 - i, y1 + i);
            t.Ligne(x1 + k, y2 - k, x2 - k, y2 - k);
            t.Ligne(x2 - k, y2 - k, x2 - k, y1 + k);
        }
        t.Couleur(pal.mid().color());
        for (int i = 0, j = g.epaisseur * 2; i < g.milieu; ++i, j += 2)
            t.Contour(x1 + g.epaisseur + i, y1 + g.epaisseur + i, g.w - j - 1, g.h - j - 1);
        t.Couleur(bas);
        for (int i = 0, k = m; i < g.epaisseur; ++i, ++k) {
            t.Ligne(x1 + 1 + i, y2 - i, x2 - i, y2 - i);
            t.Ligne(x2 - i, y2 - i, x2 - i, y1 + i + 1);
            t.Ligne(x1 + k, y2 - k, x1 + k, y1 + k);
            t.Ligne(x1 + k, y1 + k, x2 - k, y1 + k);
        }
    }
    p->restore();
    return true;
}

bool DessinerPanneauOmbre(QPainter* p, const QRect& r, const QPalette& pal, bool enfonce,
                          int epaisseur) {
    if (r.width() <= 0 || r.height() <= 0 || epaisseur < 0 || !PinceauSimple(p, pal))
        return false;
    p->save();
    const Geometrie g = EnPixels(p, r, epaisseur, 0);
    const int e = g.epaisseur;
    if (g.w < 2 * e + 2 || g.h < 2 * e + 2) {
        p->restore();
        return false;
    }
    Traits t(p);
    const QColor ombre = pal.dark().color();
    const QColor clair = pal.light().color();
    const int x = g.x, y = g.y, w = g.w, h = g.h;
    // The lines of one colour are one shape: the columns of each side are
    // filled as one block where they run side by side, and their ends
    // apart (a fill through a clip of many rectangles costs per row, and
    // the sides are the frame's height).
    t.Couleur(enfonce ? ombre : clair);
    for (int i = 0; i < e; ++i)
        t.Ligne(x, y + i, x + w - 2 - i, y + i);
    t.Bloc(x, y + e, x + e - 1, y + h - 2);
    for (int i = 1; i < e; ++i)
        t.Ligne(x + i, y + e - i, x + i, y + e - 1);
    t.Couleur(enfonce ? clair : ombre);
    for (int i = 0; i < e; ++i)
        t.Ligne(x + i, y + h - 1 - i, x + w - 1, y + h - 1 - i);
    t.Bloc(x + w - e, y + e - 1, x + w - 1, y + h - e - 1);
    for (int i = 0; i + 1 < e; ++i)
        t.Ligne(x + w - 1 - i, y + i, x + w - 1 - i, y + e - 2);
    p->restore();
    return true;
}

StyleCadres::StyleCadres(QStyle* base) : QProxyStyle(base) {}

void StyleCadres::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    if (element == CE_ShapedFrame) {
        if (const auto* f = qstyleoption_cast<const QStyleOptionFrame*>(option)) {
            const bool enfonce = f->state & State_Sunken;
            const bool releve = f->state & State_Raised;
            if ((enfonce || releve) && f->frameShape == QFrame::Box &&
                DessinerRectangleOmbre(painter, f->rect, f->palette, enfonce, f->lineWidth,
                                       f->midLineWidth))
                return;
            if ((enfonce || releve) && f->frameShape == QFrame::Panel &&
                DessinerPanneauOmbre(painter, f->rect, f->palette, enfonce, f->lineWidth))
                return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void InstallerStyleCadres() {
    // Over the style the application chose (its platform's, or the user's
    // -style), which the proxy takes over.
    QApplication::setStyle(new StyleCadres(QApplication::style()));
}

} // namespace platform
