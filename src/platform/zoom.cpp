#include "platform/zoom.h"

#include "platform/reglages.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtGui/private/qhighdpiscaling_p.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

double zoomCourant = 1.0;

} // namespace

double FacteurPourEcran(QSize disponible) {
    if (disponible.width() <= 0 || disponible.height() <= 0)
        return 1.0;
    const double f = std::min(double(disponible.width()) / kLargeurDessin,
                              double(disponible.height()) / kHauteurDessin);
    return std::max(f, 1.0);
}

std::optional<double> FacteurDuReglage(const QString& valeur) {
    bool ok = false;
    // A teacher may write the decimal mark of his language.
    QString texte = valeur.trimmed();
    texte.replace(QLatin1Char(','), QLatin1Char('.'));
    const double f = texte.toDouble(&ok);
    if (!ok || !std::isfinite(f) || f <= 0)
        return std::nullopt;
    return std::max(f, 1.0);
}

double AppliquerZoom() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return zoomCourant;
    const std::optional<double> demande =
        FacteurDuReglage(Reglage(QStringLiteral("Zoom"), QStringLiteral("auto")));
    // The available size is counted in the desktop's own scaled pixels, so
    // a desktop that already doubles everything is not doubled again.
    const double f = demande ? *demande : FacteurPourEcran(screen->availableGeometry().size());
    FixerZoom(f);
    return f;
}

double ZoomCourant() {
    return zoomCourant;
}

void FixerZoom(double f) {
    if (f == zoomCourant)
        return;
    // Our factor multiplies the one the user gave Qt (QT_SCALE_FACTOR);
    // the screens' own ratios multiply both.
    bool ok = false;
    double global = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    if (!ok || !(global > 0))
        global = 1.0;
    QHighDpiScaling::setGlobalFactor(global * f);
    zoomCourant = f;
}

int DessinDePixelEcran(int pixelEcran, double f) {
    if (f == 1.0)
        return pixelEcran;
    return int(std::floor((pixelEcran + 0.5) / f));
}

int PremierPixelEcran(int pixelDessin, double f) {
    if (f == 1.0)
        return pixelDessin;
    // The smallest device pixel whose centre is at or right of c x f.
    return int(std::ceil(pixelDessin * f - 0.5));
}

int TailleEcran(int longueurDessin, double f) {
    return PremierPixelEcran(longueurDessin, f);
}

QSize TailleDansEcran(QSize voulue, QRect disponible) {
    // Room for a title bar and borders, which the available area does not
    // count.
    constexpr int kCadre = 40;
    const int largeur = std::max(1, std::min(voulue.width(), disponible.width() - kCadre / 2));
    const int hauteur = std::max(1, std::min(voulue.height(), disponible.height() - kCadre));
    return QSize(largeur, hauteur);
}

} // namespace platform
