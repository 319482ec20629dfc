// The number line built from a form description, as the exercise's window
// builds it: uic's code creates the control, gives it its geometry, then
// applies the stored properties in published order through the setters.

#include "plane/tavoplan.h"
#include "platform/messagebox.h"

#include "ui_chargement_tavoplan1.h"

#include <QtTest>

using namespace platform;

class TestTavoPlanChargement : public QObject {
    Q_OBJECT
private slots:
    void droiteDeLExercice();
};

void TestTavoPlanChargement::droiteDeLExercice() {
    BoxRecorder boites;
    QWidget fenetre;
    Ui::ChargementTavoPlan1 ui;
    ui.setupUi(&fenetre);
    TTavoPlan& p = *ui.TavoPlan1;
    QCOMPARE(boites.Count(), 0);
    QCOMPARE(p.Axes(), TTavoPlan::AxeX);
    QCOMPARE(p.AxesGradu(), TTavoPlan::GraduRien);
    QCOMPARE(p.GrilleStyle(), TTavoPlan::GrilleTrame);
    QCOMPARE(p.Repere(), TTavoPlan::RepereOrthoCentre);
    QCOMPARE(p.GrilleCouleur(), clGray);
    QCOMPARE(p.Crayon().Color(), clBlue);
    QCOMPARE(p.CrayonAxes().Color(), clMaroon);
    QCOMPARE(p.Color(), clSilver);
    QCOMPARE(p.Fleche(), int16_t(5));
    QCOMPARE(p.PasGradu(), 1.0);
    QVERIFY(p.PosPointAuto());
    // Nothing was asked of a control that has no window yet.
    QCOMPARE(p.InvalidateRequests(), 0);

    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    QCOMPARE(p.Width(), int16_t(438));
    QCOMPARE(p.Height(), int16_t(53));
    QVERIFY(p.Xmin() == -10.95 && p.Xmax() == 10.95);
    QVERIFY(p.Ymin() == -1.325 && p.Ymax() == 1.325);
    QVERIFY(p.PixelsPourX() == 20 && p.PixelsPourY() == 20);
    // The size handling ran when the window appeared: the back buffer made
    // 100 x 100 by the constructor now has the control's size.
    QCOMPARE(p.BitmapFond().Width(), int16_t(438));
    QCOMPARE(p.BitmapFond().Height(), int16_t(53));
    QCOMPARE(p.ZoneFond().Right, int16_t(438));
    QCOMPARE(p.ZoneFond().Bottom, int16_t(53));
    QVERIFY(p.InvalidateRequests() >= 1);
    QCOMPARE(boites.Count(), 0);
}

QTEST_MAIN(TestTavoPlanChargement)
#include "tst_tavoplan_chargement.moc"
