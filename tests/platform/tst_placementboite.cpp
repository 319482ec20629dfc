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
// Under the question, the subtitle and, in read mode, the number pad: kept
// clear where the screen has room.
struct Exercice {
    QRect ligne;
    std::vector<QRect> degagees;
    std::vector<QRect> siPlace;
};

enum class Mode { Placer, Lire, LireAvecPave };

QPoint OrigineExercice(const QRect& ecran) {
    return QPoint(ecran.x() + (ecran.width() - 597) / 2,
                  ecran.y() + (ecran.height() - 33 - 401) / 2);
}

Exercice ExerciceSur(const QRect& ecran, bool explication, Mode mode = Mode::Placer) {
    const QPoint o = OrigineExercice(ecran);
    Exercice e;
    e.ligne = QRect(o + QPoint(92, 102), QSize(440, 55));
    if (mode == Mode::Placer)
        e.degagees = {QRect(o + QPoint(159, 210), QSize(320, 16)),
                      QRect(o + QPoint(480, 210), QSize(51, 16))};
    else
        e.degagees = {QRect(o + QPoint(152, 204), QSize(315, 16)),
                      QRect(o + QPoint(469, 202), QSize(50, 24)),
                      QRect(o + QPoint(401, 238), QSize(118, 25))};
    if (explication)
        e.degagees.push_back(QRect(o + QPoint(8, 68), QSize(581, 33)));
    if (mode == Mode::LireAvecPave)
        e.siPlace.push_back(QRect(o + QPoint(146, 273), QSize(388, 88)));
    e.siPlace.push_back(QRect(o + QPoint(151, 364), QSize(mode == Mode::Placer ? 390 : 375, 16)));
    return e;
}

// A place expected clear of every zone where the screen has room for one,
// else the place below the question that the row gives.
constexpr int kAilleursSinonSousLaQuestion = -1;

// Whether the area holds the frame somewhere at least EcartBoite away from
// every zone: every pixel tried, with the sums of the zones' pixels.
bool PlaceLibre(const QRect& ecran, const QSize& cadre, const std::vector<QRect>& zones) {
    const int w = ecran.width(), h = ecran.height();
    std::vector<int> somme(size_t(w + 1) * size_t(h + 1), 0);
    const auto at = [&](int x, int y) -> int& {
        return somme[size_t(y) * size_t(w + 1) + size_t(x)];
    };
    std::vector<char> pris(size_t(w) * size_t(h), 0);
    for (const QRect& zone : zones) {
        const QRect r = zone.adjusted(-EcartBoite, -EcartBoite, EcartBoite, EcartBoite)
                            .translated(-ecran.topLeft()) &
                        QRect(0, 0, w, h);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                pris[size_t(y) * size_t(w) + size_t(x)] = 1;
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            at(x + 1, y + 1) =
                at(x, y + 1) + at(x + 1, y) - at(x, y) + pris[size_t(y) * size_t(w) + size_t(x)];
    for (int y = 0; y + cadre.height() <= h; ++y)
        for (int x = 0; x + cadre.width() <= w; ++x)
            if (at(x + cadre.width(), y + cadre.height()) - at(x, y + cadre.height()) -
                    at(x + cadre.width(), y) + at(x, y) ==
                0)
                return true;
    return false;
}

QRect Union(const QRect& ligne, const std::vector<QRect>& zones) {
    QRect tout = ligne;
    for (const QRect& r : zones)
        tout |= r;
    return tout;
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
    QTest::addColumn<std::vector<QRect>>("siPlace");
    QTest::addColumn<bool>("toutDegage"); // clear of siPlace too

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
                        << ecran.zone << cadre << e.ligne << e.degagees << int(PlaceBoite::Dessous)
                        << dessous << std::vector<QRect>{} << false;
                }

    // With the subtitle and the number pad: below them all where the
    // screen has room, else above the line; else below the question as
    // without them, over the subtitle and the pad rather than the line or
    // the sentence.
    const std::pair<Mode, const char*> modes[] = {{Mode::Placer, "place mode"},
                                                  {Mode::Lire, "read mode"},
                                                  {Mode::LireAvecPave, "read mode, number pad"}};
    for (const Ecran& ecran : ecrans)
        for (const Boite& boite : boites)
            for (bool gestionnaire : {false, true})
                for (bool explication : {false, true})
                    for (const auto& [mode, nomMode] : modes) {
                        const Exercice e = ExerciceSur(ecran.zone, explication, mode);
                        const QSize cadre =
                            Cadre(boite.taille.width(), boite.taille.height(), gestionnaire);
                        const QRect tout = Union(Union(e.ligne, e.degagees), e.siPlace);
                        const QRect question = Union(e.ligne, e.degagees);
                        const int x = [&](const QRect& r) {
                            return r.x() + (r.width() - cadre.width()) / 2;
                        }(tout);
                        const QRect dessous(QPoint(x, tout.bottom() + 9), cadre);
                        const QRect dessus(QPoint(x, tout.top() - 8 - cadre.height()), cadre);
                        const QRect sousLaQuestion(
                            QPoint(question.x() + (question.width() - cadre.width()) / 2,
                                   question.bottom() + 9),
                            cadre);
                        const bool enBas = ecran.zone.contains(dessous);
                        const bool enHaut = !enBas && ecran.zone.contains(dessus);
                        QTest::addRow("%s, %s, %s%s, %s", ecran.nom, boite.nom,
                                      gestionnaire ? "framed" : "no window manager",
                                      explication ? ", explanation shown" : "", nomMode)
                            << ecran.zone << cadre << e.ligne << e.degagees
                            << (enBas    ? int(PlaceBoite::Dessous)
                                : enHaut ? int(PlaceBoite::Dessus)
                                         : kAilleursSinonSousLaQuestion)
                            << (enBas    ? dessous
                                : enHaut ? dessus
                                         : sousLaQuestion)
                            << e.siPlace << true;
                    }

    const QRect ecran(0, 0, 853, 480);
    const QSize petite(200, 100);
    // The line low on the screen: no room below.
    QTest::newRow("line at the bottom: above")
        << ecran << petite << QRect(200, 350, 440, 55)
        << std::vector<QRect>{QRect(250, 410, 300, 16)} << int(PlaceBoite::Dessus)
        << QRect(320, 242, 200, 100) << std::vector<QRect>{} << false;
    // Room neither below nor above: beside, at the height of the middle.
    QTest::newRow("tall zone in the middle: left")
        << ecran << petite << QRect(300, 20, 250, 440) << std::vector<QRect>{}
        << int(PlaceBoite::Gauche) << QRect(92, 190, 200, 100) << std::vector<QRect>{} << false;
    QTest::newRow("tall zone on the left: right")
        << ecran << QSize(250, 100) << QRect(100, 20, 300, 440)
        << std::vector<QRect>{QRect(120, 0, 100, 480)} << int(PlaceBoite::Droite)
        << QRect(408, 190, 250, 100) << std::vector<QRect>{} << false;
    // The zones span the screen's width, top and bottom: the gap between.
    QTest::newRow("between the line and a sentence at the bottom")
        << ecran << QSize(200, 150) << QRect(0, 150, 853, 50)
        << std::vector<QRect>{QRect(0, 440, 853, 20)} << int(PlaceBoite::Ailleurs) << QRect()
        << std::vector<QRect>{} << false;
    // Too tall for any gap: over the sentence, never over the line.
    QTest::newRow("tall box on the exercise: over the sentence")
        << ecran << QSize(300, 260) << ExerciceSur(ecran, true).ligne
        << ExerciceSur(ecran, true).degagees << int(PlaceBoite::Recouvre) << QRect()
        << std::vector<QRect>{} << false;
    QTest::newRow("box as large as the screen")
        << ecran << QSize(853, 480) << ExerciceSur(ecran, false).ligne
        << ExerciceSur(ecran, false).degagees << int(PlaceBoite::Masque) << QRect(0, 0, 853, 480)
        << std::vector<QRect>{} << false;
    // Larger than the screen: its top-left corner, title and first button
    // on the screen.
    QTest::newRow("box larger than the screen")
        << ecran << QSize(900, 500) << ExerciceSur(ecran, false).ligne
        << ExerciceSur(ecran, false).degagees << int(PlaceBoite::Masque) << QRect(0, 0, 900, 500)
        << std::vector<QRect>{} << false;
    // Zones that matter less never move a box on their own.
    QTest::newRow("only the subtitle: the usual place")
        << ecran << petite << QRect() << std::vector<QRect>{} << int(PlaceBoite::Usuelle)
        << QRect(653, 380, 200, 100) << std::vector<QRect>{QRect(700, 400, 100, 16)} << false;
    QTest::newRow("nothing to keep: the usual place, inside the screen")
        << ecran << petite << QRect() << std::vector<QRect>{} << int(PlaceBoite::Usuelle)
        << QRect(653, 380, 200, 100) << std::vector<QRect>{} << false;
}

void TestPlacementBoite::placement() {
    QFETCH(QRect, ecran);
    QFETCH(QSize, cadre);
    QFETCH(QRect, visible);
    QFETCH(std::vector<QRect>, degagees);
    QFETCH(int, place);
    QFETCH(QRect, attendu);
    QFETCH(std::vector<QRect>, siPlace);
    QFETCH(bool, toutDegage);
    // The usual place: centred on the screen, or off its corner.
    const QRect usuelle =
        visible.isEmpty()
            ? QRect(QPoint(800, 400), cadre)
            : QRect(ecran.center() - QPoint(cadre.width(), cadre.height()) / 2, cadre);
    const PlacementBoite p = PlacerBoite(ecran, cadre, visible, degagees, usuelle, siPlace);
    const auto texte = [](const QRect& r) {
        return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    QCOMPARE(p.cadre.size(), cadre);
    const auto touche = [&](const std::vector<QRect>& zones) {
        return std::any_of(zones.begin(), zones.end(),
                           [&](const QRect& r) { return r.intersects(p.cadre); });
    };
    if (place == kAilleursSinonSousLaQuestion) {
        // Never over the line or the question; over the others only where
        // no place is clear of them all.
        QVERIFY2(!p.cadre.intersects(visible) && !touche(degagees), qPrintable(texte(p.cadre)));
        std::vector<QRect> toutes = degagees;
        toutes.insert(toutes.end(), siPlace.begin(), siPlace.end());
        toutes.push_back(visible);
        if (touche(siPlace)) {
            QVERIFY2(!PlaceLibre(ecran, cadre, toutes), qPrintable(texte(p.cadre)));
            QCOMPARE(p.cadre, attendu);
            QCOMPARE(int(p.place), int(PlaceBoite::Dessous));
        } else {
            QVERIFY(int(p.place) <= int(PlaceBoite::Ailleurs));
        }
        return;
    }
    QVERIFY2(int(p.place) == place,
             qPrintable(QString("placed as %1 at %2").arg(int(p.place)).arg(texte(p.cadre))));
    if (!attendu.isEmpty())
        QCOMPARE(p.cadre, attendu);
    if (cadre.width() <= ecran.width() && cadre.height() <= ecran.height())
        QVERIFY2(ecran.contains(p.cadre), qPrintable(texte(p.cadre)));
    const bool degagee = std::none_of(degagees.begin(), degagees.end(),
                                      [&](const QRect& r) { return r.intersects(p.cadre); });
    if (toutDegage)
        QVERIFY2(!touche(siPlace), qPrintable(texte(p.cadre)));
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
        QRect tout = Union(visible, degagees);
        if (toutDegage)
            tout = Union(tout, siPlace);
        const int ecart = PlaceBoite(place) == PlaceBoite::Dessous
                              ? p.cadre.top() - tout.bottom() - 1
                              : tout.top() - p.cadre.bottom() - 1;
        QCOMPARE(ecart, EcartBoite);
    }
}

QTEST_MAIN(TestPlacementBoite)
#include "tst_placementboite.moc"
