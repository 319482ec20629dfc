#include "platform/canvas.h"
#include "platform/folders.h"
#include "platform/help.h"
#include "platform/messagebox.h"
#include "platform/zoom.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

using namespace platform;

// The design zoom: the factor chosen for a screen and from the teacher's
// setting, the block rule between design and device pixels, and a picture
// shown at a scale.
class TestZoom : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void facteurPourEcran_data();
    void facteurPourEcran();
    void reglage_data();
    void reglage();
    void appliquer_data();
    void appliquer();
    void blocs_data();
    void blocs();
    void imageAgrandie_data();
    void imageAgrandie();
    void bandeAgrandie_data();
    void bandeAgrandie();
    void textesRecrits_data();
    void textesRecrits();
    void texteDiffere();
    void fenetreDansEcran_data();
    void fenetreDansEcran();
    void imagesDesSources_data();
    void imagesDesSources();
    void imageRelueAChaquePeinture_data();
    void imageRelueAChaquePeinture();
    void aideDansEcran_data();
    void aideDansEcran();
    void aideAuDessusDeLaBarre_data();
    void aideAuDessusDeLaBarre();
    void echapFermeAide();
    void imagesEnCache();
    void cacheInutilisable_data();
    void cacheInutilisable();
};

void TestZoom::cleanup() {
    FixerZoom(1.0);
    QFile::remove(SettingsFilePath(QStringLiteral("rodazuve.ini")));
}

// Qt gives the available size in the desktop's own pixels: a screen of
// w x h device pixels at a device pixel ratio r offers w / r x h / r.
void TestZoom::facteurPourEcran_data() {
    QTest::addColumn<QSize>("ecran");
    QTest::addColumn<int>("ratio");
    QTest::addColumn<double>("attendu");
    const struct {
        int w, h;
        double f1, f2;
    } ecrans[] = {{640, 480, 1, 1},       {800, 600, 1.25, 1},       {1024, 768, 1.6, 1},
                  {1366, 768, 1.6, 1},    {1920, 1080, 2.25, 1.125}, {2560, 1440, 3, 1.5},
                  {3840, 2160, 4.5, 2.25}};
    for (const auto& e : ecrans) {
        QTest::addRow("%dx%d, ratio 1", e.w, e.h) << QSize(e.w, e.h) << 1 << e.f1;
        QTest::addRow("%dx%d, ratio 2", e.w, e.h) << QSize(e.w, e.h) << 2 << e.f2;
    }
    QTest::newRow("1920x1080 less a 40-pixel panel") << QSize(1920, 1040) << 1 << 1040.0 / 480;
    QTest::newRow("portrait 1080x1920") << QSize(1080, 1920) << 1 << 1080.0 / 640;
    QTest::newRow("smaller than the design") << QSize(600, 400) << 1 << 1.0;
}

void TestZoom::facteurPourEcran() {
    QFETCH(QSize, ecran);
    QFETCH(int, ratio);
    QFETCH(double, attendu);
    const double f = FacteurPourEcran(ecran / ratio);
    QCOMPARE(f, attendu);
    // The design, scaled by both factors, fits the screen's device pixels;
    // and it fills one of its two sides unless the design is kept as it is.
    if (f > 1) {
        QVERIFY(640 * f * ratio <= ecran.width() + 1e-9);
        QVERIFY(480 * f * ratio <= ecran.height() + 1e-9);
        QVERIFY(qFuzzyCompare(640 * f * ratio, double(ecran.width())) ||
                qFuzzyCompare(480 * f * ratio, double(ecran.height())));
    }
}

void TestZoom::reglage_data() {
    QTest::addColumn<QString>("valeur");
    QTest::addColumn<double>("attendu"); // 0: chosen from the screen
    QTest::newRow("auto") << "auto" << 0.0;
    QTest::newRow("AUTO") << "AUTO" << 0.0;
    QTest::newRow("1: the design size") << "1" << 1.0;
    QTest::newRow("2") << "2" << 2.0;
    QTest::newRow("2.5") << "2.5" << 2.5;
    QTest::newRow("2,5 with a comma") << "2,5" << 2.5;
    QTest::newRow("0") << "0" << 0.0;
    QTest::newRow("-1") << "-1" << 0.0;
    QTest::newRow("abc") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("inf") << "inf" << 0.0;
    QTest::newRow("0.5 never shrinks the design") << "0.5" << 1.0;
}

void TestZoom::reglage() {
    QFETCH(QString, valeur);
    QFETCH(double, attendu);
    const std::optional<double> f = FacteurDuReglage(valeur);
    QCOMPARE(f.has_value(), attendu != 0);
    if (f)
        QCOMPARE(*f, attendu);
}

// Through the settings file, on the offscreen screen (800 x 800): the
// factor chosen and the device pixel ratio the windows get from it.
void TestZoom::appliquer_data() {
    QTest::addColumn<QByteArray>("fichier");
    QTest::addColumn<double>("attendu");
    QTest::newRow("no file: auto") << QByteArray() << 1.25;
    QTest::newRow("Zoom=auto") << QByteArray("[TAVODPR]\nZoom=auto\n") << 1.25;
    QTest::newRow("Zoom=1") << QByteArray("[TAVODPR]\nZoom=1\n") << 1.0;
    QTest::newRow("Zoom=2.5") << QByteArray("[tavodpr]\r\nzoom = 2.5\r\n") << 2.5;
    QTest::newRow("Zoom=0 is unreadable: auto") << QByteArray("[TAVODPR]\nZoom=0\n") << 1.25;
    QTest::newRow("Zoom=-1 is unreadable: auto") << QByteArray("[TAVODPR]\nZoom=-1\n") << 1.25;
    QTest::newRow("Zoom=abc is unreadable: auto") << QByteArray("[TAVODPR]\nZoom=abc\n") << 1.25;
    QTest::newRow("another section's Zoom")
        << QByteArray("[Installation]\nZoom=3\n[TAVODPR]\n") << 1.25;
}

void TestZoom::appliquer() {
    QFETCH(QByteArray, fichier);
    QFETCH(double, attendu);
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(800, 800));
    if (!fichier.isNull()) {
        QDir().mkpath(ConfigHome());
        QFile f(SettingsFilePath(QStringLiteral("rodazuve.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(fichier);
    }
    QCOMPARE(AppliquerZoom(), attendu);
    QCOMPARE(ZoomCourant(), attendu);
    QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), attendu);
    // A window of the screen's whole geometry covers all its device pixels.
    const QRect entiere = GeometrieEcranEntiere(QGuiApplication::primaryScreen());
    QVERIFY(entiere.width() * attendu >= 800 && (entiere.width() - 1) * attendu < 800);
    QVERIFY(entiere.height() * attendu >= 800 && (entiere.height() - 1) * attendu < 800);
    FixerZoom(1.0);
    QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), 1.0);
    QCOMPARE(GeometrieEcranEntiere(QGuiApplication::primaryScreen()),
             QGuiApplication::primaryScreen()->geometry());
}

// Each device pixel shows the design pixel its centre falls in: the blocks
// tile the device pixels without gap or overlap, each floor(f) or ceil(f)
// wide.
void TestZoom::blocs_data() {
    QTest::addColumn<double>("f");
    for (double f : {1.0, 1.25, 1.5, 1.6, 2.0, 2.25, 3.0, 4.5})
        QTest::addRow("f = %g", f) << f;
}

void TestZoom::blocs() {
    QFETCH(double, f);
    int suivant = 0;
    for (int c = 0; c < 500; ++c) {
        const int premier = PremierPixelEcran(c, f);
        const int apres = PremierPixelEcran(c + 1, f);
        QCOMPARE(premier, suivant);
        QVERIFY(apres - premier >= int(std::floor(f)) && apres - premier <= int(std::ceil(f)));
        for (int j = premier; j < apres; ++j) {
            QCOMPARE(DessinDePixelEcran(j, f), c);
            // The centre of device pixel j lies inside design pixel c.
            QVERIFY((j + 0.5) / f >= c && (j + 0.5) / f < c + 1);
        }
        suivant = apres;
    }
    QCOMPARE(TailleEcran(438, f), PremierPixelEcran(438, f));
    if (f == std::floor(f))
        QCOMPARE(TailleEcran(438, f), int(438 * f));
}

// A picture of distinct pixels shown at a scale: nothing but its own
// colours, in blocks; at 2 each pixel becomes 2 x 2.
void TestZoom::imageAgrandie_data() {
    QTest::addColumn<double>("f");
    QTest::addColumn<QSize>("taille");
    QTest::newRow("f = 2") << 2.0 << QSize(14, 10);
    QTest::newRow("f = 3") << 3.0 << QSize(21, 15);
    // The device pixels whose centres fall inside 10.5 x 7.5.
    QTest::newRow("f = 1.5") << 1.5 << QSize(10, 7);
    QTest::newRow("f = 2.25") << 2.25 << QSize(16, 11); // 15.75, 11.25
    QTest::newRow("f = 4.5") << 4.5 << QSize(31, 22);
}

void TestZoom::imageAgrandie() {
    QFETCH(double, f);
    QFETCH(QSize, taille);
    Canvas c(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            c.SetPixel(x, y, RGBColor(x * 30, y * 50, 7));
    QImage ecran;
    RenderScaled(c, f, ecran);
    QCOMPARE(ecran.size(), taille);
    QCOMPARE(ecran.devicePixelRatio(), f);
    for (int y = 0; y < ecran.height(); ++y)
        for (int x = 0; x < ecran.width(); ++x) {
            // The design pixel whose square holds the device pixel's centre.
            const int dx = std::min(int((x + 0.5) / f), 6);
            const int dy = std::min(int((y + 0.5) / f), 4);
            QCOMPARE(ecran.pixel(x, y) & 0xFFFFFFu, QColor(dx * 30, dy * 50, 7).rgb() & 0xFFFFFFu);
            if (f == 2.0)
                QCOMPARE(ecran.pixel(x, y), c.Image().pixel(x / 2, y / 2));
        }
}

namespace {

// The first device pixel where two pictures of the same size differ, or
// nothing.
QString PremierPixelDifferent(const QImage& a, const QImage& b) {
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QString("device pixel %1,%2").arg(x).arg(y);
    return QString();
}

} // namespace

// A band of columns (or a rectangle of them) enlarged again over the
// picture a whole enlargement left, after only those pixels changed: the
// same device pixels as a whole enlargement of the new picture, whichever
// rows the band holds alike (rows alike only outside the band, alike only
// inside it, or alike everywhere).
void TestZoom::bandeAgrandie_data() {
    QTest::addColumn<double>("f");
    QTest::addColumn<int>("premiere");
    QTest::addColumn<int>("fin");
    // The band's rows, or -1 for whole columns.
    QTest::addColumn<int>("haut");
    QTest::addColumn<int>("bas");
    for (double f : {1.25, 1.5, 1.6, 2.0, 2.25, 3.0, 4.5}) {
        QTest::addRow("f = %g, middle", f) << f << 9 << 17 << -1 << -1;
        QTest::addRow("f = %g, left edge", f) << f << 0 << 5 << -1 << -1;
        QTest::addRow("f = %g, right edge", f) << f << 33 << 40 << -1 << -1;
        QTest::addRow("f = %g, one column", f) << f << 20 << 21 << -1 << -1;
        QTest::addRow("f = %g, middle rows", f) << f << 9 << 17 << 3 << 10;
        QTest::addRow("f = %g, top rows", f) << f << 0 << 5 << 0 << 4;
        QTest::addRow("f = %g, bottom rows", f) << f << 30 << 40 << 9 << 14;
        QTest::addRow("f = %g, one pixel", f) << f << 20 << 21 << 7 << 8;
    }
}

void TestZoom::bandeAgrandie() {
    QFETCH(double, f);
    QFETCH(int, premiere);
    QFETCH(int, fin);
    QFETCH(int, haut);
    QFETCH(int, bas);
    constexpr int kLargeur = 40;
    constexpr int kHauteur = 14;
    const bool colonnes = haut < 0;
    if (colonnes) {
        haut = 0;
        bas = kHauteur;
    }
    // Row by row: 0 for the background, otherwise a pattern of its own.
    const auto peindre = [&](Canvas& c, const std::vector<int>& motifs, const QRect& zone) {
        for (int y = zone.top(); y <= zone.bottom(); ++y)
            for (int x = zone.left(); x <= zone.right(); ++x)
                c.SetPixel(x, y,
                           motifs[size_t(y)] == 0 ? clSilver
                                                  : RGBColor(x * 6, motifs[size_t(y)] * 17, 9));
    };
    Canvas c(kLargeur, kHauteur);
    const std::vector<int> avant{0, 0, 0, 1, 1, 2, 0, 0, 3, 3, 3, 0, 4, 0};
    peindre(c, avant, QRect(0, 0, kLargeur, kHauteur));
    QImage ecran;
    RenderScaled(c, f, ecran);
    // Inside the band rows become alike that were not, and the other way.
    const std::vector<int> apres{0, 5, 5, 1, 0, 0, 0, 6, 3, 7, 3, 3, 0, 0};
    const QRect bande(premiere, haut, fin - premiere, bas - haut);
    peindre(c, apres, bande);
    if (colonnes)
        RenderScaledColumns(c, f, ecran, premiere, fin);
    else
        RenderScaledBand(c, f, ecran, bande);
    QImage entier;
    RenderScaled(c, f, entier);
    QCOMPARE(ecran.size(), entier.size());
    QCOMPARE(PremierPixelDifferent(ecran, entier), QString());
}

// Texts written at a scale, band after band, as a mark's letter follows the
// mouse over a grid and past fixed labels: every device pixel as writing
// each text afresh leaves it, though the pixels a text left before are put
// down again where it falls the same way over the same pixels. A second
// sweep over another colour of line finds none of the first sweep's. The
// bands are whole columns, or only the letter's rows, which cut the labels
// below across their glyphs.
void TestZoom::textesRecrits_data() {
    QTest::addColumn<double>("f");
    QTest::addColumn<bool>("lignesDeLaLettre");
    for (double f : {1.25, 1.5, 1.6, 2.0, 2.25, 3.0, 4.5}) {
        QTest::addRow("f = %g", f) << f << false;
        QTest::addRow("f = %g, the letter's rows", f) << f << true;
    }
}

void TestZoom::textesRecrits() {
    QFETCH(double, f);
    QFETCH(bool, lignesDeLaLettre);
    constexpr int kLargeur = 90;
    constexpr int kHauteur = 34;
    QFont face(QStringLiteral("Arial"));
    face.setPixelSize(13);
    Canvas c(kLargeur, kHauteur);
    c.SetBackgroundMode(BackgroundMode::Transparent);
    c.Font().SetFace(face);
    const auto dessiner = [&](int lettre, TColor ligne) {
        c.Brush().SetColor(clSilver);
        c.Brush().SetStyle(BrushStyle::Solid);
        c.FillRect(0, 0, kLargeur, kHauteur);
        for (int x = 3; x < kLargeur; x += 7)
            for (int y = 0; y < kHauteur; ++y)
                c.SetPixel(x, y, clGray);
        for (int x = 0; x < kLargeur; ++x)
            c.SetPixel(x, 12, ligne);
        c.ClearDeferredTexts();
        c.SetTextScale(f);
        c.Font().SetColor(clWhite);
        c.TextOut(30, 16, QStringLiteral("0"));
        c.TextOut(55, 16, QStringLiteral("10"));
        c.Font().SetColor(clBlue);
        c.TextOut(lettre, 4, QStringLiteral("A"));
    };
    const auto afresh = [&] {
        SetScaledTextReuse(false);
        QImage entier;
        RenderScaled(c, f, entier);
        SetScaledTextReuse(true);
        return entier;
    };
    QImage ecran;
    dessiner(2, clMaroon);
    RenderScaled(c, f, ecran);
    QCOMPARE(ecran, afresh());
    const int largeurA = c.TextWidth(QStringLiteral("A"));
    int avant = 2;
    for (TColor ligne : {clMaroon, clNavy})
        for (int lettre = 2; lettre <= 78; ++lettre) {
            dessiner(lettre, ligne);
            if (ligne == clNavy && lettre == 2) {
                // The line's new colour everywhere, then the letter again.
                RenderScaled(c, f, ecran);
            } else {
                const int premiere = std::max(0, std::min(avant, lettre) - kDeferredTextReach);
                const int fin = std::min(int(kLargeur),
                                         std::max(avant, lettre) + largeurA + kDeferredTextReach);
                if (lignesDeLaLettre) {
                    const int haut = std::max(0, 4 - kDeferredTextReach);
                    const int bas = 4 + c.TextHeight(QStringLiteral("A")) + kDeferredTextReach;
                    RenderScaledBand(c, f, ecran,
                                     QRect(premiere, haut, fin - premiere, bas - haut));
                } else {
                    RenderScaledColumns(c, f, ecran, premiere, fin);
                }
            }
            avant = lettre;
            const QImage entier = afresh();
            QCOMPARE(ecran.size(), entier.size());
            QVERIFY2(
                PremierPixelDifferent(ecran, entier).isEmpty(),
                qPrintable(
                    QString("A at %1: %2").arg(lettre).arg(PremierPixelDifferent(ecran, entier))));
        }
}

// At a scale the text leaves the design pixels alone: it is kept with its
// cell and written at the device's resolution, f times larger, inside the
// scaled cell.
void TestZoom::texteDiffere() {
    Canvas c(60, 30);
    c.Brush().SetColor(clSilver);
    c.FillRect(0, 0, 60, 30);
    c.SetBackgroundMode(BackgroundMode::Transparent);
    QFont face(QStringLiteral("Arial"));
    face.setPixelSize(13);
    c.Font().SetFace(face);
    c.Font().SetColor(clWhite);
    const QImage avant = c.Image().copy();

    c.SetTextScale(2);
    c.TextOut(10, 8, QStringLiteral("A"));
    QCOMPARE(c.Image(), avant);
    QCOMPARE(int(c.DeferredTexts().size()), 1);
    const DeferredText t = c.DeferredTexts().front();
    QCOMPARE(t.x, 10);
    QCOMPARE(t.y, 8);
    QCOMPARE(t.width, c.TextWidth("A"));
    QCOMPARE(t.height, c.TextHeight("A"));
    QCOMPARE(t.color, clWhite);

    QImage ecran;
    RenderScaled(c, 2, ecran);
    const QRect cellule(20, 16, 2 * t.width, 2 * t.height);
    QRect encre;
    int blancs = 0;
    const QRgb argent = QColor(192, 192, 192).rgb();
    for (int y = 0; y < ecran.height(); ++y)
        for (int x = 0; x < ecran.width(); ++x) {
            if (ecran.pixel(x, y) == argent)
                continue;
            encre |= QRect(x, y, 1, 1);
            blancs += ecran.pixel(x, y) == qRgb(255, 255, 255);
        }
    QVERIFY2(cellule.contains(encre), qPrintable(QString("ink %1,%2 %3x%4")
                                                     .arg(encre.x())
                                                     .arg(encre.y())
                                                     .arg(encre.width())
                                                     .arg(encre.height())));
    QVERIFY(blancs > 0);
    // The same letter at the design size, for its height.
    c.SetTextScale(1);
    c.TextOut(10, 8, QStringLiteral("A"));
    int haut = 100, bas = -1;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            if (c.Pixel(x, y) == clWhite) {
                haut = std::min(haut, y);
                bas = std::max(bas, y);
            }
    QVERIFY(bas >= haut);
    QVERIFY(encre.height() >= 2 * (bas - haut + 1) - 2);

    c.ClearDeferredTexts();
    QVERIFY(c.DeferredTexts().empty());
}

void TestZoom::fenetreDansEcran_data() {
    QTest::addColumn<QRect>("disponible");
    QTest::addColumn<QSize>("attendue");
    QTest::newRow("640x480") << QRect(0, 0, 640, 480) << QSize(620, 440);
    QTest::newRow("800x600") << QRect(0, 0, 800, 600) << QSize(620, 520);
    QTest::newRow("1920x1080 at 2.25") << QRect(0, 0, 853, 480) << QSize(620, 440);
    QTest::newRow("1920x1080") << QRect(0, 0, 1920, 1080) << QSize(620, 520);
}

void TestZoom::fenetreDansEcran() {
    QFETCH(QRect, disponible);
    QFETCH(QSize, attendue);
    QCOMPARE(TailleDansEcran(QSize(620, 520), disponible), attendue);
}

// A form's pictures at a scale: drawn from their SVG sources at the size
// shown in device pixels, a label's when it is first shown; at the design
// scale the bitmaps stay.
void TestZoom::imagesDesSources_data() {
    QTest::addColumn<double>("f");
    for (double f : {1.0, 1.5, 2.0, 4.5})
        QTest::addRow("f = %g", f) << f;
}

void TestZoom::imagesDesSources() {
    QFETCH(double, f);
    FixerZoom(f);
    QWidget forme;
    auto* image = new QLabel(&forme);
    image->setPixmap(QPixmap(QStringLiteral(":/image1.png")));
    image->setProperty("imageSource", QStringLiteral("image1"));
    auto* bouton = new QPushButton(QStringLiteral("&Vérification"), &forme);
    bouton->setIcon(QIcon(QStringLiteral(":/verification.png")));
    bouton->setIconSize(QSize(16, 16));
    bouton->setProperty("imageSource", QStringLiteral("verification"));
    bouton->setProperty("imageSourceGrise", QStringLiteral("verification-gris"));
    const qint64 avant = image->pixmap().cacheKey();
    QCOMPARE(image->pixmap().size(), QSize(118, 198));

    AdapterImages(&forme);
    QCOMPARE(image->pixmap().cacheKey(), avant);
    forme.show();
    if (f == 1.0) {
        QCOMPARE(image->pixmap().cacheKey(), avant);
        return;
    }
    const QSize ecran(qRound(118 * f), qRound(198 * f));
    QCOMPARE(image->pixmap().size(), ecran);
    QCOMPARE(image->pixmap().devicePixelRatio(), f);
    QCOMPARE(image->pixmap().deviceIndependentSize().toSize(), QSize(118, 198));
    const QPixmap normale = bouton->icon().pixmap(QSize(16, 16), f, QIcon::Normal);
    const QPixmap grise = bouton->icon().pixmap(QSize(16, 16), f, QIcon::Disabled);
    QCOMPARE(normale.size(), QSize(qRound(16 * f), qRound(16 * f)));
    QVERIFY(normale.toImage() != grise.toImage());
}

// A large label's picture is read again from the cache before each
// painting: the label shows, at its first painting and at the next ones,
// what a label holding the picture shows, whatever became of the cache file
// between them.
void TestZoom::imageRelueAChaquePeinture_data() {
    QTest::addColumn<double>("f");
    QTest::addColumn<QString>("entreDeux");
    QTest::addColumn<QString>("avant");
    for (double f : {1.0, 1.6, 2.25, 3.0}) {
        for (const char* cas : {"nothing", "file removed", "file spoilt", "file cut short"}) {
            QTest::addRow("f = %g, %s", f, cas) << f << QString::fromLatin1(cas) << QString();
            QTest::addRow("f = %g, cache filled before, %s", f, cas)
                << f << QString::fromLatin1(cas) << QStringLiteral("filled");
        }
        QTest::addRow("f = %g, no cache possible", f)
            << f << QStringLiteral("no cache possible") << QString();
        // Its head spoilt, of the right length: only found out when read.
        QTest::addRow("f = %g, file spoilt before", f)
            << f << QStringLiteral("nothing") << QStringLiteral("spoilt");
    }
}

void TestZoom::imageRelueAChaquePeinture() {
    QFETCH(double, f);
    QFETCH(QString, entreDeux);
    QFETCH(QString, avant);
    const QString cache = DossierCacheImages();
    QVERIFY(!cache.isEmpty());
    QDir(cache).removeRecursively();
    QFile::remove(cache);
    const auto finCache = qScopeGuard([&] {
        QDir(cache).removeRecursively();
        QFile::remove(cache);
    });
    // A file where the folder should be: nothing can be written there, not
    // even by an administrator's account.
    if (entreDeux == "no cache possible") {
        QVERIFY(QDir().mkpath(QFileInfo(cache).path()));
        QFile bouchon(cache);
        QVERIFY(bouchon.open(QIODevice::WriteOnly));
    }
    FixerZoom(f);
    const QSize ecran(qRound(118 * f), qRound(198 * f));
    QFile source(QStringLiteral(":/image1.svg"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray svg = source.readAll();
    QPixmap dessinee =
        QPixmap::fromImage(ImageSvgEnCache(svg, QStringLiteral("image1"), ecran, QString()));
    QVERIFY(!dessinee.isNull());
    if (!avant.isEmpty()) {
        QVERIFY(!ImageSvgEnCache(svg, QStringLiteral("image1"), ecran, cache).isNull());
        const QStringList ecrits = QDir(cache).entryList(QDir::Files);
        QCOMPARE(ecrits.size(), 1);
        if (avant == "spoilt") {
            QFile f(QDir(cache).filePath(ecrits.first()));
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.seek(3));
            f.write("garbage");
        }
    }
    dessinee.setDevicePixelRatio(f);
    QWidget forme;
    forme.resize(300, 250);
    // Placed where device pixels and design pixels do not meet.
    auto* image = new QLabel(&forme);
    image->setGeometry(21, 183 - 150, 118, 198);
    image->setProperty("imageSource", QStringLiteral("image1"));
    auto* attendue = new QLabel(&forme);
    attendue->setGeometry(161, 33, 118, 198);
    attendue->setPixmap(dessinee);
    AdapterImages(&forme);
    forme.show();
    QVERIFY(QTest::qWaitForWindowExposed(&forme));
    const QImage vue = attendue->grab().toImage();
    QCOMPARE(image->grab().toImage(), vue);
    // The window's own painting, where the label stands in its parent.
    const QImage fenetre = forme.grab().toImage();
    QCOMPARE(fenetre.copy(QRect(QPoint(qRound(21 * f), qRound(33 * f)), ecran)),
             fenetre.copy(QRect(QPoint(qRound(161 * f), qRound(33 * f)), ecran)));

    const QStringList fichiers = QDir(cache).entryList(QDir::Files);
    if (entreDeux == "no cache possible") {
        QVERIFY(QFileInfo(cache).isFile());
    } else {
        QCOMPARE(fichiers.size(), 1);
        const QString fichier = QDir(cache).filePath(fichiers.first());
        if (entreDeux == "file removed") {
            QVERIFY(QFile::remove(fichier));
        } else if (entreDeux == "file spoilt") {
            QFile f(fichier);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.seek(3));
            f.write("garbage");
        } else if (entreDeux == "file cut short") {
            QVERIFY(QFile::resize(fichier, QFileInfo(fichier).size() - 4));
        }
    }
    for (int fois = 0; fois < 2; ++fois) {
        image->update();
        QCOMPARE(image->grab().toImage(), vue);
    }
    QCOMPARE(forme.grab().toImage(), fenetre);
}

namespace {

// A small help document of one page.
bool EcrireAide(const QString& chemin) {
    QFile aide(chemin);
    return aide.open(QIODevice::WriteOnly) &&
           aide.write("<html><head><title>Essai</title></head><body><p>Aide</p></body></html>") > 0;
}

} // namespace

// The help window, its buttons included, stays on the screen whatever the
// zoom leaves of it (the offscreen screen is 800 x 800 device pixels).
void TestZoom::aideDansEcran_data() {
    QTest::addColumn<double>("f");
    for (double f : {1.0, 1.25, 1.6, 2.0})
        QTest::addRow("f = %g", f) << f;
}

void TestZoom::aideDansEcran() {
    QFETCH(double, f);
    FixerZoom(f);
    QTemporaryDir dir;
    const QString file = dir.filePath("essai.hlp");
    QVERIFY(EcrireAide(file));
    BoxRecorder boxes;
    QVERIFY(help::ShowContents(file));
    HelpWindow* fenetre = help::CurrentWindow();
    QVERIFY(fenetre);
    QVERIFY(QTest::qWaitForWindowExposed(fenetre));
    const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(ecran.contains(fenetre->geometry()), qPrintable(QString("%1 x %2 on %3 x %4")
                                                                 .arg(fenetre->width())
                                                                 .arg(fenetre->height())
                                                                 .arg(ecran.width())
                                                                 .arg(ecran.height())));
    for (QPushButton* bouton : fenetre->findChildren<QPushButton*>())
        QVERIFY(
            fenetre->rect().contains(QRect(bouton->mapTo(fenetre, QPoint(0, 0)), bouton->size())));
    help::Quit();
    QCOMPARE(boxes.Count(), 0);
}

// Above a full-screen program's bottom bar, on the screens pupils have, at
// the zoom each gets: the help window's frame stays inside the area.
void TestZoom::aideAuDessusDeLaBarre_data() {
    QTest::addColumn<QSize>("ecran");
    QTest::addColumn<double>("f");
    QTest::newRow("640 x 480") << QSize(640, 480) << 1.0;
    QTest::newRow("1024 x 768") << QSize(1024, 768) << 1.6;
    QTest::newRow("1366 x 768") << QSize(1366, 768) << 1.6;
    QTest::newRow("1920 x 1080") << QSize(1920, 1080) << 2.25;
    QTest::newRow("3840 x 2160") << QSize(3840, 2160) << 4.5;
}

void TestZoom::aideAuDessusDeLaBarre() {
    QFETCH(QSize, ecran);
    QFETCH(double, f);
    // In design pixels, as Qt lays windows out at the zoom; the bar is 32
    // design pixels high at the bottom of the screen.
    const QRect zone(0, 0, int(ecran.width() / f), int(ecran.height() / f) - 32);
    const QRect place = help::PlaceInArea(QSize(620, 520), zone);
    // Room for a title bar of 30 pixels above and borders of 10 elsewhere.
    QVERIFY(zone.contains(place.adjusted(-10, -30, 10, 10)));
    QVERIFY(place.width() > 300 && place.height() > 300);
}

void TestZoom::echapFermeAide() {
    QTemporaryDir dir;
    const QString file = dir.filePath("essai.hlp");
    QVERIFY(EcrireAide(file));
    BoxRecorder boxes;
    QVERIFY(help::ShowContents(file));
    QVERIFY(QTest::qWaitForWindowExposed(help::CurrentWindow()));
    // A modified Escape is somebody else's shortcut.
    QTest::keyClick(help::CurrentWindow()->Browser(), Qt::Key_Escape, Qt::ShiftModifier);
    QVERIFY(help::CurrentWindow());
    QTest::keyClick(help::CurrentWindow()->Browser(), Qt::Key_Escape);
    QTRY_VERIFY(!help::CurrentWindow());
}

namespace {

QByteArray Svg(const char* couleur) {
    return QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                      "<rect x='1' y='2' width='6' height='5' fill='") +
           couleur + "'/><circle cx='6' cy='6' r='3' fill='blue'/></svg>";
}

QImage Rendu(const QByteArray& svg, QSize taille) {
    return ImageSvgEnCache(svg, QStringLiteral("essai"), taille, QString());
}

QStringList Fichiers(const QString& dossier) {
    return QDir(dossier).entryList(QDir::Files, QDir::Name);
}

} // namespace

// A picture read back from the cache is the one drawn from its source, to
// the pixel; another source or another size is drawn again, beside it.
void TestZoom::imagesEnCache() {
    QTemporaryDir dir;
    const QString cache = dir.filePath("cache/images");
    const QByteArray rouge = Svg("red");
    const QImage dessinee = ImageSvgEnCache(rouge, "essai", QSize(37, 23), cache);
    QCOMPARE(dessinee, Rendu(rouge, QSize(37, 23)));
    QCOMPARE(Fichiers(cache).size(), 1);
    // Read back: the same pixels, and no new file.
    QFile::setPermissions(cache, QFile::ReadOwner | QFile::ExeOwner);
    QCOMPARE(ImageSvgEnCache(rouge, "essai", QSize(37, 23), cache), dessinee);
    QFile::setPermissions(cache, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(Fichiers(cache).size(), 1);
    // The file really is what is read: its pixels changed, the picture
    // read back changes.
    const QString fichier = QDir(cache).filePath(Fichiers(cache).first());
    {
        QFile f(fichier);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek(16));
        f.write(QByteArray(4, '\xff'));
    }
    QImage autre = dessinee;
    autre.setPixel(0, 0, 0xffffffff);
    QCOMPARE(ImageSvgEnCache(rouge, "essai", QSize(37, 23), cache), autre);

    const QByteArray vert = Svg("green");
    QCOMPARE(ImageSvgEnCache(vert, "essai", QSize(37, 23), cache), Rendu(vert, QSize(37, 23)));
    QCOMPARE(ImageSvgEnCache(rouge, "essai", QSize(74, 46), cache), Rendu(rouge, QSize(74, 46)));
    QCOMPARE(Fichiers(cache).size(), 3);
}

// A cache that holds garbage, a picture of another size, or that cannot be
// written never gives a wrong picture.
void TestZoom::cacheInutilisable_data() {
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<bool>("enLectureSeule");
    QTest::newRow("garbage") << QByteArray("\x89PNG garbage") << false;
    // As long as a picture of that size, but not one of ours.
    QTest::newRow("garbage of the right length") << QByteArray(16 + 40 * 30 * 4, 'x') << false;
    QTest::newRow("empty file") << QByteArray() << false;
    QTest::newRow("cut short") << QByteArray("cut") << false;
    QTest::newRow("another size") << QByteArray("size") << false;
    QTest::newRow("read-only folder") << QByteArray("none") << true;
}

void TestZoom::cacheInutilisable() {
    QFETCH(QByteArray, contenu);
    QFETCH(bool, enLectureSeule);
    QTemporaryDir dir;
    const QString cache = dir.filePath("images");
    const QByteArray svg = Svg("red");
    const QSize taille(40, 30);
    const QImage attendue = Rendu(svg, taille);
    QVERIFY(!attendue.isNull());
    // Where the picture's file would be.
    QVERIFY(!ImageSvgEnCache(svg, "essai", taille, cache).isNull());
    const QString fichier = QDir(cache).filePath(Fichiers(cache).first());
    if (contenu == "cut") {
        QFile f(fichier);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.resize(f.size() / 2));
    } else if (contenu == "size") {
        // Whole, but of another picture's size: its head says so.
        QFile f(fichier);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek(8));
        const quint32 w = 30;
        f.write(reinterpret_cast<const char*>(&w), 4);
    } else if (contenu == "none") {
        QVERIFY(QFile::remove(fichier));
    } else {
        QFile f(fichier);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenu);
    }
    if (enLectureSeule)
        QFile::setPermissions(cache, QFile::ReadOwner | QFile::ExeOwner);
    QCOMPARE(ImageSvgEnCache(svg, "essai", taille, cache), attendue);
    QFile::setPermissions(cache, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Drawn again, the file is mended when the folder can be written: read
    // back, even with no source drawn, it gives the picture.
    if (!enLectureSeule)
        QCOMPARE(QFileInfo(fichier).size(), qint64(16 + 40 * 30 * 4));
}

QTEST_MAIN(TestZoom)
#include "tst_zoom.moc"
