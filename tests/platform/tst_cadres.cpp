// The shaded frames filled by rows and columns leave on the screen the very
// device pixels the toolkit's own shade drawing leaves, at every zoom: the
// same window painted with and without StyleCadres, its backing store read
// pixel for pixel (a grab would keep only as many pixels as the window has
// logical ones). The frames are put at offsets and sizes that fall on every
// fraction of a device pixel the zooms give.

#include "common/fenetre.h"
#include "platform/cadres.h"
#include "platform/zoom.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QStyleFactory>
#include <QtTest>

#include <functional>
#include <memory>

using namespace platform;

namespace {

struct Cadre {
    QFrame::Shape forme;
    QFrame::Shadow ombre;
    int epaisseur;
    int milieu;
};

// A window of frames of one kind: a column of sizes at each of several
// offsets, the offsets stepping by one logical pixel so that at a zoom f
// they start at every fraction of a device pixel f reaches.
std::unique_ptr<QWidget> Fenetre(const Cadre& c, bool etiquettes, QStyle* style) {
    auto fenetre = std::make_unique<QWidget>();
    fenetre->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    fenetre->setAutoFillBackground(true);
    QPalette couleurs = fenetre->palette();
    // Colours of their own, told apart from the background and each other.
    couleurs.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
    couleurs.setColor(QPalette::Light, QColor(0xff, 0xff, 0xf0));
    couleurs.setColor(QPalette::Dark, QColor(0x40, 0x30, 0x20));
    couleurs.setColor(QPalette::Mid, QColor(0x90, 0x20, 0x90));
    fenetre->setPalette(couleurs);
    const QList<QSize> tailles{{7, 7}, {8, 9}, {13, 11}, {40, 24}, {61, 33}, {157, 22}};
    int x = 1;
    for (int decalage = 0; decalage < 5; ++decalage) {
        int y = 1 + decalage;
        for (const QSize& t : tailles) {
            QFrame* cadre = etiquettes ? new QLabel(QStringLiteral("Abc"), fenetre.get())
                                       : new QFrame(fenetre.get());
            cadre->setFrameShape(c.forme);
            cadre->setFrameShadow(c.ombre);
            cadre->setLineWidth(c.epaisseur);
            cadre->setMidLineWidth(c.milieu);
            cadre->setGeometry(x, y, t.width(), t.height());
            cadre->setStyle(style);
            y += t.height() + 3;
        }
        x += 157 + 4 + decalage;
    }
    fenetre->resize(x + 2, 200);
    return fenetre;
}

QImage Peinte(QWidget& fenetre) {
    fenetre.show();
    if (!QTest::qWaitForWindowExposed(&fenetre))
        return QImage();
    fenetre.repaint();
    QApplication::processEvents();
    return fenetre::PixelsDeLaFenetre(fenetre);
}

// The first differing pixel, for the failure's message.
QString Difference(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return QStringLiteral("sizes %1x%2 and %3x%4")
            .arg(a.width())
            .arg(a.height())
            .arg(b.width())
            .arg(b.height());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("device pixel (%1, %2): %3 instead of %4")
                    .arg(x)
                    .arg(y)
                    .arg(a.pixel(x, y), 8, 16)
                    .arg(b.pixel(x, y), 8, 16);
    return {};
}

} // namespace

class TestCadres : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { FixerZoom(1.0); }
    void commeLaBoiteAOutils_data();
    void commeLaBoiteAOutils();
    void autresCadresLaissesALaBoiteAOutils();
};

void TestCadres::commeLaBoiteAOutils_data() {
    QTest::addColumn<double>("f");
    QTest::addColumn<int>("forme");
    QTest::addColumn<int>("ombre");
    QTest::addColumn<int>("epaisseur");
    QTest::addColumn<int>("milieu");
    QTest::addColumn<bool>("etiquettes");
    struct Ligne {
        const char* nom;
        Cadre cadre;
        bool etiquettes;
    };
    // The forms' frames (the bottom bar: a label in a raised box with a
    // middle line of 3; the panels: raised, of 1 and 2) and their
    // neighbours: sunken, wider lines, the single-line box.
    const Ligne lignes[] = {
        {"box raised 1/3, label", {QFrame::Box, QFrame::Raised, 1, 3}, true},
        {"box raised 1/0", {QFrame::Box, QFrame::Raised, 1, 0}, false},
        {"box sunken 1/0", {QFrame::Box, QFrame::Sunken, 1, 0}, false},
        {"box sunken 2/1", {QFrame::Box, QFrame::Sunken, 2, 1}, false},
        {"box raised 3/2", {QFrame::Box, QFrame::Raised, 3, 2}, false},
        {"panel raised 1, label", {QFrame::Panel, QFrame::Raised, 1, 0}, true},
        {"panel raised 2", {QFrame::Panel, QFrame::Raised, 2, 0}, false},
        {"panel sunken 1", {QFrame::Panel, QFrame::Sunken, 1, 0}, false},
        {"panel sunken 3", {QFrame::Panel, QFrame::Sunken, 3, 0}, false},
    };
    for (double f : {1.0, 1.25, 1.6, 2.0, 2.25, 3.0, 4.5})
        for (const Ligne& l : lignes)
            QTest::addRow("f = %g, %s", f, l.nom)
                << f << int(l.cadre.forme) << int(l.cadre.ombre) << l.cadre.epaisseur
                << l.cadre.milieu << l.etiquettes;
}

void TestCadres::commeLaBoiteAOutils() {
    QFETCH(double, f);
    QFETCH(int, forme);
    QFETCH(int, ombre);
    QFETCH(int, epaisseur);
    QFETCH(int, milieu);
    QFETCH(bool, etiquettes);
    FixerZoom(f);
    const Cadre c{QFrame::Shape(forme), QFrame::Shadow(ombre), epaisseur, milieu};
    // The toolkit's style as the application has it, alone and under ours.
    std::unique_ptr<QStyle> boite(QStyleFactory::create(QApplication::style()->name()));
    QVERIFY(boite);
    StyleCadres nous(QStyleFactory::create(QApplication::style()->name()));
    const auto attendue = Fenetre(c, etiquettes, boite.get());
    const QImage avant = Peinte(*attendue);
    const auto notre = Fenetre(c, etiquettes, &nous);
    const QImage apres = Peinte(*notre);
    QVERIFY(!avant.isNull());
    QCOMPARE(apres.size(), avant.size());
    QVERIFY2(apres == avant, qPrintable(Difference(apres, avant)));
}

// What is not a shaded box or panel, or is drawn by a painter whose pixels
// a fill would not give, is drawn by the toolkit itself.
void TestCadres::autresCadresLaissesALaBoiteAOutils() {
    QImage image(60, 40, QImage::Format_RGB32);
    QPalette couleurs;
    const QRect r(2, 2, 50, 30);
    struct Cas {
        const char* nom;
        std::function<void(QPainter&)> regler;
    };
    const Cas refuses[] = {
        {"smoothed", [](QPainter& p) { p.setRenderHint(QPainter::Antialiasing); }},
        {"brush set", [](QPainter& p) { p.setBrush(Qt::red); }},
        {"rotated", [](QPainter& p) { p.rotate(10); }},
        {"scaled by its owner", [](QPainter& p) { p.scale(1.5, 1.5); }},
        {"half opaque", [](QPainter& p) { p.setOpacity(0.5); }},
        {"another composition",
         [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Xor); }},
    };
    for (const Cas& cas : refuses) {
        image.fill(Qt::white);
        QPainter p(&image);
        cas.regler(p);
        QVERIFY2(!DessinerRectangleOmbre(&p, r, couleurs, false, 1, 0), cas.nom);
        QVERIFY2(!DessinerPanneauOmbre(&p, r, couleurs, false, 1), cas.nom);
        p.end();
        QVERIFY2(image.pixel(2, 2) == qRgb(255, 255, 255), cas.nom);
    }
    QPalette transparente = couleurs;
    transparente.setColor(QPalette::Light, QColor(255, 255, 255, 128));
    QPainter p(&image);
    QVERIFY(!DessinerPanneauOmbre(&p, r, transparente, false, 1));
    // Too small for its lines: they would cross back over each other.
    QVERIFY(!DessinerRectangleOmbre(&p, QRect(0, 0, 8, 8), couleurs, false, 1, 2));
    QVERIFY(!DessinerPanneauOmbre(&p, QRect(0, 0, 3, 3), couleurs, false, 1));
    QVERIFY(DessinerPanneauOmbre(&p, r, couleurs, false, 1));
}

QTEST_MAIN(TestCadres)
#include "tst_cadres.moc"
