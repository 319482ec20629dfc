#pragma once

#include <QProxyStyle>

class QPainter;
class QPalette;
class QRect;

namespace platform {

// The shaded frames of the forms (a QFrame's Box and Panel, raised or
// sunken) drawn as the toolkit draws them, device pixel for device pixel,
// but by filling the rows and columns of their lines instead of stroking
// them: the toolkit strokes each line pixel by pixel, which on a full-screen
// window costs more than everything else the frames' widgets draw, the more
// so at a fractional scale, where it also works in device pixels.
// Each gives false, having drawn nothing, where the pixels could differ from
// the toolkit's (a painter that is rotated, scaled by its owner, smoothed,
// filling, or a frame too small for its lines); the caller then asks the
// toolkit.
bool DessinerRectangleOmbre(QPainter* p, const QRect& r, const QPalette& pal, bool enfonce,
                            int epaisseur, int epaisseurMilieu);
bool DessinerPanneauOmbre(QPainter* p, const QRect& r, const QPalette& pal, bool enfonce,
                          int epaisseur);

// The application's style with its shaded frames drawn as above; every
// other element is the base style's own.
class StyleCadres : public QProxyStyle {
public:
    explicit StyleCadres(QStyle* base = nullptr);
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

// Puts StyleCadres over the application's style; before the first window.
void InstallerStyleCadres();

} // namespace platform
