#include "platform/zoom.h"

#include "platform/reglages.h"

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QEvent>
#include <QHash>
#include <QIcon>
#include <QIconEngine>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QResource>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qplatformscreen.h>

#include <algorithm>
#include <cmath>
#include <cstring>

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

QString DossierCacheImages() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return base.isEmpty() ? QString() : base + QStringLiteral("/images");
}

namespace {

// A cached picture: this head, then its pixels as the program draws them
// (32-bit premultiplied ARGB, row after row). Read back with one read and
// one copy: neither decoding nor an image plugin at start-up.
constexpr char kEnteteImage[8] = {'T', 'A', 'V', 'O', 'I', 'M', 'G', '1'};

QImage LireImageEnCache(const QString& chemin, QSize taille) {
    QFile fichier(chemin);
    const qsizetype octets = qsizetype(taille.width()) * taille.height() * 4;
    if (!fichier.open(QIODevice::ReadOnly) || fichier.size() != qint64(sizeof kEnteteImage) + 8 + octets)
        return QImage();
    char entete[sizeof kEnteteImage + 8];
    quint32 w = 0, h = 0;
    if (fichier.read(entete, sizeof entete) != qint64(sizeof entete) ||
        std::memcmp(entete, kEnteteImage, sizeof kEnteteImage) != 0)
        return QImage();
    std::memcpy(&w, entete + 8, 4);
    std::memcpy(&h, entete + 12, 4);
    if (int(w) != taille.width() || int(h) != taille.height())
        return QImage();
    // Straight into the picture's rows (they are stored without padding,
    // as a picture of 32-bit pixels keeps them): no copy of the file held
    // beside the picture.
    QImage image(taille, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull() || image.bytesPerLine() != qsizetype(w) * 4 ||
        fichier.read(reinterpret_cast<char*>(image.bits()), octets) != octets)
        return QImage();
    return image;
}

void EcrireImageEnCache(const QString& chemin, const QImage& image) {
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly))
        return;
    const quint32 w = quint32(image.width()), h = quint32(image.height());
    QByteArray tout(kEnteteImage, sizeof kEnteteImage);
    tout.append(reinterpret_cast<const char*>(&w), 4);
    tout.append(reinterpret_cast<const char*>(&h), 4);
    for (int y = 0; y < image.height(); ++y)
        tout.append(reinterpret_cast<const char*>(image.constScanLine(y)), qsizetype(w) * 4);
    if (fichier.write(tout) == tout.size())
        fichier.commit();
}

} // namespace

QImage ImageSvgEnCache(const QByteArray& svg, const QString& nom, QSize taille,
                       const QString& dossierCache) {
    if (taille.isEmpty() || svg.isEmpty())
        return QImage();
    // The source's checksum and the size are in the name: a changed
    // picture or another zoom never finds an old rendering. MD5, a
    // checksum and no seal here, costs an eighth of SHA-256 at each start.
    const QString empreinte = QString::fromLatin1(
        QCryptographicHash::hash(svg, QCryptographicHash::Md5).toHex());
    QString chemin;
    if (!dossierCache.isEmpty()) {
        chemin = QStringLiteral("%1/%2-%3x%4-%5.argb")
                     .arg(dossierCache, nom)
                     .arg(taille.width())
                     .arg(taille.height())
                     .arg(empreinte);
        // Anything else than a picture of the right size (a file cut
        // short, garbage) is drawn again.
        QImage image = LireImageEnCache(chemin, taille);
        if (!image.isNull())
            return image;
    }
    QSvgRenderer rendu(svg);
    if (!rendu.isValid())
        return QImage();
    QImage image(taille, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        rendu.render(&painter);
    }
    // A cache that cannot be written costs a rendering at each start, no
    // more; the file appears whole or not at all.
    if (!chemin.isEmpty() && QDir().mkpath(dossierCache))
        EcrireImageEnCache(chemin, image);
    return image;
}

namespace {

QPixmap RenduSvg(const QString& nom, QSize tailleEcran) {
    QFile source(QStringLiteral(":/") + nom + QStringLiteral(".svg"));
    if (tailleEcran.isEmpty() || !source.open(QIODevice::ReadOnly))
        return QPixmap();
    QImage image = ImageSvgEnCache(source.readAll(), nom, tailleEcran, DossierCacheImages());
    if (image.isNull())
        return QPixmap();
    // Kept in the pixels' own format, translucent or not: looking through
    // every pixel for an opaque picture only to copy it without its alpha
    // would draw the same.
    return QPixmap::fromImage(std::move(image), Qt::NoOpaqueDetection);
}

// A button's picture drawn from its SVG source at the device size it is
// asked for, when it is first painted in that state: a hidden button (the
// other mode's question area) or a state never shown costs nothing.
class IconeSvg : public QIconEngine {
public:
    IconeSvg(QString normale, QString grise)
        : normale_(std::move(normale)), grise_(std::move(grise)) {}
    QIconEngine* clone() const override { return new IconeSvg(normale_, grise_); }
    QPixmap pixmap(const QSize& taille, QIcon::Mode mode, QIcon::State) override {
        const bool grisee = mode == QIcon::Disabled && !grise_.isEmpty();
        const quint64 cle = (quint64(quint32(taille.width())) << 33) |
                            (quint64(quint32(taille.height())) << 1) | quint64(grisee);
        auto trouvee = rendus_.constFind(cle);
        if (trouvee != rendus_.constEnd())
            return *trouvee;
        const QPixmap image = RenduSvg(grisee ? grise_ : normale_, taille);
        rendus_.insert(cle, image);
        return image;
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const double r = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap image = pixmap(rect.size() * r, mode, state);
        image.setDevicePixelRatio(r);
        painter->drawPixmap(rect.topLeft(), image);
    }

private:
    QString normale_;
    QString grise_;
    QHash<quint64, QPixmap> rendus_;
};

// A label's picture drawn from its SVG source when the label is first
// shown, so that a form built before it is needed (the main window behind
// the code dialog) or a label kept hidden costs no rendering at start-up.
class RenduAuPremierAffichage : public QObject {
public:
    RenduAuPremierAffichage(QLabel* label, QString nom, QSize tailleEcran, double ratio)
        : QObject(label), nom_(std::move(nom)), taille_(tailleEcran), ratio_(ratio) {
        label->installEventFilter(this);
    }
    static void Rendre(QLabel* label, const QString& nom, QSize tailleEcran, double ratio) {
        QPixmap image = RenduSvg(nom, tailleEcran);
        if (image.isNull())
            return;
        image.setDevicePixelRatio(ratio);
        label->setPixmap(image);
    }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override {
        if (evenement->type() == QEvent::Show) {
            objet->removeEventFilter(this);
            Rendre(static_cast<QLabel*>(objet), nom_, taille_, ratio_);
            deleteLater();
        }
        return false;
    }

private:
    QString nom_;
    QSize taille_;
    double ratio_;
};

} // namespace

namespace {

// The build renders each picture at its design size into ":/<name>.png",
// and stores the same pixels raw beside it, as ":/<name>.argb" (the head of
// a cached picture, then its rows as the program draws them), which are
// taken where they lie in the program: a reader would first look at every
// image plugin, to let one of them claim the file, and then decode it.
// Null without them, or when they are not whole.
const uchar* PixelsDessin(const QString& nom, QSize& taille) {
    const QResource brut(QStringLiteral(":/") + nom + QStringLiteral(".argb"));
    const uchar* octets = brut.data();
    constexpr qint64 tete = sizeof kEnteteImage + 8;
    if (!octets || brut.compressionAlgorithm() != QResource::NoCompression ||
        brut.size() < tete || std::memcmp(octets, kEnteteImage, sizeof kEnteteImage) != 0)
        return nullptr;
    quint32 w = 0, h = 0;
    std::memcpy(&w, octets + 8, 4);
    std::memcpy(&h, octets + 12, 4);
    if (w == 0 || h == 0 || w > 16384 || h > 16384 || brut.size() != tete + qint64(w) * h * 4)
        return nullptr;
    taille = QSize(int(w), int(h));
    return octets + tete;
}

// A picture without its raw form is read as PNG, the reader told so.
void PreparerLecteurDessin(QImageReader& lecteur, const QString& nom) {
    lecteur.setFileName(QStringLiteral(":/") + nom + QStringLiteral(".png"));
    lecteur.setFormat("png");
    lecteur.setAutoDetectImageFormat(false);
}

QSize TailleDessin(const QString& nom) {
    QSize taille;
    if (PixelsDessin(nom, taille))
        return taille;
    QImageReader lecteur;
    PreparerLecteurDessin(lecteur, nom);
    return lecteur.size();
}

} // namespace

QPixmap PixmapDessin(const QString& nom) {
    QSize taille;
    if (const uchar* pixels = PixelsDessin(nom, taille)) {
        const QImage image(pixels, taille.width(), taille.height(), qsizetype(taille.width()) * 4,
                           QImage::Format_ARGB32_Premultiplied);
        // Rows of 32-bit pixels start on 4-byte boundaries, which a
        // resource's data need not.
        return QPixmap::fromImage(reinterpret_cast<quintptr>(pixels) % 4 == 0 ? image
                                                                              : image.copy());
    }
    QImageReader lecteur;
    PreparerLecteurDessin(lecteur, nom);
    return QPixmap::fromImage(lecteur.read());
}

namespace {

QIcon IconeDessin(const QString& normale, const QString& grise) {
    QIcon icone;
    icone.addPixmap(PixmapDessin(normale), QIcon::Normal);
    if (!grise.isEmpty())
        icone.addPixmap(PixmapDessin(grise), QIcon::Disabled);
    return icone;
}

} // namespace

void AdapterImages(QWidget* forme) {
    const double r = forme->devicePixelRatioF();
    QList<QWidget*> widgets = forme->findChildren<QWidget*>();
    widgets.prepend(forme);
    for (QWidget* w : widgets) {
        const QString icone = w->property("iconeSource").toString();
        if (!icone.isEmpty() && !w->testAttribute(Qt::WA_SetWindowIcon))
            w->setWindowIcon(IconeDessin(icone, QString()));
        const QString nom = w->property("imageSource").toString();
        if (nom.isEmpty())
            continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            // A form may leave the picture to its source: it is then not
            // decoded at all on a scaled screen.
            const bool dessinee = !label->pixmap().isNull();
            if (r == 1.0) {
                if (!dessinee)
                    label->setPixmap(PixmapDessin(nom));
                continue;
            }
            // Shown at the design bitmap's size, as the form lays it out.
            const QSize taille =
                dessinee ? label->pixmap().deviceIndependentSize().toSize() : TailleDessin(nom);
            const QSize ecran(qRound(taille.width() * r), qRound(taille.height() * r));
            if (label->isVisible())
                RenduAuPremierAffichage::Rendre(label, nom, ecran, r);
            else
                new RenduAuPremierAffichage(label, nom, ecran, r);
        } else if (auto* bouton = qobject_cast<QAbstractButton*>(w)) {
            const QString grise = w->property("imageSourceGrise").toString();
            if (r == 1.0) {
                if (bouton->icon().isNull())
                    bouton->setIcon(IconeDessin(nom, grise));
                continue;
            }
            bouton->setIcon(QIcon(new IconeSvg(nom, grise)));
        }
    }
}

QRect GeometrieEcranEntiere(const QScreen* screen) {
    const QRect logique = screen->geometry();
    const double r = screen->devicePixelRatio();
    if (r == 1.0 || !screen->handle())
        return logique;
    const QRect natif = screen->handle()->geometry();
    return QRect(logique.topLeft(), QSize(int(std::ceil(natif.width() / r - 1e-9)),
                                          int(std::ceil(natif.height() / r - 1e-9))));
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
