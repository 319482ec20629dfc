// Painting of the number-plane control, read pixel by pixel from its back
// buffer: grid, axes, arrows, graduations, the drawing events, point marks.
// Label positions are computed from the measured extents of their texts, so
// the tests hold whatever face the font resolves to.

#include "plane/dessin.h"
#include "plane/tavoplan.h"
#include "platform/numberformat.h"

#include <QDir>
#include <QSet>
#include <QtTest>

#include <functional>
#include <limits>
#include <memory>

using namespace platform;

namespace {

using Action = std::function<void(TTavoPlan&)>;
using Points = QSet<QPoint>;

struct Graduation {
    char axe; // 'x' or 'y'
    int col;
    int row;
    QString texte;
};
using Graduations = QList<Graduation>;

QFont PoliceDeTest() {
    QFont f("Arial");
    f.setPixelSize(13);
    return f;
}

std::unique_ptr<TTavoPlan> Plan() {
    auto p = std::make_unique<TTavoPlan>();
    p->setFont(PoliceDeTest());
    return p;
}

Points Encre(const Canvas& c, TColor couleur) {
    Points encre;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            if (c.Pixel(x, y) == couleur)
                encre.insert(QPoint(x, y));
    return encre;
}

Points Parse(const QString& points) {
    Points s;
    for (const QString& p : points.split(' ', Qt::SkipEmptyParts)) {
        const QStringList xy = p.split(',');
        s.insert(QPoint(xy[0].toInt(), xy[1].toInt()));
    }
    return s;
}

QString Texte(const Points& points) {
    QStringList l;
    for (const QPoint& p : points)
        l << QString("%1,%2").arg(p.x()).arg(p.y());
    l.sort();
    return l.join(' ');
}

// The ink that writing these texts at these corners leaves on a blank
// picture of the control's size and font.
Points EncreDesTextes(const TTavoPlan& p, const QList<QPair<QPoint, QString>>& textes) {
    Canvas ref(p.BitmapFond().Width(), p.BitmapFond().Height());
    ref.Brush().SetColor(clWhite);
    ref.FillRect(0, 0, ref.Width(), ref.Height());
    ref.Font().SetFace(p.font());
    ref.Font().SetColor(clBlack);
    ref.SetBackgroundMode(BackgroundMode::Transparent);
    for (const auto& [coin, texte] : textes)
        ref.TextOut(coin.x(), coin.y(), texte);
    return Encre(ref, clBlack);
}

// The ticks and labels the graduations must add: a tick of 2F - 1 pixels
// across the axis, the label under it (x) or left of it (y).
Points GraduationsAttendues(const TTavoPlan& p, const Graduations& graduations) {
    const int F = p.Fleche();
    const Canvas& c = p.BitmapFond();
    Points attendu;
    QList<QPair<QPoint, QString>> textes;
    for (const Graduation& g : graduations) {
        const int w = c.TextWidth(g.texte);
        const int h = c.TextHeight(g.texte);
        for (int i = -F + 1; i <= F - 1; ++i) {
            const QPoint pt = g.axe == 'x' ? QPoint(g.col, g.row + i) : QPoint(g.col + i, g.row);
            if (pt.x() >= 0 && pt.y() >= 0 && pt.x() < c.Width() && pt.y() < c.Height())
                attendu.insert(pt);
        }
        if (g.axe == 'x')
            textes.append({QPoint(g.col - w / 2, g.row + F), g.texte});
        else
            textes.append({QPoint(g.col - w - F, g.row - h / 2), g.texte});
    }
    return attendu | EncreDesTextes(p, textes);
}

} // namespace

Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Graduations)

class TestTavoPlanPeinture : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ResetDecimalSeparator(); }
    void grilleDePointsParDefaut();
    void graduations_data();
    void graduations();
    void lignesDeLaTrame_data();
    void lignesDeLaTrame();
    void fleches_data();
    void fleches();
    void imageDesEtiquettes_data();
    void imageDesEtiquettes();
    void pasNonPositifRemplace();
    void marchesQuiFinissent_data();
    void marchesQuiFinissent();
    void evenementsEtEtatDuCanevas();
    void fondCopieALEcran_data();
    void fondCopieALEcran();
    void croix_data();
    void croix();
    void placementDesEtiquettes_data();
    void placementDesEtiquettes();
    void effetsDeMarquerPoint();
    void droiteDeLExercice();
};

void TestTavoPlanPeinture::grilleDePointsParDefaut() {
    auto p = Plan();
    p->PeindreFond();
    const Canvas& c = p->BitmapFond();
    // The dots lie on the crossing point's lattice; the axes and their
    // ticks, drawn after them, cover those on the axes.
    Points attendu;
    for (int col : {10, 30, 70, 90})
        for (int row : {9, 29, 69, 89})
            attendu.insert(QPoint(col, row));
    QCOMPARE(Texte(Encre(c, clGray)), Texte(attendu));
    for (int i = 0; i < 100; ++i) {
        QCOMPARE(c.Pixel(i, 49), clBlack);
        QCOMPARE(c.Pixel(50, i), clBlack);
    }
    QCOMPARE(c.Pixel(1, 1), p->Color());
}

void TestTavoPlanPeinture::graduations_data() {
    QTest::addColumn<Action>("reglage");
    QTest::addColumn<int>("colonneAxeY"); // -1: no y axis
    QTest::addColumn<int>("rangeeAxeX");  // -1: no x axis
    QTest::addColumn<Graduations>("attendues");
    const Graduations parDefaut{{'x', 70, 49, "+1"}, {'x', 90, 49, "+2"}, {'x', 30, 49, "-1"},
                                {'x', 10, 49, "-2"}, {'y', 50, 29, "+1"}, {'y', 50, 9, "+2"},
                                {'y', 50, 69, "-1"}, {'y', 50, 89, "-2"}};
    QTest::newRow("contrôle par défaut") << Action([](TTavoPlan&) {}) << 50 << 49 << parDefaut;
    QTest::newRow("Fleche 5: traits de 9 pixels")
        << Action([](TTavoPlan& p) { p.SetFleche(5); }) << 50 << 49 << parDefaut;
    // Neither the crossing value nor a bound (2.5) gets a graduation.
    QTest::newRow("pas 0.5") << Action([](TTavoPlan& p) {
        p.SetPasGradu(0.5);
        p.SetAxesGradu(TTavoPlan::GraduX);
    }) << 50 << 49 << Graduations{{'x', 60, 49, "+0.5"}, {'x', 70, 49, "+1.0"},
                                  {'x', 80, 49, "+1.5"}, {'x', 90, 49, "+2.0"},
                                  {'x', 40, 49, "-0.5"}, {'x', 30, 49, "-1.0"},
                                  {'x', 20, 49, "-1.5"}, {'x', 10, 49, "-2.0"}};
    QTest::newRow("séparateur régional") << Action([](TTavoPlan& p) {
        SetDecimalSeparator(',');
        p.SetPasGradu(0.5);
        p.SetAxesGradu(TTavoPlan::GraduX);
    }) << 50 << 49 << Graduations{{'x', 60, 49, "+0,5"}, {'x', 70, 49, "+1,0"},
                                  {'x', 80, 49, "+1,5"}, {'x', 90, 49, "+2,0"},
                                  {'x', 40, 49, "-0,5"}, {'x', 30, 49, "-1,0"},
                                  {'x', 20, 49, "-1,5"}, {'x', 10, 49, "-2,0"}};
    QTest::newRow("pas 0.1") << Action([](TTavoPlan& p) {
        p.SetPixelsPourX(200);
        p.SetPasGradu(0.1);
        p.SetAxesGradu(TTavoPlan::GraduX);
    }) << 50 << 49
                             << Graduations{{'x', 70, 49, "+0.10"},
                                            {'x', 90, 49, "+0.20"},
                                            {'x', 30, 49, "-0.10"},
                                            {'x', 10, 49, "-0.20"}};
    // 0 outside the x bounds: the axes cross at Xmin, the y axis lies on
    // the left edge and its labels fall outside the picture.
    QTest::newRow("Xmin -6, Xmax 0") << Action([](TTavoPlan& p) {
        p.SetRepere(TTavoPlan::RepereQcq);
        p.SetXmin(-6);
        p.SetXmax(0);
    }) << 0 << 49 << Graduations{{'x', 17, 49, "-5"}, {'x', 33, 49, "-4"}, {'x', 50, 49, "-3"},
                                 {'x', 67, 49, "-2"}, {'x', 83, 49, "-1"}, {'y', 0, 29, "+1"},
                                 {'y', 0, 9, "+2"},   {'y', 0, 69, "-1"},  {'y', 0, 89, "-2"}};
    QTest::newRow("Xmin 1, Xmax 6")
        << Action([](TTavoPlan& p) {
               p.SetRepere(TTavoPlan::RepereQcq);
               p.SetXmax(6);
               p.SetXmin(1);
               p.SetAxesGradu(TTavoPlan::GraduX);
           })
        << 0 << 49
        << Graduations{
               {'x', 20, 49, "+2"}, {'x', 40, 49, "+3"}, {'x', 60, 49, "+4"}, {'x', 80, 49, "+5"}};
    // 0 outside the y bounds: the x axis lies on the last row.
    QTest::newRow("Ymin 1, Ymax 6") << Action([](TTavoPlan& p) {
        p.SetRepere(TTavoPlan::RepereQcq);
        p.SetYmax(6);
        p.SetYmin(1);
    }) << 50 << 99 << Graduations{{'x', 70, 99, "+1"}, {'x', 90, 99, "+2"}, {'x', 30, 99, "-1"},
                                  {'x', 10, 99, "-2"}, {'y', 50, 79, "+2"}, {'y', 50, 59, "+3"},
                                  {'y', 50, 39, "+4"}, {'y', 50, 19, "+5"}};
    // Graduations only go on an axis that is drawn.
    QTest::newRow("AxeY avec GraduX") << Action([](TTavoPlan& p) {
        p.SetAxes(TTavoPlan::AxeY);
        p.SetAxesGradu(TTavoPlan::GraduX);
    }) << 50 << -1 << Graduations{};
    // A step lost in the crossing value leaves nothing to graduate: the
    // crossing value itself gets no tick, even then.
    QTest::newRow("pas perdu dans la valeur") << Action([](TTavoPlan& p) {
        p.SetRepere(TTavoPlan::RepereQcq);
        p.FixerBornes(1e20, 1e20 + 1e6, -2.5, 2.5);
        p.SetAxes(TTavoPlan::AxeX);
    }) << -1 << 49 << Graduations{};
    QTest::newRow("AxeX avec GraduXY")
        << Action([](TTavoPlan& p) { p.SetAxes(TTavoPlan::AxeX); }) << -1 << 49
        << Graduations{
               {'x', 70, 49, "+1"}, {'x', 90, 49, "+2"}, {'x', 30, 49, "-1"}, {'x', 10, 49, "-2"}};
}

void TestTavoPlanPeinture::graduations() {
    QFETCH(Action, reglage);
    QFETCH(int, colonneAxeY);
    QFETCH(int, rangeeAxeX);
    QFETCH(Graduations, attendues);
    auto p = Plan();
    p->SetGrilleStyle(TTavoPlan::GrilleRien);
    reglage(*p);
    // What the graduations add: the ink of the painting with them that the
    // same painting without them lacks.
    const TTavoPlan::TOptionGradu gradu = p->AxesGradu();
    p->SetAxesGradu(TTavoPlan::GraduRien);
    p->PeindreFond();
    const Points sans = Encre(p->BitmapFond(), clBlack);
    p->SetAxesGradu(gradu);
    p->PeindreFond();
    const Points avec = Encre(p->BitmapFond(), clBlack);
    QCOMPARE(Texte(avec - sans), Texte(GraduationsAttendues(*p, attendues) - sans));

    const Canvas& c = p->BitmapFond();
    for (int i = 0; i < 100; ++i) {
        if (colonneAxeY >= 0)
            QCOMPARE(c.Pixel(colonneAxeY, i), clBlack);
        if (rangeeAxeX >= 0)
            QCOMPARE(c.Pixel(i, rangeeAxeX), clBlack);
    }
}

void TestTavoPlanPeinture::lignesDeLaTrame_data() {
    QTest::addColumn<Action>("reglage");
    QTest::addColumn<QList<int>>("rangees");
    QTest::addColumn<QList<int>>("colonnes");
    QTest::newRow("contrôle par défaut")
        << Action([](TTavoPlan&) {}) << QList<int>{9, 29, 49, 69, 89}
        << QList<int>{10, 30, 50, 70, 90};
    // Crossing at x = 1, which is the lower bound: its line is drawn by the
    // upward walk only.
    QTest::newRow("0 hors des bornes en x") << Action([](TTavoPlan& p) {
        p.SetRepere(TTavoPlan::RepereQcq);
        p.SetXmax(6);
        p.SetXmin(1);
        p.SetYmax(4);
        p.SetYmin(-1);
    }) << QList<int>{19, 39, 59, 79} << QList<int>{0, 20, 40, 60, 80};
    QTest::newRow("repère quelconque étiré") << Action([](TTavoPlan& p) {
        p.SetRepere(TTavoPlan::RepereQcq);
        p.SetXmax(10);
        p.SetYmin(-1);
        p.SetYmax(1);
        p.SetPasGradu(0.5);
    }) << QList<int>{24, 49, 74} << QList<int>{4,  8,  12, 16, 20, 24, 28, 32, 36, 40, 44, 48,
                                               52, 56, 60, 64, 68, 72, 76, 80, 84, 88, 92, 96};
}

void TestTavoPlanPeinture::lignesDeLaTrame() {
    QFETCH(Action, reglage);
    QFETCH(QList<int>, rangees);
    QFETCH(QList<int>, colonnes);
    auto p = Plan();
    p->SetGrilleStyle(TTavoPlan::GrilleTrame);
    p->SetAxes(TTavoPlan::AxeRien);
    // The grid lines take the axes pen with the grid colour.
    p->CrayonAxes().SetColor(clRed);
    reglage(*p);
    p->PeindreFond();
    const Canvas& c = p->BitmapFond();
    Points attendu;
    for (int row : rangees)
        for (int x = 0; x < c.Width(); ++x)
            attendu.insert(QPoint(x, row));
    for (int col : colonnes)
        for (int y = 0; y < c.Height(); ++y)
            attendu.insert(QPoint(col, y));
    QCOMPARE(Texte(Encre(c, clGray)), Texte(attendu));
}

void TestTavoPlanPeinture::fleches_data() {
    QTest::addColumn<int>("fleche");
    QTest::newRow("1") << 1;
    QTest::newRow("3") << 3;
    QTest::newRow("5") << 5;
}

void TestTavoPlanPeinture::fleches() {
    QFETCH(int, fleche);
    auto p = Plan();
    p->SetGrilleStyle(TTavoPlan::GrilleRien);
    p->SetAxesGradu(TTavoPlan::GraduRien);
    p->SetFleche(int16_t(fleche));
    p->PeindreFond();
    const Canvas& c = p->BitmapFond();
    // Each stroke leaves its tip (100, 49) or (50, -1) backwards at 45
    // degrees towards a point F + 1 back and aside, which is not drawn.
    for (int i = 1; i <= fleche + 1; ++i) {
        const TColor attendu = i <= fleche ? clBlack : p->Color();
        QCOMPARE(c.Pixel(100 - i, 49 + i), attendu);
        QCOMPARE(c.Pixel(100 - i, 49 - i), attendu);
        QCOMPARE(c.Pixel(50 - i, -1 + i), attendu);
        QCOMPARE(c.Pixel(50 + i, -1 + i), attendu);
    }
    QCOMPARE(Encre(c, clBlack).size(), 100 + 99 + 4 * fleche);
}

void TestTavoPlanPeinture::imageDesEtiquettes_data() {
    QTest::addColumn<double>("pas");
    QTest::addColumn<QString>("image");
    QTest::newRow("1") << 1.0 << "+#.##;-#.##";
    QTest::newRow("2") << 2.0 << "+#.##;-#.##";
    QTest::newRow("0.5") << 0.5 << "+0.0;-0.0";
    QTest::newRow("0.25") << 0.25 << "+0.0;-0.0";
    QTest::newRow("0.2") << 0.2 << "+0.0;-0.0";
    QTest::newRow("0.1") << 0.1 << "+0.00;-0.00";
    QTest::newRow("0.05") << 0.05 << "+0.00;-0.00";
    QTest::newRow("0.02") << 0.02 << "+0.00;-0.00";
    QTest::newRow("0.01") << 0.01 << "+0.000;-0.000";
    QTest::newRow("0.001") << 0.001 << "+0.0000;-0.0000";
    // Cut to 255 characters; a step of 0 or NaN, which only an automatic
    // step can bring to painting, still gives a picture.
    const QString longue = QString("+0.") + QString(252, '0');
    QTest::newRow("plus petit double") << 5e-324 << longue;
    QTest::newRow("0") << 0.0 << longue;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << "+#.##;-#.##";
}

void TestTavoPlanPeinture::imageDesEtiquettes() {
    QFETCH(double, pas);
    QFETCH(QString, image);
    QCOMPARE(TavoPlan::ImageEtiquettes(pas), image);
}

void TestTavoPlanPeinture::pasNonPositifRemplace() {
    QWidget hote;
    auto* p = new TTavoPlan(&hote);
    hote.show();
    // A NaN passes the step setter's tests; painting replaces it with the
    // automatic step, without a setter and so without a repaint request.
    p->SetPasGradu(std::numeric_limits<double>::quiet_NaN());
    const int invalidations = p->InvalidateRequests();
    p->PeindreFond();
    QVERIFY(p->PasGradu() == p->PasGraduAuto());
    QCOMPARE(p->InvalidateRequests(), invalidations);
}

void TestTavoPlanPeinture::marchesQuiFinissent_data() {
    QTest::addColumn<double>("bas");
    QTest::addColumn<double>("haut");
    QTest::addColumn<double>("pas");
    QTest::addColumn<int>("grille");
    // Adding the step no longer changes the walking value.
    QTest::newRow("valeur figée, points")
        << 1e20 << 1e20 + 1e6 << 1.0 << int(TTavoPlan::GrillePoint);
    QTest::newRow("valeur figée, trame")
        << 1e20 << 1e20 + 1e6 << 1.0 << int(TTavoPlan::GrilleTrame);
    // The value changes but the walk would take some 10^13 steps.
    QTest::newRow("pas minuscule, points") << -1e6 << 1e6 << 1e-7 << int(TTavoPlan::GrillePoint);
    QTest::newRow("pas minuscule, trame") << -1e6 << 1e6 << 1e-7 << int(TTavoPlan::GrilleTrame);
}

void TestTavoPlanPeinture::marchesQuiFinissent() {
    QFETCH(double, bas);
    QFETCH(double, haut);
    QFETCH(double, pas);
    QFETCH(int, grille);
    auto p = Plan();
    p->SetRepere(TTavoPlan::RepereQcq);
    p->FixerBornes(bas, haut, bas, haut);
    p->SetPasGradu(pas);
    p->SetGrilleStyle(TTavoPlan::TOptionGrille(grille));
    p->PeindreFond();
    // It ended, and with the axes still drawn where they cross.
    int16_t col, row;
    p->PixelDeValeur(bas < 0 ? 0 : bas, bas < 0 ? 0 : bas, col, row);
    QCOMPARE(p->BitmapFond().Pixel(col, std::max<int>(row - 10, 0)), clBlack);
    QCOMPARE(p->PasGradu(), pas);
}

void TestTavoPlanPeinture::evenementsEtEtatDuCanevas() {
    auto p = Plan();
    p->SetColor(clSilver);
    QPalette pal = p->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
    p->setPalette(pal);
    p->Crayon().SetColor(clBlue);
    p->Crayon().SetWidth(2);
    p->CrayonAxes().SetColor(clMaroon);

    struct Vu {
        QString evenement;
        TTavoPlan* emetteur;
        TColor fond, brosse, police, crayon;
        int largeurCrayon;
        BrushStyle style;
        QFont face;
    };
    QList<Vu> vus;
    auto noter = [&](const char* evenement) {
        return [&vus, evenement](TTavoPlan* t) {
            Canvas& c = t->BitmapFond();
            vus.append({evenement, t, c.Pixel(50, 49), c.Brush().Color(), c.Font().Color(),
                        c.Pen().Color(), c.Pen().Width(), c.Brush().Style(), c.Font().Face()});
        };
    };
    p->SetOnPerpareRepere([&, prepare = noter("prepare")](TTavoPlan* t) {
        prepare(t);
        // What the preparation changes is what this painting uses.
        t->SetFleche(5);
    });
    p->SetOnPaint(noter("paint"));
    p->grab();
    p->grab();
    QCOMPARE(vus.size(), 4);
    QStringList ordre;
    for (const Vu& v : vus)
        ordre << v.evenement;
    QCOMPARE(ordre, (QStringList{"prepare", "paint", "prepare", "paint"}));
    for (const Vu& v : vus) {
        QCOMPARE(v.emetteur, p.get());
        QCOMPARE(v.face, p->font());
    }
    // Preparation: the background alone, solid brush in the background
    // colour, the control's font; the pen as the last painting left it
    // (the platform's default pen at the first one).
    const Vu& prepare1 = vus[0];
    QCOMPARE(prepare1.fond, clSilver);
    QCOMPARE(prepare1.brosse, clSilver);
    QCOMPARE(prepare1.style, BrushStyle::Solid);
    QCOMPARE(prepare1.police, clNavy);
    QCOMPARE(prepare1.crayon, clBlack);
    QCOMPARE(prepare1.largeurCrayon, 1);
    QCOMPARE(vus[2].crayon, clBlue);
    QCOMPARE(vus[2].largeurCrayon, 2);
    // The owner's painting: axes drawn, the font in its own colour (not the
    // axes pen's), the drawing pen, no fill.
    const Vu& paint = vus[1];
    QCOMPARE(paint.fond, clMaroon);
    QCOMPARE(paint.police, clNavy);
    QCOMPARE(paint.crayon, clBlue);
    QCOMPARE(paint.largeurCrayon, 2);
    QCOMPARE(paint.style, BrushStyle::Clear);
    // Fleche 5, set during the preparation, made the ticks 9 pixels long.
    QCOMPARE(p->BitmapFond().Pixel(70, 45), clMaroon);
    QCOMPARE(p->BitmapFond().Pixel(70, 44), clSilver);
}

void TestTavoPlanPeinture::fondCopieALEcran_data() {
    QTest::addColumn<bool>("avecOnPaint");
    QTest::newRow("sans gestionnaire OnPaint") << false;
    QTest::newRow("avec gestionnaire OnPaint") << true;
}

void TestTavoPlanPeinture::fondCopieALEcran() {
    QFETCH(bool, avecOnPaint);
    auto p = Plan();
    if (avecOnPaint)
        p->SetOnPaint([](TTavoPlan* t) { t->MarquerPoint(1, 1, "A"); });
    const QImage ecran = p->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(ecran, p->BitmapFond().Image());
    QCOMPARE(ecran.size(), QSize(100, 100));
}

void TestTavoPlanPeinture::croix_data() {
    QTest::addColumn<int>("fleche");
    QTest::addColumn<QString>("pixels");
    // 2F - 1 pixels each way, centred on the point (50, 49).
    QTest::newRow("3") << 3 << "48,49 49,49 50,49 51,49 52,49 50,47 50,48 50,50 50,51";
    QTest::newRow("1") << 1 << "50,49";
    // Not validated: the lines go where the same arithmetic puts them.
    QTest::newRow("0") << 0 << "51,49 50,50";
    QTest::newRow("-1") << -1 << "52,49 51,49 50,49 50,51 50,50";
}

void TestTavoPlanPeinture::croix() {
    QFETCH(int, fleche);
    QFETCH(QString, pixels);
    auto p = Plan();
    p->SetGrilleStyle(TTavoPlan::GrilleRien);
    p->SetAxes(TTavoPlan::AxeRien);
    p->SetFleche(int16_t(fleche));
    p->Crayon().SetColor(clRed);
    p->PeindreFond();
    p->MarquerPoint(0, 0, "");
    QCOMPARE(Texte(Encre(p->BitmapFond(), clRed)), Texte(Parse(pixels)));
    QCOMPARE(Encre(p->BitmapFond(), p->Color()).size(), 100 * 100 - Parse(pixels).size());
}

void TestTavoPlanPeinture::placementDesEtiquettes_data() {
    QTest::addColumn<bool>("auto_");
    QTest::addColumn<bool>("centree");
    QTest::addColumn<QPointF>("point");
    // The expected corner: X from col, Y from row, by side.
    QTest::addColumn<QString>("cote");
    QTest::addColumn<QString>("hauteur");
    QTest::addColumn<QPoint>("pixel");
    const QPoint origine(50, 49);
    // The middle column and row count as the left and upper halves.
    QTest::newRow("auto au centre") << true << false << QPointF(0, 0) << "gauche"
                                    << "dessus" << origine;
    QTest::newRow("auto en bas à droite") << true << false << QPointF(1, -1) << "droite"
                                          << "dessous" << QPoint(70, 69);
    QTest::newRow("auto en haut à droite") << true << false << QPointF(1, 1) << "droite"
                                           << "dessus" << QPoint(70, 29);
    QTest::newRow("auto en bas à gauche") << true << false << QPointF(-1, -1) << "gauche"
                                          << "dessous" << QPoint(30, 69);
    QTest::newRow("centrée au centre") << true << true << QPointF(0, 0) << "centre"
                                       << "dessus" << origine;
    QTest::newRow("centrée en bas") << true << true << QPointF(0, -1) << "centre"
                                    << "dessous" << QPoint(50, 69);
    // The middle row itself (row 50 of 100, y = -0.05) counts as the upper
    // half; the row under it as the lower one.
    QTest::newRow("auto sur la rangée du milieu") << true << false << QPointF(0.5, -0.05)
                                                  << "droite" << "dessus" << QPoint(60, 50);
    QTest::newRow("centrée sur la rangée du milieu") << true << true << QPointF(0, -0.05)
                                                     << "centre" << "dessus" << QPoint(50, 50);
    QTest::newRow("auto sous la rangée du milieu") << true << false << QPointF(0.5, -0.1)
                                                   << "droite" << "dessous" << QPoint(60, 51);
    QTest::newRow("manuelle") << false << false << QPointF(1, -1) << "gauche"
                              << "dessus" << QPoint(70, 69);
    QTest::newRow("manuelle centrée") << false << true << QPointF(1, -1) << "gauche"
                                      << "dessus" << QPoint(70, 69);
}

void TestTavoPlanPeinture::placementDesEtiquettes() {
    QFETCH(bool, auto_);
    QFETCH(bool, centree);
    QFETCH(QPointF, point);
    QFETCH(QString, cote);
    QFETCH(QString, hauteur);
    QFETCH(QPoint, pixel);
    for (const bool avecCroix : {false, true}) {
        auto p = Plan();
        p->SetGrilleStyle(TTavoPlan::GrilleRien);
        p->SetAxes(TTavoPlan::AxeRien);
        p->SetPosPointAuto(auto_);
        p->EtiquetteCentree = centree;
        p->Crayon().SetColor(clRed);
        p->PeindreFond();
        const QString texte = "A";
        const int w = p->BitmapFond().TextWidth(texte);
        const int h = p->BitmapFond().TextHeight(texte);
        const int F = p->Fleche();
        const int X = cote == "gauche"   ? pixel.x() - F - w
                      : cote == "droite" ? pixel.x() + F
                                         : pixel.x() - w / 2;
        const int Y = hauteur == "dessus" ? pixel.y() - F - h : pixel.y() + F;
        Points attendu = EncreDesTextes(*p, {{QPoint(X, Y), texte}});
        if (avecCroix) {
            p->MarquerPoint(point.x(), point.y(), texte);
            for (int i = -F + 1; i <= F - 1; ++i)
                attendu << pixel + QPoint(i, 0) << pixel + QPoint(0, i);
        } else {
            p->EcrireEtiquette(point.x(), point.y(), texte);
        }
        QCOMPARE(Texte(Encre(p->BitmapFond(), clRed)), Texte(attendu));
    }
}

void TestTavoPlanPeinture::effetsDeMarquerPoint() {
    auto p = Plan();
    p->Crayon().SetColor(clRed);
    p->Crayon().SetMode(PenMode::Xor);
    p->PeindreFond();
    Canvas& c = p->BitmapFond();
    const QImage avant = c.Image().copy();
    c.Pen().Assign(Pen());
    // An empty label writes nothing, but the pen still takes the drawing
    // pen's attributes; the drawing position does not move.
    c.MoveTo(3, 4);
    p->EcrireEtiquette(1, 1, "");
    QCOMPARE(c.Image(), avant);
    QVERIFY(c.Pen().SameAttributes(p->Crayon()));
    QCOMPARE(c.PenPos(), QPoint(3, 4));
    // A label leaves the font in the drawing pen's colour.
    p->Crayon().SetMode(PenMode::Copy);
    p->MarquerPoint(1, 1, "B");
    QCOMPARE(c.Font().Color(), clRed);
    QVERIFY(c.Pen().SameAttributes(p->Crayon()));
    // 255 characters at most, as every text: the label placed left of the
    // point ends with the last character kept.
    p->PeindreFond();
    p->SetPosPointAuto(false);
    const QString garde = QString(254, 'i') + "W";
    p->EcrireEtiquette(2.5, -2.5, garde + QString(45, 'i'));
    const Points attendu = EncreDesTextes(
        *p, {{QPoint(100 - 3 - c.TextWidth(garde), 99 - 3 - c.TextHeight(garde)), garde}});
    QCOMPARE(Texte(Encre(c, clRed)), Texte(attendu));
}

void TestTavoPlanPeinture::droiteDeLExercice() {
    // The exercise's number line shown in a window, as a pupil sees it.
    QWidget fenetre;
    fenetre.resize(440, 55);
    auto* p = new TTavoPlan(&fenetre);
    p->setFont(PoliceDeTest());
    p->setGeometry(1, 1, 438, 53);
    p->CrayonAxes().SetColor(clMaroon);
    p->Crayon().SetColor(clBlue);
    p->SetAxes(TTavoPlan::AxeX);
    p->SetAxesGradu(TTavoPlan::GraduRien);
    p->SetGrilleStyle(TTavoPlan::GrilleTrame);
    p->SetFleche(5);
    p->SetColor(clSilver);
    p->SetOnPaint([](TTavoPlan* t) {
        t->Crayon().SetColor(clWhite);
        t->EtiquetteCentree = true;
        t->EcrireEtiquette(-3, 0, "0");
        t->EcrireEtiquette(2, 0, "1");
        t->MarquerPoint(-3, 0, "");
        t->MarquerPoint(2, 0, "");
        t->EtiquetteCentree = false;
        t->Crayon().SetColor(clBlue);
        t->MarquerPoint(4.25, 0, "A");
    });
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    const QImage ecran = fenetre.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ecran.save(QDir::current().filePath("droite_de_l_exercice.png"));
    QCOMPARE(ecran.copy(1, 1, 438, 53), p->BitmapFond().Image());
    const Canvas& c = p->BitmapFond();
    // The axis on row 25, grid lines every 20 pixels from column 219.
    QCOMPARE(c.Pixel(0, 25), clMaroon);
    QCOMPARE(c.Pixel(219 + 20, 0), clGray);
    QCOMPARE(c.Pixel(219 - 20 * 10, 52), clGray);
    QCOMPARE(c.Pixel(5, 10), clSilver);
    // The marks: white crosses at -3 and 2, the blue one at 4.25.
    QCOMPARE(c.Pixel(219 - 60, 25 + 4), clWhite);
    QCOMPARE(c.Pixel(219 + 40 + 4, 25), clWhite);
    QCOMPARE(c.Pixel(219 + 85, 25 - 4), clBlue);
    QVERIFY(Encre(c, clBlue).size() > 9 + 8); // the cross and its label
}

QTEST_MAIN(TestTavoPlanPeinture)
#include "tst_tavoplan_peinture.moc"
