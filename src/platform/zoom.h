#pragma once

// The design zoom: the windows were laid out at 640 x 480 pixels, and on
// today's screens that design is scaled up by a factor f so that it fills
// the screen. Qt does the scaling of every window (its device pixel ratio,
// which our factor multiplies); the number plane, which draws its own
// pixels, maps between its design pixels and the device pixels with the
// functions below. Everything here is plain arithmetic a test can call.

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class QScreen;
class QWidget;

namespace platform {

// The size the windows were designed for.
inline constexpr int kLargeurDessin = 640;
inline constexpr int kHauteurDessin = 480;

// The largest factor that fits the design into a screen's available size,
// in the screen's own (logical) pixels; never below 1, so a small screen
// keeps the design size.
double FacteurPourEcran(QSize disponible);

// The teacher's Zoom setting: "auto" (or anything unreadable, zero and
// negatives among it) gives no factor, to be chosen from the screen; a
// number gives that factor, never below 1.
std::optional<double> FacteurDuReglage(const QString& valeur);

// Reads the setting and, when the design is to be scaled on the primary
// screen, multiplies Qt's scale factor by it. Must run after the
// application object is made and before any window. Gives the factor.
double AppliquerZoom();
// The factor AppliquerZoom chose (1 before it runs).
double ZoomCourant();
// Sets the factor without asking the screen (AppliquerZoom, and tests that
// lay out windows at a given scale). Only before the windows are made.
void FixerZoom(double f);

// The device pixels of a plane drawn at scale f cover its design pixels in
// blocks: each device pixel shows the design pixel its centre falls in.
// DessinDePixelEcran gives that design pixel for a device pixel (both
// counted from the plane's corner); TailleEcran the device size of a
// design length (the device pixels whose centres fall inside it).
int DessinDePixelEcran(int pixelEcran, double f);
int TailleEcran(int longueurDessin, double f);
// The first device pixel that shows the design pixel: the inverse of
// DessinDePixelEcran on its left edge.
int PremierPixelEcran(int pixelDessin, double f);

// On a scaled screen, the pictures of a form drawn again from their SVG
// sources at the size they are shown, in device pixels, instead of
// enlarging the bitmaps built for the design size. A picture names its
// source in its widget's property imageSource (and imageSourceGrise for a
// button's disabled state): the base name of ":/<name>.svg", whose design
// bitmap is ":/<name>.png". A form may leave the picture itself out: at the
// design scale it is then the bitmap, and on a scaled screen no bitmap is
// decoded at all (its size is read from its head). A form's iconeSource
// names the bitmap of its window icon, given when the form sets none.
// Called once a form's widgets exist; on a scaled screen a label's picture
// is drawn when the label is first shown.
void AdapterImages(QWidget* forme);

// The bitmap of a picture at its design size, as a pixmap: the pixels the
// build stored raw for it, or, without them, its PNG.
QPixmap PixmapDessin(const QString& nom);

// The picture of an SVG source at a device size, from the user's cache
// when it was drawn before (a file of its pixels named after the picture,
// the size and the source's checksum, in dossierCache), otherwise drawn and written there
// for the next start. An empty dossierCache asks for no cache. A cached
// file that does not read as a picture of that size is drawn again; a cache
// that cannot be written is only slower. Null for an invalid source.
QImage ImageSvgEnCache(const QByteArray& svg, const QString& nom, QSize taille,
                       const QString& dossierCache);
// Where the pictures are cached: <XDG cache>/<program>/images.
QString DossierCacheImages();

// A screen's geometry in its logical pixels, rounded outwards so that a
// window of that geometry covers every device pixel of the screen (at a
// fractional scale Qt rounds the logical size down, leaving the last column
// or row of the screen uncovered).
QRect GeometrieEcranEntiere(const QScreen* screen);

// A window's size kept inside the available area of its screen, with room
// left for the window manager's frame.
QSize TailleDansEcran(QSize voulue, QRect disponible);

} // namespace platform
