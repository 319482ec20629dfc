#include "platform/placementboite.h"

#include <QtTest>

using namespace platform;

Q_DECLARE_METATYPE(std::vector<QRect>)

// Where a box goes over the exercise: each screen the program meets with
// the zoom it picks there, the window where it stands, the boxes of a
// series with and without a window manager's frame.
class TestPlacementBoite : public QObject {
    Q_OBJECT
private slots:
    void placement_data();
    void placement();
};

namespace {

// The exercise's panel as the window lays it out: 597 x 401 design pixels
// centred above the 33 pixels of the bottom bar. In it the line (its
// border), the place-mode sentence and its number, the explanation.
struct Exercice {
    QRect ligne;
    std::vector<QRect> degagees;
};

Exercice ExerciceSur(const QRect& ecran, bool explication) {
    const QPoint o(ecran.x() + (ecran.width() - 597) / 2,
                   ecran.y() + (ecran.height() - 33 - 401) / 2);
    Exercice e;
    e.ligne = QRect(o + QPoint(92, 102), QSize(440, 55));
    e.degagees = {QRect(o + QPoint(159, 210), QSize(320, 16)),
                  QRect(o + QPoint(480, 210), QSize(51, 16))};
    if (explication)
        e.degagees.push_back(QRect(o + QPoint(8, 68), QSize(581, 33)));
    return e;
}

// A box's frame: the box itself and, under a window manager, its borders and
// title bar (openbox gives 1, 13, 1, 1 design pixels at these zooms).
QSize Cadre(int w, int h, bool gestionnaire) {
    return gestionnaire ? QSize(w + 2, h + 14) : QSize(w, h);
}

} // namespace

void TestPlacementBoite::placement_data() {
    QTest::addColumn<QRect>("ecran"); // available area, design pixels
    QTest::addColumn<QSize>("cadre");
    QTest::addColumn<QRect>("visible");
    QTest::addColumn<std::vector<QRect>>("degagees");
    QTest::addColumn<int>("place");
    QTest::addColumn<QRect>("attendu"); // empty: only the place's rules are checked

    // 1920 x 1080 and 1366 x 768 at 2.25 and 1.6 both give 853 x 480;
    // 1024 x 768 at 1.6 gives 640 x 480; Zoom=1 keeps the device's size.
    struct Ecran {
        const char* nom;
        QRect zone;
    };
    const Ecran ecrans[] = {{"1920x1080 zoom 2.25", QRect(0, 0, 853, 480)},
                            {"1366x768 zoom 1.6", QRect(0, 0, 853, 480)},
                            {"1024x768 zoom 1.6", QRect(0, 0, 640, 480)},
                            {"1920x1080 Zoom=1", QRect(0, 0, 1920, 1080)},
                            {"1024x768 Zoom=1", QRect(0, 0, 1024, 768)},
                            {"right screen of two", QRect(853, 0, 853, 480)}};
    // The boxes of a series, in design pixels without their frame.
    struct Boite {
        const char* nom;
        QSize taille;
    };
    const Boite boites[] = {{"Trés bien", {212, 84}},
                            {"Erreur, passons à la suite", {241, 84}},
                            {"Bravo ! Ton score", {212, 100}},
                            {"score not saved, journal lost", {330, 150}},
                            {"Veux-tu quitter quand même ?", {270, 100}}};
    for (const Ecran& ecran : ecrans)
        for (const Boite& boite : boites)
            for (bool gestionnaire : {false, true})
                for (bool explication : {false, true}) {
                    const Exercice e = ExerciceSur(ecran.zone, explication);
                    const QSize cadre =
                        Cadre(boite.taille.width(), boite.taille.height(), gestionnaire);
                    // Just below the sentence, centred across line and sentence.
                    QRect tout = e.ligne;
                    for (const QRect& r : e.degagees)
                        tout |= r;
                    const QRect dessous(
                        QPoint(tout.x() + (tout.width() - cadre.width()) / 2, tout.bottom() + 9),
                        cadre);
                    QTest::addRow("%s, %s, %s%s", ecran.nom, boite.nom,
                                  gestionnaire ? "framed" : "no window manager",
                                  explication ? ", explanation shown" : "")
                        << ecran.zone << cadre << e.ligne << e.degagees
                        << int(PlaceBoite::Dessous) << dessous;
                }

    const QRect ecran(0, 0, 853, 480);
    const QSize petite(200, 100);
    // The line low on the screen: no room below.
    QTest::newRow("line at the bottom: above")
        << ecran << petite << QRect(200, 350, 440, 55)
        << std::vector<QRect>{QRect(250, 410, 300, 16)} << int(PlaceBoite::Dessus)
        << QRect(320, 242, 200, 100);
    // Room neither below nor above: beside, at the height of the middle.
    QTest::newRow("tall zone in the middle: left")
        << ecran << petite << QRect(300, 20, 250, 440) << std::vector<QRect>{}
        << int(PlaceBoite::Gauche) << QRect(92, 190, 200, 100);
    QTest::newRow("tall zone on the left: right")
        << ecran << QSize(250, 100) << QRect(100, 20, 300, 440)
        << std::vector<QRect>{QRect(120, 0, 100, 480)} << int(PlaceBoite::Droite)
        << QRect(408, 190, 250, 100);
    // The zones span the screen's width, top and bottom: the gap between.
    QTest::newRow("between the line and a sentence at the bottom")
        << ecran << QSize(200, 150) << QRect(0, 150, 853, 50)
        << std::vector<QRect>{QRect(0, 440, 853, 20)} << int(PlaceBoite::Ailleurs) << QRect();
    // Too tall for any gap: over the sentence, never over the line.
    QTest::newRow("tall box on the exercise: over the sentence")
        << ecran << QSize(300, 260) << ExerciceSur(ecran, true).ligne
        << ExerciceSur(ecran, true).degagees << int(PlaceBoite::Recouvre) << QRect();
    QTest::newRow("box as large as the screen")
        << ecran << QSize(853, 480) << ExerciceSur(ecran, false).ligne
        << ExerciceSur(ecran, false).degagees << int(PlaceBoite::Masque)
        << QRect(0, 0, 853, 480);
    // Larger than the screen: its top-left corner, title and first button
    // on the screen.
    QTest::newRow("box larger than the screen")
        << ecran << QSize(900, 500) << ExerciceSur(ecran, false).ligne
        << ExerciceSur(ecran, false).degagees << int(PlaceBoite::Masque)
        << QRect(0, 0, 900, 500);
    QTest::newRow("nothing to keep: the usual place, inside the screen")
        << ecran << petite << QRect() << std::vector<QRect>{} << int(PlaceBoite::Usuelle)
        << QRect(653, 380, 200, 100);
}

void TestPlacementBoite::placement() {
    QFETCH(QRect, ecran);
    QFETCH(QSize, cadre);
    QFETCH(QRect, visible);
    QFETCH(std::vector<QRect>, degagees);
    QFETCH(int, place);
    QFETCH(QRect, attendu);
    // The usual place: centred on the screen, or off its corner.
    const QRect usuelle = visible.isEmpty()
                              ? QRect(QPoint(800, 400), cadre)
                              : QRect(ecran.center() - QPoint(cadre.width(), cadre.height()) / 2,
                                      cadre);
    const PlacementBoite p = PlacerBoite(ecran, cadre, visible, degagees, usuelle);
    const auto texte = [](const QRect& r) {
        return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    QVERIFY2(int(p.place) == place, qPrintable(QString("placed as %1 at %2")
                                                   .arg(int(p.place))
                                                   .arg(texte(p.cadre))));
    QCOMPARE(p.cadre.size(), cadre);
    if (!attendu.isEmpty())
        QCOMPARE(p.cadre, attendu);
    if (cadre.width() <= ecran.width() && cadre.height() <= ecran.height())
        QVERIFY2(ecran.contains(p.cadre), qPrintable(texte(p.cadre)));
    const bool degagee =
        std::none_of(degagees.begin(), degagees.end(),
                     [&](const QRect& r) { return r.intersects(p.cadre); });
    switch (PlaceBoite(place)) {
    case PlaceBoite::Dessous:
    case PlaceBoite::Dessus:
    case PlaceBoite::Gauche:
    case PlaceBoite::Droite:
    case PlaceBoite::Ailleurs:
        QVERIFY(degagee);
        QVERIFY(!p.cadre.intersects(visible));
        break;
    case PlaceBoite::Recouvre:
        QVERIFY(!degagee);
        QVERIFY(!p.cadre.intersects(visible));
        break;
    case PlaceBoite::Masque:
    case PlaceBoite::Usuelle:
        break;
    }
    // The room kept between the box and what it leaves in sight.
    if (PlaceBoite(place) == PlaceBoite::Dessous || PlaceBoite(place) == PlaceBoite::Dessus) {
        QRect tout = visible;
        for (const QRect& r : degagees)
            tout |= r;
        const int ecart = PlaceBoite(place) == PlaceBoite::Dessous
                              ? p.cadre.top() - tout.bottom() - 1
                              : tout.top() - p.cadre.bottom() - 1;
        QCOMPARE(ecart, EcartBoite);
    }
}

QTEST_MAIN(TestPlacementBoite)
#include "tst_placementboite.moc"
