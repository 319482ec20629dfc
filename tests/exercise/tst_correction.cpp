// What a pupil learns from a series: the right answer shown on the line
// while the box of a wrong answer is open, on the real main window, with the
// teacher's settings written in the test's own rodazuve.ini.

#include "common/eleves.h"
#include "exercise/unit1.h"
#include "plane/tavoplan.h"
#include "platform/application.h"
#include "platform/color.h"
#include "platform/folders.h"
#include "platform/messagebox.h"
#include "platform/numberformat.h"
#include "platform/random.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QtTest>

using namespace platform;

namespace {

void Demarrer(TForm1& form, const QString& argument) {
    SetParams({argument});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
}

// The teacher's settings; a null content leaves no file at all.
void EcrireReglages(const QByteArray& contenu) {
    const QString chemin = SettingsFilePath(QStringLiteral("rodazuve.ini"));
    QFile::remove(chemin);
    if (contenu.isNull())
        return;
    QDir().mkpath(ConfigHome());
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenu);
}

bool BoiteFausse(const BoxRequest& box) {
    return box.kind == BoxKind::MessageDialog && box.caption == "Avertissement" &&
           box.icon == BoxIcon::Warning && box.buttons == BoxButtons::Ok &&
           box.text == "Erreur, passons à la suite ...";
}

int LigneAxe(const TTavoPlan& plan) {
    int16_t colonne, ligne;
    plan.PixelDeValeur(0, 0, colonne, ligne);
    return ligne;
}

// A cross of 9 pixels each way (Fleche 5) centred on the pixel.
bool Croix(const QImage& image, TColor couleur, int colonne, int ligne) {
    for (int d = -4; d <= 4; ++d)
        if (FromQColor(image.pixelColor(colonne + d, ligne)) != couleur ||
            FromQColor(image.pixelColor(colonne, ligne + d)) != couleur)
            return false;
    return true;
}

int Compter(const QImage& image, TColor couleur, QRect zone) {
    zone &= image.rect();
    int n = 0;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x)
            n += FromQColor(image.pixelColor(x, y)) == couleur;
    return n;
}

// The line painted now, as the window system would at its next chance.
QImage Peinte(TTavoPlan& plan) {
    plan.repaint();
    return plan.BitmapFond().Image().copy();
}

// Pixels that differ between two pictures of the line, outside a zone.
int DifferentsHors(const QImage& a, const QImage& b, const QRect& zone) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += !zone.contains(x, y) && a.pixel(x, y) != b.pixel(x, y);
    return n;
}

} // namespace

class TestCorrection : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void correctionSurLaDroite_data();
    void correctionSurLaDroite();
};

void TestCorrection::init() {
    SetDecimalSeparator(QLatin1Char('.'));
    eleves::EleveConnu();
}

void TestCorrection::cleanup() {
    EcrireReglages(QByteArray());
    ResetParams();
    ResetDecimalSeparator();
}

// A wrong answer in each mode: while its box is open the line shows the
// right graduation in green (a cross in place mode, the value under it in
// both), nothing else of the picture changes, and the next question is
// drawn without it. With Correction=0 the line stays as it was.
void TestCorrection::correctionSurLaDroite_data() {
    QTest::addColumn<QByteArray>("reglages");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("m");
    QTest::addColumn<QString>("reponse"); // typed, or the column clicked
    QTest::addColumn<int>("colonne");     // where the right answer lies
    QTest::addColumn<bool>("montree");
    const QByteArray aucun; // no settings file: the default shows it
    const QByteArray oui("[TAVODPR]\nCorrection=1\n");
    const QByteArray non("[TAVODPR]\nCorrection=0\n");
    const QByteArray illisible("[TAVODPR]\nCorrection=parfois\n");
    QTest::newRow("read -7, no file") << aucun << "/-1" << 3 << "5" << 79 << true;
    QTest::newRow("read 1.757, case 5") << oui << "/-5" << 12 << "1.5" << 259 << true;
    QTest::newRow("read 1.55, unreadable setting")
        << illisible << "/-4" << 10 << "1.8" << 219 << true;
    QTest::newRow("read, Correction=0") << non << "/-1" << 3 << "5" << 79 << false;
    QTest::newRow("place 0, case 1") << aucun << "/1" << 10 << "300" << 219 << true;
    QTest::newRow("place -100, case 2") << oui << "/2" << 0 << "219" << 19 << true;
    QTest::newRow("place 1.55, case 4") << aucun << "/4" << 10 << "60" << 219 << true;
    QTest::newRow("place, Correction=0") << non << "/1" << 10 << "300" << 219 << false;
}

void TestCorrection::correctionSurLaDroite() {
    QFETCH(QByteArray, reglages);
    QFETCH(QString, argument);
    QFETCH(int, m);
    QFETCH(QString, reponse);
    QFETCH(int, colonne);
    QFETCH(bool, montree);
    EcrireReglages(reglages);
    BoxRecorder boxes;
    RandomScript tirages({m});
    TForm1 form;
    Demarrer(form, argument);
    TTavoPlan* plan = form.TavoPlan1();
    const int axe = LigneAxe(*plan);
    auto* edit = form.findChild<QLineEdit*>(QStringLiteral("Edit1"));
    const QPoint clic(reponse.toInt(), 30);
    if (form.ModeLire)
        QTest::keyClicks(edit, reponse);
    else
        QTest::mouseMove(plan, clic);
    const QImage avant = Peinte(*plan);
    QCOMPARE(Compter(avant, clGreen, avant.rect()), 0);

    QImage pendant;
    boxes.onBox = [&](const BoxRequest&) { pendant = Peinte(*plan); };
    if (form.ModeLire)
        QTest::keyClick(edit, Qt::Key_Return);
    else
        QTest::mouseClick(plan, Qt::LeftButton, Qt::NoModifier, clic);
    QCOMPARE(boxes.Count(), 1);
    QVERIFY(BoiteFausse(boxes.Last()));
    QVERIFY(!pendant.isNull());

    // The value under the axis, centred on the graduation as the labelled
    // ones are; a cross on the axis in place mode only (A is the cross in
    // read mode, and stays blue).
    const QRect sousLaGraduation(colonne - 25, axe + 1, 51, plan->height() - axe - 1);
    if (montree) {
        QVERIFY(Compter(pendant, clGreen, sousLaGraduation) > 10);
        QCOMPARE(Croix(pendant, clGreen, colonne, axe), !form.ModeLire);
        if (form.ModeLire)
            QVERIFY(Croix(pendant, clBlue, colonne, axe));
        else
            QVERIFY(Croix(pendant, clBlue, clic.x(), axe));
        const QRect correction(colonne - 25, axe - 5, 51, plan->height());
        QCOMPARE(DifferentsHors(avant, pendant, correction), 0);
    } else {
        QCOMPARE(pendant, avant);
    }

    QVERIFY(!form.CorrectionMontree);
    QCOMPARE(form.IndexQuestion, int16_t(1));
    const QImage apres = Peinte(*plan);
    QCOMPARE(Compter(apres, clGreen, apres.rect()), 0);
}

QTEST_MAIN(TestCorrection)
#include "tst_correction.moc"
