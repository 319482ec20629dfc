#include "platform/zoom.h"

#include "platform/disquelocal.h"
#include "platform/reglages.h"

#include <QAbstractButton>
#include <QBuffer>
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
#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qplatformscreen.h>

#include <sys/mman.h>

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

// Reads the cached picture's pixels into rows of taille's width without
// padding (as a picture of 32-bit pixels keeps them): false, and the rows
// left undefined, when the file is no picture of ours of that size.
bool LirePixelsEnCache(const QString& chemin, QSize taille, uchar* pixels) {
    QFile fichier(chemin);
    const qsizetype octets = qsizetype(taille.width()) * taille.height() * 4;
    if (!fichier.open(QIODevice::ReadOnly) || fichier.size() != qint64(sizeof kEnteteImage) + 8 + octets)
        return false;
    char entete[sizeof kEnteteImage + 8];
    quint32 w = 0, h = 0;
    if (fichier.read(entete, sizeof entete) != qint64(sizeof entete) ||
        std::memcmp(entete, kEnteteImage, sizeof kEnteteImage) != 0)
        return false;
    std::memcpy(&w, entete + 8, 4);
    std::memcpy(&h, entete + 12, 4);
    if (int(w) != taille.width() || int(h) != taille.height())
        return false;
    return fichier.read(reinterpret_cast<char*>(pixels), octets) == octets;
}

QImage LireImageEnCache(const QString& chemin, QSize taille) {
    // Straight into the picture's rows: no copy of the file held beside
    // the picture.
    QImage image(taille, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull() || image.bytesPerLine() != qsizetype(taille.width()) * 4 ||
        !LirePixelsEnCache(chemin, taille, image.bits()))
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

// The source's checksum and the size are in the name: a changed picture or
// another zoom never finds an old rendering. MD5, a checksum and no seal
// here, costs an eighth of SHA-256 at each start. Empty for no cache.
QString CheminEnCache(const QByteArray& svg, const QString& nom, QSize taille,
                      const QString& dossierCache) {
    if (dossierCache.isEmpty())
        return QString();
    const QString empreinte = QString::fromLatin1(
        QCryptographicHash::hash(svg, QCryptographicHash::Md5).toHex());
    return QStringLiteral("%1/%2-%3x%4-%5.argb")
        .arg(dossierCache, nom)
        .arg(taille.width())
        .arg(taille.height())
        .arg(empreinte);
}

} // namespace

QImage ImageSvgEnCache(const QByteArray& svg, const QString& nom, QSize taille,
                       const QString& dossierCache) {
    if (taille.isEmpty() || svg.isEmpty())
        return QImage();
    const QString chemin = CheminEnCache(svg, nom, taille, dossierCache);
    if (!chemin.isEmpty()) {
        // Anything else than a picture of the right size (a file cut
        // short, garbage) is drawn again.
        QImage image = LireImageEnCache(chemin, taille);
        if (!image.isNull())
            return image;
    }
    // Drawn by Qt's SVG image plugin, which brings Qt Svg with it: a start
    // whose pictures all come from the cache never loads the library (its
    // pages and its symbols' binding). The plugin draws as Qt Svg's renderer
    // would onto a transparent picture of that size.
    QBuffer tampon;
    tampon.setData(svg);
    tampon.open(QIODevice::ReadOnly);
    QImageReader lecteur(&tampon, "svg");
    lecteur.setAutoDetectImageFormat(false);
    lecteur.setScaledSize(taille);
    QImage image = lecteur.read();
    if (image.size() != taille)
        return QImage();
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    // A cache that cannot be written costs a rendering at each start, no
    // more; the file appears whole or not at all.
    if (!chemin.isEmpty() && QDir().mkpath(dossierCache))
        EcrireImageEnCache(chemin, image);
    return image;
}

namespace {

QByteArray SourceSvg(const QString& nom) {
    QFile source(QStringLiteral(":/") + nom + QStringLiteral(".svg"));
    return source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
}

QPixmap RenduSvg(const QString& nom, QSize tailleEcran) {
    if (tailleEcran.isEmpty())
        return QPixmap();
    QImage image = ImageSvgEnCache(SourceSvg(nom), nom, tailleEcran, DossierCacheImages());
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

// A large picture of a label, whose rows are given back to the system
// between two paintings and read again from the cache file before the
// next: a picture that never changes would otherwise stay resident for the
// program's life (the exercise's, at 1920 x 1080, is 474 kB) while the
// window's backing store holds its pixels already. The label keeps a pixmap
// over these rows and draws it itself, as any picture; the rows are only
// meaningful while it paints. Where the file cannot be read again (another
// cache, a file gone or spoilt) the picture is drawn again from its source
// (and the cache mended); where no cache can be written, or where it lies
// off this machine's own disks, the picture stays resident as any other.
class RangeesRendues : public QObject {
public:
    // The pixmap over the rows, or a null one where the picture could not
    // be had (the label then takes the ordinary one).
    static QPixmap Installer(QLabel* label, const QString& nom, QSize taille, double ratio) {
        const QString dossier = DossierCacheImages();
        const QByteArray svg = SourceSvg(nom);
        const QString chemin = CheminEnCache(svg, nom, taille, dossier);
        // Read again at a painting, on the window's thread: only from this
        // machine's own disks. A cache in a home on a school's share would
        // have a painting wait for its server, or freeze while it stalls.
        if (chemin.isEmpty() || svg.isEmpty() || !SurDisqueLocal(dossier))
            return QPixmap();
        auto* rangees = new RangeesRendues(label, svg, nom, taille, dossier, chemin);
        // A file of the right length is read at the first painting (a
        // label never shown costs nothing more); otherwise the picture is
        // drawn now, and the file written for the next start.
        const bool plusTard = rangees->pixels_ && QFileInfo(chemin).size() == rangees->LongueurFichier();
        if (plusTard) {
            rangees->fichierSur_ = true;
        } else if (!rangees->Relire()) {
            delete rangees;
            return QPixmap();
        }
        // A picture over rows it does not own, handed whole to the pixmap:
        // shared with nothing else, it is never copied.
        QPixmap pixmap = QPixmap::fromImage(
            QImage(rangees->pixels_, taille.width(), taille.height(), qsizetype(taille.width()) * 4,
                   QImage::Format_ARGB32_Premultiplied),
            Qt::NoOpaqueDetection);
        pixmap.setDevicePixelRatio(ratio);
        label->installEventFilter(rangees);
        return pixmap;
    }
    ~RangeesRendues() override {
        if (pixels_)
            munmap(pixels_, size_t(octets_));
    }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override {
        if (evenement->type() != QEvent::Paint || enPeinture_)
            return false;
        if (!resident_ && !Relire())
            return false;
        // The label paints now, as it would have without this filter; its
        // rows are then given back. The label's own handling, called here,
        // is the painting the event was for.
        enPeinture_ = true;
        static_cast<QObject*>(objet)->event(evenement);
        enPeinture_ = false;
        if (fichierSur_ && madvise(pixels_, size_t(octets_), MADV_DONTNEED) == 0)
            resident_ = false;
        return true;
    }

private:
    RangeesRendues(QLabel* label, QByteArray svg, QString nom, QSize taille, QString dossier,
                   QString chemin)
        : QObject(label), svg_(std::move(svg)), nom_(std::move(nom)), taille_(taille),
          dossier_(std::move(dossier)), chemin_(std::move(chemin)),
          octets_(qsizetype(taille.width()) * taille.height() * 4) {
        // Pages of their own, not the allocator's: given back, they leave
        // the resident set at once.
        void* p = mmap(nullptr, size_t(octets_), PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        pixels_ = p == MAP_FAILED ? nullptr : static_cast<uchar*>(p);
    }

    qint64 LongueurFichier() const { return qint64(sizeof kEnteteImage) + 8 + octets_; }

    // The picture's pixels into the rows, from the cache file, or drawn
    // again. Whether the file holds them decides whether they may be given
    // back after a painting.
    bool Relire() {
        if (!pixels_)
            return false;
        fichierSur_ = LirePixelsEnCache(chemin_, taille_, pixels_);
        if (!fichierSur_) {
            const QImage image = ImageSvgEnCache(svg_, nom_, taille_, dossier_);
            if (image.size() != taille_ || image.bytesPerLine() != qsizetype(taille_.width()) * 4)
                return false;
            std::memcpy(pixels_, image.constBits(), size_t(octets_));
            fichierSur_ = QFileInfo(chemin_).size() == LongueurFichier();
        }
        resident_ = true;
        return true;
    }

    QByteArray svg_;
    QString nom_;
    QSize taille_;
    QString dossier_;
    QString chemin_;
    qsizetype octets_ = 0;
    uchar* pixels_ = nullptr;
    bool resident_ = false;
    bool fichierSur_ = false;
    bool enPeinture_ = false;
};

// Below this, a picture is kept as it is: its pages are few, and the rows
// of a small picture share them with other data.
constexpr qsizetype kRangeesRendues = 64 * 1024;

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
        if (qsizetype(tailleEcran.width()) * tailleEcran.height() * 4 >= kRangeesRendues) {
            const QPixmap rendue = RangeesRendues::Installer(label, nom, tailleEcran, ratio);
            if (!rendue.isNull()) {
                label->setPixmap(rendue);
                return;
            }
        }
        // At the design scale the bitmap is the same picture, and no
        // drawing.
        QPixmap image = ratio == 1.0 ? PixmapDessin(nom) : RenduSvg(nom, tailleEcran);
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
            if (r == 1.0 && dessinee)
                continue;
            // Shown at the design bitmap's size, as the form lays it out.
            const QSize taille =
                dessinee ? label->pixmap().deviceIndependentSize().toSize() : TailleDessin(nom);
            const QSize ecran(qRound(taille.width() * r), qRound(taille.height() * r));
            // At the design scale a small picture is its bitmap; a large one
            // is drawn from its source at that size (the same pixels) so that
            // its rows can go back to the cache between paintings.
            if (r == 1.0) {
                if (qsizetype(ecran.width()) * ecran.height() * 4 < kRangeesRendues)
                    label->setPixmap(PixmapDessin(nom));
                else
                    RenduAuPremierAffichage::Rendre(label, nom, ecran, r);
                continue;
            }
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
