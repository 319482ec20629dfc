// The number-plane control's model: defaults, setters, refusals, loading
// order, size changes and repaint requests.

#include "plane/tavoplan.h"
#include "platform/errors.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <limits>
#include <memory>

using namespace platform;

namespace {

using Action = std::function<void(TTavoPlan&)>;
// One stored property as a description gives it: its name and its value.
using Proprietes = QList<QPair<QByteArray, QVariant>>;

// A shown window holding the control, as a form holds it: the control has
// its window, so its repaint requests count.
struct Fenetre {
    // The order of these two members matters: plan is constructed with the address of hote, so
    // hote has to exist first. As its parent, hote also deletes the control, which is why nothing
    // here does.
    QWidget hote;
    TTavoPlan* plan;
    explicit Fenetre(int w = 100, int h = 100) : plan(new TTavoPlan(&hote)) {
        hote.resize(640, 480);
        plan->setGeometry(0, 0, w, h);
        hote.show();
    }
};

// The six values that define the frame, in the order used by the expected lists: x bounds, y
// bounds, then the x and y scales. Comparing them together also catches a setter that disturbs the
// other axis.
QList<double> Cadre(const TTavoPlan& p) {
    return {p.Xmin(), p.Xmax(), p.Ymin(), p.Ymax(), p.PixelsPourX(), p.PixelsPourY()};
}

// Applies the properties one after the other, so the order of the list is part of the test.
// setProperty reports whether the property exists and takes the type, not whether the setter kept
// the value: a refused bound still passes here and shows only in the recorded boxes and in the
// frame. A failed check leaves this helper, not the calling test.
void Appliquer(TTavoPlan& plan, const Proprietes& proprietes) {
    for (const auto& [nom, valeur] : proprietes)
        QVERIFY2(plan.setProperty(nom.constData(), valeur), nom.constData());
}

// Keeps the enumeration's own type inside the variant, where a bare number would arrive as an int
// and go through a conversion.
QVariant V(TTavoPlan::TOptionRepere r) {
    return QVariant::fromValue(r);
}

} // namespace

// Test columns store and fetch their values by metatype. The macro specialises a Qt template, so
// it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Proprietes)

class TestTavoPlan : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs these slots in declaration order and, before a test, calls the slot of the same
    // name ending in _data to fill its rows. Renaming one of a pair without the other cuts the
    // test off from its data.
    void valeursApresConstruction();
    void proprietesDansLOrdrePublie();
    void refusDesBornes_data();
    void refusDesBornes();
    void laVraieBoiteDeRefus();
    void chargementDansLOrdre_data();
    void chargementDansLOrdre();
    void echelles_data();
    void echelles();
    void pasGradu_data();
    void pasGradu();
    void demandesDeDessin_data();
    void demandesDeDessin();
    void sansFenetreRienNestDemande();
    void crayonsCopiesEtPossedes();
    void changementDeTaille_data();
    void changementDeTaille();
    void souris_data();
    void souris();
    void erreurDansUnGestionnaire_data();
    void erreurDansUnGestionnaire();
};

void TestTavoPlan::valeursApresConstruction() {
    TTavoPlan p;
    QCOMPARE(p.Width(), int16_t(100));
    QCOMPARE(p.Height(), int16_t(100));
    // The default centred frame follows from size and scale: 100 pixels at 20 per unit make 5
    // units, hence 2.5 on each side of the origin.
    QCOMPARE(Cadre(p), (QList<double>{-2.5, 2.5, -2.5, 2.5, 20, 20}));
    QCOMPARE(p.PasGradu(), 1.0);
    QCOMPARE(p.Fleche(), int16_t(3));
    QCOMPARE(p.Repere(), TTavoPlan::RepereOrthoCentre);
    QCOMPARE(p.GrilleCouleur(), RGBColor(128, 128, 128));
    QCOMPARE(p.GrilleStyle(), TTavoPlan::GrillePoint);
    QCOMPARE(p.Axes(), TTavoPlan::AxeXY);
    QCOMPARE(p.AxesGradu(), TTavoPlan::GraduXY);
    QVERIFY(p.PosPointAuto());
    QVERIFY(!p.OpCoord());
    QVERIFY(!p.EtiquetteCentree);
    QVERIFY(!p.AjustementEnCours());
    QCOMPARE(p.RapportEchelles(), 1.0);
    for (const Pen* pen : {&p.Crayon(), &p.CrayonAxes()}) {
        QCOMPARE(pen->Color(), clBlack);
        QCOMPARE(pen->Width(), 1);
        QCOMPARE(pen->Style(), PenStyle::Solid);
    }
    QCOMPARE(p.BitmapFond().Width(), int16_t(100));
    QCOMPARE(p.BitmapFond().Height(), int16_t(100));
    const TZone z = p.ZoneFond();
    // Right and Bottom are exclusive: for a picture 100 pixels wide the last column is 99 and
    // Right is 100.
    QCOMPARE((QList<int>{z.Left, z.Top, z.Right, z.Bottom}), (QList<int>{0, 0, 100, 100}));
    QVERIFY(!p.OnPaint());
    QVERIFY(!p.OnPerpareRepere());
    // The stored values are the ordinal values, one byte each.
    QCOMPARE(sizeof(TTavoPlan::TOptionAxes), size_t(1));
    // The combined value is the union of the two single ones, 1 | 2 = 3. Descriptions may give
    // plain numbers, as a row of chargementDansLOrdre_data does with 0 for RepereQcq, so
    // reordering the enumerators would change what such a description means.
    QCOMPARE((QList<int>{TTavoPlan::AxeRien, TTavoPlan::AxeX, TTavoPlan::AxeY, TTavoPlan::AxeXY}),
             (QList<int>{0, 1, 2, 3}));
    QCOMPARE((QList<int>{TTavoPlan::GrilleRien, TTavoPlan::GrillePoint, TTavoPlan::GrilleTrame,
                         TTavoPlan::RepereQcq, TTavoPlan::RepereOrtho, TTavoPlan::RepereOrthoCentre,
                         TTavoPlan::GraduXY}),
             (QList<int>{0, 1, 2, 0, 1, 2, 3}));
}

void TestTavoPlan::proprietesDansLOrdrePublie() {
    // Descriptions are applied in this order; generic loaders read it here.
    const QMetaObject& mo = TTavoPlan::staticMetaObject;
    QStringList noms;
    // Starting at propertyOffset leaves out the properties inherited from the base classes.
    for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i)
        noms << mo.property(i).name();
    // The order has consequences: Repere comes before the bounds because the kind of frame decides
    // whether a bound is kept or recomputed, and Xmin comes before Xmax, so a new Xmin is checked
    // against the old Xmax.
    QCOMPARE(noms, (QStringList{"GrilleCouleur", "CrayonColor", "CrayonAxesColor", "Axes",
                                "AxesGradu", "GrilleStyle", "Repere", "OpCoord", "Xmin", "Xmax",
                                "Ymin", "Ymax", "PasGradu", "PixelsPourX", "PixelsPourY", "Fleche",
                                "PosPointAuto", "Color"}));
}

// All rows start from the default bounds of -2.5 and 2.5. A minimum must be strictly below its
// maximum, so equality is refused just like a value beyond it.
void TestTavoPlan::refusDesBornes_data() {
    QTest::addColumn<QByteArray>("borne");
    QTest::addColumn<double>("valeur");
    QTest::addColumn<QString>("message");
    const QString xmin = "La valeur de Xmin doit être inférieure à celle de Xmax";
    const QString xmax = "La valeur de Xmax doit être supérieure à celle de Xmin";
    const QString ymin = "La valeur de Ymin doit être inférieure à celle de Ymax";
    const QString ymax = "La valeur de Ymax doit être supérieure à celle de Ymin";
    QTest::newRow("Xmin égal à Xmax") << QByteArray("Xmin") << 2.5 << xmin;
    QTest::newRow("Xmin au-delà") << QByteArray("Xmin") << 3.0 << xmin;
    QTest::newRow("Xmax égal à Xmin") << QByteArray("Xmax") << -2.5 << xmax;
    QTest::newRow("Ymin au-delà") << QByteArray("Ymin") << 2.6 << ymin;
    QTest::newRow("Ymax égal à Ymin") << QByteArray("Ymax") << -2.5 << ymax;
    QTest::newRow("Ymax en dessous") << QByteArray("Ymax") << -7.0 << ymax;
    // NaN is on no side of anything.
    QTest::newRow("Xmin NaN") << QByteArray("Xmin") << std::numeric_limits<double>::quiet_NaN()
                              << xmin;
}

void TestTavoPlan::refusDesBornes() {
    QFETCH(QByteArray, borne);
    QFETCH(double, valeur);
    QFETCH(QString, message);
    Fenetre f;
    TTavoPlan& p = *f.plan;
    // The free frame is needed for the check on the bounds to mean anything. The centred one
    // rebuilds itself to -2.5 and 2.5 after any accepted bound, so a value wrongly let through
    // would leave no trace in Cadre.
    p.SetRepere(TTavoPlan::RepereQcq);
    const QList<double> avant = Cadre(p);
    const int invalidations = p.InvalidateRequests();
    // The recorder has to exist before the setter runs: it notes the box instead of showing a
    // modal one that would wait for a click.
    BoxRecorder boites;
    p.setProperty(borne.constData(), valeur);
    QCOMPARE(boites.Count(), 1);
    const BoxRequest& b = boites.Last();
    QCOMPARE(b.kind, BoxKind::SystemBox);
    QCOMPARE(b.text, message);
    QCOMPARE(b.caption, QString("TavoPlan"));
    QCOMPARE(b.icon, BoxIcon::Information);
    QCOMPARE(b.buttons, BoxButtons::Ok);
    // The box has no owner, even though the control sits in a window here.
    QCOMPARE(b.owner, nullptr);
    QCOMPARE(Cadre(p), avant);
    // A refusal ends before the repaint request, since nothing to be drawn has changed.
    QCOMPARE(p.InvalidateRequests(), invalidations);
}

void TestTavoPlan::laVraieBoiteDeRefus() {
    TTavoPlan p;
    // The starting values differ from the expected ones, so the checks below fail if the timer's
    // function never reaches the box.
    QString titre, texte;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    int boutons = 0;
    bool sansProprietaire = false;
    // SetYmax does not return until the box is closed, so the function that closes it has to be
    // scheduled beforehand; it then runs inside the box's own event loop. Capturing the locals by
    // reference works because they are still alive during that call.
    QTimer::singleShot(50, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        titre = box->windowTitle();
        texte = box->text();
        icone = box->icon();
        boutons = int(box->buttons().size());
        sansProprietaire = box->parentWidget() == nullptr;
        // The click comes last because it closes the box and lets SetYmax return; everything to be
        // read from the box has been read by then.
        box->buttons().first()->click();
    });
    p.SetYmax(-2.5);
    QCOMPARE(titre, QString("TavoPlan"));
    QCOMPARE(texte, QString("La valeur de Ymax doit être supérieure à celle de Ymin"));
    QCOMPARE(icone, QMessageBox::Information);
    QCOMPARE(boutons, 1);
    QVERIFY(sansProprietaire);
    QCOMPARE(p.Ymax(), 2.5);
}

// The expected scales follow from the bounds that survive. In the first row Xmin 5 is refused
// against 2.5, then Xmax 10 is accepted, so the range is 12.5 units and the scale 100 / 12.5 = 8.
void TestTavoPlan::chargementDansLOrdre_data() {
    QTest::addColumn<Proprietes>("proprietes");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QList<double>>("cadre");
    const QString xmin = "La valeur de Xmin doit être inférieure à celle de Xmax";
    // Each bound meets its partner as it stands when the bound is applied.
    QTest::newRow("Xmin au-delà du Xmax par défaut refusé")
        << Proprietes{{"Repere", V(TTavoPlan::RepereQcq)}, {"Xmin", 5.0}, {"Xmax", 10.0}}
        << QStringList{xmin} << QList<double>{-2.5, 10, -2.5, 2.5, 100 / 12.5, 20};
    // The same two values in the other order: 10 is above -2.5, then 5 is below 10, and 100 pixels
    // over 5 units give 20 per unit.
    QTest::newRow("Xmax puis Xmin accepté")
        << Proprietes{{"Repere", V(TTavoPlan::RepereQcq)}, {"Xmax", 10.0}, {"Xmin", 5.0}}
        << QStringList{} << QList<double>{5, 10, -2.5, 2.5, 20, 20};
    // Each bound is valid against its partner at the moment it is applied, so no box appears on
    // the way; 100 pixels over 10 units give 10 on both axes.
    QTest::newRow("quelconque: échelles depuis les bornes")
        << Proprietes{{"Repere", V(TTavoPlan::RepereQcq)},
                      {"Xmin", -5.0},
                      {"Xmax", 5.0},
                      {"Ymin", 0.0},
                      {"Ymax", 10.0}}
        << QStringList{} << QList<double>{-5, 5, 0, 10, 10, 10};
    // The centred frame is rebuilt around the origin at once.
    QTest::newRow("centré: Xmin remplacé") << Proprietes{{"Xmin", -7.0}} << QStringList{}
                                           << QList<double>{-2.5, 2.5, -2.5, 2.5, 20, 20};
    // The orthonormal frame keeps Xmin and recomputes Xmax.
    QTest::newRow("ortho: Xmin gardé, Xmax remplacé")
        << Proprietes{{"Repere", V(TTavoPlan::RepereOrtho)}, {"Xmin", 0.0}, {"Xmax", 20.0}}
        << QStringList{} << QList<double>{0, 5, -2.5, 2.5, 20, 20};
    // Plain integers stand for the enumeration, the bounds and the arrow size, so this row covers
    // the conversions setProperty makes. The step and the arrow size leave the frame alone.
    QTest::newRow("types des propriétés de formulaire")
        << Proprietes{{"Repere", 0}, {"Xmax", 10}, {"Xmin", 5}, {"PasGradu", 0.5}, {"Fleche", 5}}
        << QStringList{} << QList<double>{5, 10, -2.5, 2.5, 20, 20};
}

void TestTavoPlan::chargementDansLOrdre() {
    QFETCH(Proprietes, proprietes);
    QFETCH(QStringList, messages);
    QFETCH(QList<double>, cadre);
    TTavoPlan p;
    BoxRecorder boites;
    Appliquer(p, proprietes);
    // Collecting the texts in order checks the number of refusals, their wording and their
    // sequence in one comparison.
    QStringList vus;
    for (const BoxRequest& b : boites.Boxes())
        vus << b.text;
    QCOMPARE(vus, messages);
    QCOMPARE(Cadre(p), cadre);
}

void TestTavoPlan::echelles_data() {
    QTest::addColumn<int>("repere");
    QTest::addColumn<int>("largeur");
    QTest::addColumn<Proprietes>("proprietes");
    QTest::addColumn<int>("messages");
    QTest::addColumn<QList<double>>("cadre");
    // The free frame moves one edge, through the bound setter.
    QTest::newRow("quelconque PixelsPourX")
        << int(TTavoPlan::RepereQcq) << 200 << Proprietes{{"Xmin", 0.0}, {"PixelsPourX", 40.0}} << 0
        << QList<double>{0, 5, -2.5, 2.5, 40, 20};
    // Ymin stays and Ymax moves: -2.5 + 100 / 25 = 1.5. The x axis is untouched.
    QTest::newRow("quelconque PixelsPourY")
        << int(TTavoPlan::RepereQcq) << 100 << Proprietes{{"PixelsPourY", 25.0}} << 0
        << QList<double>{-2.5, 2.5, -2.5, 1.5, 20, 25};
    // No width: the new edge equals Xmin and is refused, the scale stays.
    QTest::newRow("quelconque largeur nulle")
        << int(TTavoPlan::RepereQcq) << 0 << Proprietes{{"PixelsPourX", 10.0}} << 1
        << QList<double>{-2.5, 2.5, -2.5, 2.5, 10, 20};
    // One scale now serves both axes while the lower bounds stay: Xmax = 0 + 200 / 40 = 5 and Ymax
    // = -2.5 + 100 / 40 = 0.
    QTest::newRow("ortho PixelsPourX")
        << int(TTavoPlan::RepereOrtho) << 200 << Proprietes{{"Xmin", 0.0}, {"PixelsPourX", 40.0}}
        << 0 << QList<double>{0, 5, -2.5, 0, 40, 40};
    // The orthonormal kinds rebuild the frame from the x scale.
    QTest::newRow("centré PixelsPourY remplacé")
        << int(TTavoPlan::RepereOrthoCentre) << 100 << Proprietes{{"PixelsPourY", 35.0}} << 0
        << QList<double>{-2.5, 2.5, -2.5, 2.5, 20, 20};
    // 100 pixels at 40 per unit make 2.5 units, split into 1.25 on each side, and the y scale
    // follows the x scale.
    QTest::newRow("centré PixelsPourX")
        << int(TTavoPlan::RepereOrthoCentre) << 100 << Proprietes{{"PixelsPourX", 40.0}} << 0
        << QList<double>{-1.25, 1.25, -1.25, 1.25, 40, 40};
    // A scale that is not positive is dropped without a message, unlike a refused bound.
    QTest::newRow("échelles nulle et négative ignorées")
        << int(TTavoPlan::RepereQcq) << 100
        << Proprietes{{"PixelsPourX", 0.0}, {"PixelsPourY", -3.0}} << 0
        << QList<double>{-2.5, 2.5, -2.5, 2.5, 20, 20};
}

void TestTavoPlan::echelles() {
    QFETCH(int, repere);
    QFETCH(int, largeur);
    QFETCH(Proprietes, proprietes);
    QFETCH(int, messages);
    QFETCH(QList<double>, cadre);
    TTavoPlan p;
    // The width is set before the scales because a scale setter derives the far edge from the
    // current size.
    p.resize(largeur, 100);
    p.SetRepere(TTavoPlan::TOptionRepere(repere));
    BoxRecorder boites;
    Appliquer(p, proprietes);
    QCOMPARE(boites.Count(), messages);
    if (messages)
        QCOMPARE(boites.Last().text,
                 QString("La valeur de Xmax doit être supérieure à celle de Xmin"));
    QCOMPARE(Cadre(p), cadre);
    // The flag must be down again once the setters return, including in the zero-width row, where
    // the new edge was refused midway.
    QVERIFY(!p.AjustementEnCours());
}

void TestTavoPlan::pasGradu_data() {
    QTest::addColumn<double>("valeur");
    QTest::addColumn<double>("pas");
    QTest::addColumn<int>("invalidations");
    // Storing a different step costs one repaint request; an equal or negative one costs none.
    QTest::newRow("positif") << 0.5 << 0.5 << 1;
    QTest::newRow("égal") << 1.0 << 1.0 << 0;
    QTest::newRow("négatif ignoré") << -1.0 << 1.0 << 0;
    // Zero stores the automatic step through the same setter, which
    // invalidates, and the outer call invalidates once more.
    QTest::newRow("zéro: pas automatique") << 0.0 << 0.9999999999999998 << 2;
}

void TestTavoPlan::pasGradu() {
    QFETCH(double, valeur);
    QFETCH(double, pas);
    QFETCH(int, invalidations);
    Fenetre f;
    const int avant = f.plan->InvalidateRequests();
    f.plan->SetPasGradu(valeur);
    // Compared with == because QCOMPARE is tolerant on doubles: the old step 1.0 would pass for
    // the expected 0.9999999999999998.
    QVERIFY(f.plan->PasGradu() == pas);
    QCOMPARE(f.plan->InvalidateRequests() - avant, invalidations);
}

// Two separate counters are watched, Invalidate requests and Rafraichir requests, and no row
// raises both. Every row acts on a new control with default values, which is why the rows named as
// equal pass the defaults again.
void TestTavoPlan::demandesDeDessin_data() {
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("invalidations");
    QTest::addColumn<int>("rafraichissements");
    // The Action parameter turns each lambda into the exact type of the column; streamed directly,
    // a lambda would not match it.
    auto row = [](const char* nom, Action a, int inv, int raf) {
        QTest::newRow(nom) << a << inv << raf;
    };
    row(
        "GrilleCouleur", [](TTavoPlan& p) { p.SetGrilleCouleur(clRed); }, 1, 0);
    row(
        "GrilleCouleur égale", [](TTavoPlan& p) { p.SetGrilleCouleur(clGray); }, 0, 0);
    row(
        "Axes", [](TTavoPlan& p) { p.SetAxes(TTavoPlan::AxeX); }, 1, 0);
    row(
        "Axes égal", [](TTavoPlan& p) { p.SetAxes(TTavoPlan::AxeXY); }, 0, 0);
    row(
        "AxesGradu", [](TTavoPlan& p) { p.SetAxesGradu(TTavoPlan::GraduRien); }, 1, 0);
    row(
        "GrilleStyle", [](TTavoPlan& p) { p.SetGrilleStyle(TTavoPlan::GrilleTrame); }, 1, 0);
    // The arrow size is not checked for sign: any different value is stored and asks for a
    // repaint.
    row(
        "Fleche négative acceptée", [](TTavoPlan& p) { p.SetFleche(-2); }, 1, 0);
    row(
        "Fleche égale", [](TTavoPlan& p) { p.SetFleche(3); }, 0, 0);
    row(
        "Repere", [](TTavoPlan& p) { p.SetRepere(TTavoPlan::RepereQcq); }, 1, 0);
    row(
        "Repere égal", [](TTavoPlan& p) { p.SetRepere(TTavoPlan::RepereOrthoCentre); }, 0, 0);
    // The request counts although the centred frame ends where it started, since -7 is accepted
    // first and then replaced by -2.5.
    row(
        "borne acceptée", [](TTavoPlan& p) { p.SetXmin(-7); }, 1, 0);
    row(
        "borne égale", [](TTavoPlan& p) { p.SetXmin(-2.5); }, 0, 0);
    // The bound moved by a scale setter does not repaint on its own.
    row(
        "échelle en repère quelconque",
        [](TTavoPlan& p) {
            // One request comes from the new kind and one from the scale. The scale also moves
            // Xmax to -2.5 + 100 / 40 = 0, which adds none.
            p.SetRepere(TTavoPlan::RepereQcq);
            p.SetPixelsPourX(40);
        },
        2, 0);
    row(
        "échelle nulle", [](TTavoPlan& p) { p.SetPixelsPourY(0); }, 0, 0);
    // The control notices changes made directly on its axes pen, without going through
    // SetCrayonAxes.
    row(
        "couleur du crayon des axes", [](TTavoPlan& p) { p.CrayonAxes().SetColor(clMaroon); }, 1,
        0);
    row(
        "crayon des axes copié",
        [](TTavoPlan& p) {
            Pen pen;
            pen.SetWidth(2);
            p.SetCrayonAxes(pen);
        },
        1, 0);
    // A new Pen has the same attributes as the default axes pen, so the copy changes nothing.
    row(
        "crayon des axes identique", [](TTavoPlan& p) { p.SetCrayonAxes(Pen()); }, 0, 0);
    // The drawing pen asks for nothing. OnPaint handlers may change it while they draw, and a
    // request at that point would call for another painting from within the current one.
    row(
        "couleur du crayon", [](TTavoPlan& p) { p.Crayon().SetColor(clBlue); }, 0, 0);
    row(
        "crayon copié",
        [](TTavoPlan& p) {
            Pen pen;
            pen.SetColor(clBlue);
            p.SetCrayon(pen);
        },
        0, 0);
    // None of these three settings asks for a repaint; EtiquetteCentree is a plain member, so
    // writing it cannot notify anyone.
    row(
        "champs simples",
        [](TTavoPlan& p) {
            p.SetOpCoord(true);
            p.SetPosPointAuto(false);
            p.EtiquetteCentree = true;
        },
        0, 0);
    row(
        "Rafraichir", [](TTavoPlan& p) { p.Rafraichir(); }, 0, 1);
}

void TestTavoPlan::demandesDeDessin() {
    QFETCH(Action, action);
    QFETCH(int, invalidations);
    QFETCH(int, rafraichissements);
    Fenetre f;
    TTavoPlan& p = *f.plan;
    // The counts are read after the window is shown, because showing it may already have made
    // requests; only the differences count.
    const int inv = p.InvalidateRequests();
    const int raf = p.RafraichirRequests();
    action(p);
    QCOMPARE(p.InvalidateRequests() - inv, invalidations);
    QCOMPARE(p.RafraichirRequests() - raf, rafraichissements);
}

// Without a window the setters still store their values, but requests are not counted, and asking
// for a repaint must not create the native window as a side effect.
void TestTavoPlan::sansFenetreRienNestDemande() {
    TTavoPlan p;
    p.SetAxes(TTavoPlan::AxeX);
    p.SetXmin(-7);
    p.CrayonAxes().SetColor(clRed);
    p.Rafraichir();
    QCOMPARE(p.Axes(), TTavoPlan::AxeX);
    QCOMPARE(p.InvalidateRequests(), 0);
    QCOMPARE(p.RafraichirRequests(), 0);
    QVERIFY(!p.testAttribute(Qt::WA_WState_Created));
}

void TestTavoPlan::crayonsCopiesEtPossedes() {
    TTavoPlan p;
    auto pen = std::make_unique<Pen>();
    pen->SetColor(clMaroon);
    pen->SetWidth(3);
    pen->SetStyle(PenStyle::Dot);
    // All four attributes now differ from those of a new pen, so a copy that forgot one would be
    // noticed.
    pen->SetMode(PenMode::Xor);
    p.SetCrayonAxes(*pen);
    p.SetCrayon(*pen);
    pen.reset(); // the caller's pen goes; the control keeps its own
    for (const Pen* owned : {&p.Crayon(), &p.CrayonAxes()}) {
        QCOMPARE(owned->Color(), clMaroon);
        QCOMPARE(owned->Width(), 3);
        QCOMPARE(owned->Style(), PenStyle::Dot);
        QCOMPARE(owned->Mode(), PenMode::Xor);
    }
    // Both pens were assigned from the same source and must still be two objects, or colouring one
    // would colour the other.
    QVERIFY(&p.Crayon() != &p.CrayonAxes());
    // Descriptions set the pens' colours directly on the owned pens.
    QVERIFY(p.setProperty("CrayonColor", QColor(0, 0, 255)));
    QVERIFY(p.setProperty("CrayonAxesColor", QColor(128, 0, 0)));
    QCOMPARE(p.Crayon().Color(), clBlue);
    QCOMPARE(p.CrayonAxes().Color(), clMaroon);
}

void TestTavoPlan::changementDeTaille_data() {
    QTest::addColumn<int>("repere");
    QTest::addColumn<QList<double>>("cadre");
    // At 20 pixels per unit, 200 pixels make 10 units, shared equally around the origin; the
    // height and so the y bounds stay.
    QTest::newRow("centré") << int(TTavoPlan::RepereOrthoCentre)
                            << QList<double>{-5, 5, -2.5, 2.5, 20, 20};
    // Xmin is the fixed edge here: -2.5 + 200 / 20 = 7.5.
    QTest::newRow("ortho") << int(TTavoPlan::RepereOrtho)
                           << QList<double>{-2.5, 7.5, -2.5, 2.5, 20, 20};
    // The free frame keeps its bounds and stretches the scale instead: 200 / 5 = 40.
    QTest::newRow("quelconque") << int(TTavoPlan::RepereQcq)
                                << QList<double>{-2.5, 2.5, -2.5, 2.5, 40, 20};
}

void TestTavoPlan::changementDeTaille() {
    QFETCH(int, repere);
    QFETCH(QList<double>, cadre);
    Fenetre f;
    TTavoPlan& p = *f.plan;
    p.SetRepere(TTavoPlan::TOptionRepere(repere));
    const int inv = p.InvalidateRequests();
    // The control is visible, so Qt delivers the resize event during this call and the results can
    // be read at once.
    p.resize(200, 100);
    QCOMPARE(Cadre(p), cadre);
    QCOMPARE(p.BitmapFond().Width(), int16_t(200));
    QCOMPARE(p.BitmapFond().Height(), int16_t(100));
    QCOMPARE(p.ZoneFond().Right, int16_t(200));
    QCOMPARE(p.ZoneFond().Bottom, int16_t(100));
    // Frame, back buffer and background zone all change, yet the whole resize makes a single
    // request.
    QCOMPARE(p.InvalidateRequests() - inv, 1);
}

void TestTavoPlan::souris_data() {
    QTest::addColumn<QTestEventList>("evenements");
    QTest::addColumn<int>("clics");
    QTest::addColumn<int>("doubles");
    QTest::addColumn<int>("mouvements");
    QTest::addColumn<QPoint>("dernierMouvement");
    QTestEventList clic;
    clic.addMouseClick(Qt::LeftButton, {}, QPoint(10, 20));
    QTest::newRow("clic") << clic << 1 << 0 << 0 << QPoint();
    QTestEventList droit;
    droit.addMouseClick(Qt::RightButton, {}, QPoint(10, 20));
    QTest::newRow("clic droit") << droit << 0 << 0 << 0 << QPoint();
    // The release at x = 150 lies outside the control, which is 100 pixels wide, so the press does
    // not become a click.
    QTestEventList dehors;
    dehors.addMousePress(Qt::LeftButton, {}, QPoint(10, 20));
    dehors.addMouseRelease(Qt::LeftButton, {}, QPoint(150, 20));
    QTest::newRow("relâché dehors") << dehors << 0 << 0 << 0 << QPoint();
    // Moves are reported without any button held.
    QTestEventList survol;
    survol.addMouseMove(QPoint(30, 40));
    survol.addMouseMove(QPoint(31, 42));
    QTest::newRow("survol") << survol << 0 << 0 << 2 << QPoint(31, 42);
    // A double click is expected to give DblClick alone, without a Click beside it.
    QTestEventList dbl;
    dbl.addMouseDClick(Qt::LeftButton, {}, QPoint(5, 5));
    QTest::newRow("double clic") << dbl << 0 << 1 << 0 << QPoint();
}

void TestTavoPlan::souris() {
    QFETCH(QTestEventList, evenements);
    QFETCH(int, clics);
    QFETCH(int, doubles);
    QFETCH(int, mouvements);
    QFETCH(QPoint, dernierMouvement);
    Fenetre f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.hote));
    QSignalSpy clic(f.plan, &TTavoPlan::Click);
    QSignalSpy dbl(f.plan, &TTavoPlan::DblClick);
    QPoint vu;
    int vus = 0;
    // A counter and the last position are enough here: the move rows check how many moves arrived
    // and where the final one was.
    QObject::connect(f.plan, &TTavoPlan::MouseMove,
                     [&](Qt::KeyboardModifiers, int16_t x, int16_t y) {
                         vu = QPoint(x, y);
                         ++vus;
                     });
    evenements.simulate(f.plan);
    QCOMPARE(clic.count(), clics);
    QCOMPARE(dbl.count(), doubles);
    QCOMPARE(vus, mouvements);
    // Rows without a move carry only a filler position, so it is not compared.
    if (mouvements)
        QCOMPARE(vu, dernierMouvement);
}

void TestTavoPlan::erreurDansUnGestionnaire_data() {
    QTest::addColumn<QString>("evenement");
    QTest::newRow("OnClick") << "click";
    QTest::newRow("OnMouseMove") << "move";
    QTest::newRow("OnPaint") << "paint";
    QTest::newRow("OnPerpareRepere") << "prepare";
}

// Qt does not support exceptions passing through its event handling, so the control has to catch
// what a handler throws and show its text in a box.
void TestTavoPlan::erreurDansUnGestionnaire() {
    QFETCH(QString, evenement);
    Fenetre f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.hote));
    auto erreur = [] { throw PlatformError(FormatMessage(texts::NotAFloat, "x")); };
    QObject::connect(f.plan, &TTavoPlan::Click, erreur);
    QObject::connect(f.plan, &TTavoPlan::MouseMove, erreur);
    BoxRecorder boites;
    if (evenement == "click") {
        QTest::mouseClick(f.plan, Qt::LeftButton, {}, QPoint(5, 5));
    } else if (evenement == "move") {
        QTest::mouseMove(f.plan, QPoint(7, 7));
    } else {
        // The drawing handlers are installed only after the window is exposed and the recorder is
        // in place, so their errors end up in the recorder.
        if (evenement == "paint")
            f.plan->SetOnPaint([=](TTavoPlan*) { erreur(); });
        else
            f.plan->SetOnPerpareRepere([=](TTavoPlan*) { erreur(); });
        // grab paints the control at once, which runs the preparation and painting handlers
        // without waiting for the event loop.
        f.plan->grab();
    }
    // At least one box rather than exactly one, because a window can be painted more than once.
    QVERIFY(boites.Count() >= 1);
    QCOMPARE(boites.Last().text, QString("'x' n'est pas une valeur flottante correcte"));
    // An error from a handler carries the Error icon, whereas a refused bound shows Information.
    QCOMPARE(boites.Last().icon, BoxIcon::Error);
}

// QTEST_MAIN supplies the QApplication that widgets need. The moc output is included below because
// the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestTavoPlan)
#include "tst_tavoplan.moc"
