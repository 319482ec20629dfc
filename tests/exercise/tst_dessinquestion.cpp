#include "common/fenetre.h"
#include "exercise/dessinquestion.h"
#include "exercise/serie.h"
#include "plane/tavoplan.h"
#include "platform/color.h"
#include "platform/folders.h"
#include "platform/numberformat.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <cmath>

using namespace platform;

// What the exercise draws over the number line, read pixel by pixel from the
// plane's back buffer.
class TestDessinQuestion : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void avantLaPremiereQuestion();
    void pointA_data();
    void pointA();
    void etiquettesSousLeursGraduations();
    void reglageContraste_data();
    void reglageContraste();
    void contrasteFort();

private:
    std::unique_ptr<TTavoPlan> plan_;
    int axe_ = 0; // the row of the axis, as the plane maps y = 0
    int Compter(TColor couleur, int gauche = 0, int droite = 438, int haut = 0, int bas = 53) const;
    bool Croix(TColor couleur, int colonne, int ligne) const;
};

void TestDessinQuestion::initTestCase() {
    SetDecimalSeparator(QLatin1Char('.'));
}

// The exercise's line: 438 x 53, one axis, 20 pixels a unit, centred.
void TestDessinQuestion::init() {
    plan_ = std::make_unique<TTavoPlan>();
    TTavoPlan& p = *plan_;
    fenetre::LigneDeLExercice(p);
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    QVERIFY(p.Xmin() == -10.95 && p.Xmax() == 10.95);
    p.PeindreFond();
    int16_t colonne, ligne;
    p.PixelDeValeur(0, 0, colonne, ligne);
    QCOMPARE(colonne, int16_t(219));
    axe_ = ligne;
}

int TestDessinQuestion::Compter(TColor couleur, int gauche, int droite, int haut, int bas) const {
    int n = 0;
    for (int y = haut; y < bas; ++y)
        for (int x = gauche; x < droite; ++x)
            n += plan_->BitmapFond().Pixel(x, y) == couleur;
    return n;
}

// A cross of 9 pixels each way (Fleche 5) centred on the pixel.
bool TestDessinQuestion::Croix(TColor couleur, int colonne, int ligne) const {
    const Canvas& c = plan_->BitmapFond();
    for (int d = -4; d <= 4; ++d)
        if (c.Pixel(colonne + d, ligne) != couleur || c.Pixel(colonne, ligne + d) != couleur)
            return false;
    return true;
}

void TestDessinQuestion::avantLaPremiereQuestion() {
    TSerieExercice exercice;
    exercice.ValeurGradu1 = 0;
    exercice.ValeurGradu2 = 1;
    exercice.PositionGradu1 = 0;
    exercice.PositionGradu2 = 1;
    DessinerQuestion(*plan_, exercice, 100, 10);
    QVERIFY(Croix(clWhite, 219, axe_));
    QVERIFY(Croix(clWhite, 239, axe_));
    QCOMPARE(Compter(clBlue), 0);
    // The pen is left blue, for the next painting's marks.
    QCOMPARE(plan_->Crayon().Color(), clBlue);
    QVERIFY(!plan_->EtiquetteCentree);
}

void TestDessinQuestion::pointA_data() {
    QTest::addColumn<bool>("modeLire");
    QTest::addColumn<QChar>("chiffre");
    QTest::addColumn<double>("abscisse");
    QTest::addColumn<int>("sourisX");
    QTest::addColumn<int>("sourisY");
    QTest::addColumn<int>("colonne");
    QTest::newRow("read, case 1 at 3") << true << QChar('1') << 3.0 << 0 << 0 << 279;
    QTest::newRow("read, case 2 at -100") << true << QChar('2') << -100.0 << 0 << 0 << 19;
    QTest::newRow("read, case 5 at 1.765") << true << QChar('5') << 1.765 << 300 << 40 << 419;
    QTest::newRow("read, case 4 at 1.55") << true << QChar('4') << 1.55 << 0 << 0 << 219;
    QTest::newRow("place, middle") << false << QChar('1') << 3.0 << 219 << 26 << 219;
    QTest::newRow("place, mouse high") << false << QChar('4') << 1.6 << 300 << 2 << 300;
    QTest::newRow("place, mouse low") << false << QChar('4') << 1.6 << 123 << 50 << 123;
}

void TestDessinQuestion::pointA() {
    QFETCH(bool, modeLire);
    QFETCH(QChar, chiffre);
    QFETCH(double, abscisse);
    QFETCH(int, sourisX);
    QFETCH(int, sourisY);
    QFETCH(int, colonne);
    TSerieExercice exercice;
    const Graduations g = GraduationsDuCas(chiffre);
    exercice.AppliquerGraduations(g);
    exercice.ModeLire = modeLire;
    TData question;
    question.Abscisse = abscisse;
    exercice.QuestionCourante = &question;
    DessinerQuestion(*plan_, exercice, int16_t(sourisX), int16_t(sourisY));
    // A blue cross on the axis, whatever the mouse row, and its label.
    QVERIFY(Croix(clBlue, colonne, axe_));
    QVERIFY(Compter(clBlue) > 17);
    QCOMPARE(Compter(clBlue, 0, colonne - 20) + Compter(clBlue, colonne + 20, 438), 0);
}

// Each value in white, centred under its graduation, below the axis.
void TestDessinQuestion::etiquettesSousLeursGraduations() {
    TSerieExercice exercice;
    exercice.ValeurGradu1 = 1.75;
    exercice.ValeurGradu2 = 1.76;
    exercice.PositionGradu1 = -5;
    exercice.PositionGradu2 = 5;
    DessinerQuestion(*plan_, exercice, 0, 0);
    for (int colonne : {119, 319}) {
        QVERIFY(Croix(clWhite, colonne, axe_));
        // The text's ends stand as far on either side of the graduation.
        int gauche = 438, droite = -1;
        for (int y = axe_ + 5; y < 53; ++y)
            for (int x = colonne - 40; x <= colonne + 40; ++x)
                if (plan_->BitmapFond().Pixel(x, y) == clWhite) {
                    gauche = qMin(gauche, x);
                    droite = qMax(droite, x);
                }
        QVERIFY(droite - gauche > 10);
        QVERIFY2(qAbs((colonne - gauche) - (droite - colonne)) <= 2,
                 qPrintable(QString("%1..%2").arg(gauche).arg(droite)));
        QCOMPARE(Compter(clWhite, colonne - 30, colonne + 31, 0, 21), 0);
    }
}

namespace {

// The relative luminance of a colour and the contrast ratio of two, as
// the usual readability guidelines define them.
double Luminance(TColor c) {
    auto canal = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * canal(c & 0xFF) + 0.7152 * canal((c >> 8) & 0xFF) +
           0.0722 * canal((c >> 16) & 0xFF);
}

double Contraste(TColor a, TColor b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

void TestDessinQuestion::reglageContraste_data() {
    QTest::addColumn<QByteArray>("fichier");
    QTest::addColumn<bool>("fort");
    QTest::newRow("no file") << QByteArray() << false;
    QTest::newRow("fort") << QByteArray("[TAVODPR]\r\nContraste=fort\r\n") << true;
    QTest::newRow("FORT") << QByteArray("[TAVODPR]\nContraste= FORT\n") << true;
    QTest::newRow("normal") << QByteArray("[TAVODPR]\nContraste=normal\n") << false;
    QTest::newRow("anything else") << QByteArray("[TAVODPR]\nContraste=oui\n") << false;
    QTest::newRow("another section") << QByteArray("[Installation]\nContraste=fort\n") << false;
}

void TestDessinQuestion::reglageContraste() {
    QFETCH(QByteArray, fichier);
    QFETCH(bool, fort);
    const QString chemin = SettingsFilePath(QStringLiteral("rodazuve.ini"));
    QFile::remove(chemin);
    if (!fichier.isNull()) {
        QDir().mkpath(ConfigHome());
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(fichier);
    }
    const CouleursQuestion c = CouleursDuReglage();
    QFile::remove(chemin);
    QCOMPARE(c.Graduations, fort ? clBlack : clWhite);
    QCOMPARE(c.PointA, fort ? clNavy : clBlue);
    QCOMPARE(c.Correction, fort ? VertFonce : clGreen);
}

// The strong contrast: labels, crosses and A drawn dark, each at 4.5:1 or
// more against the line's silver; nothing left in white.
void TestDessinQuestion::contrasteFort() {
    TSerieExercice exercice;
    exercice.AppliquerGraduations(GraduationsDuCas(QChar('4')));
    exercice.ModeLire = true;
    TData question;
    question.Abscisse = 1.58;
    exercice.QuestionCourante = &question;
    CouleursQuestion fort;
    fort.Graduations = clBlack;
    fort.PointA = clNavy;
    DessinerQuestion(*plan_, exercice, 0, 0, false, fort);
    QVERIFY(Croix(clBlack, 119, axe_));
    QVERIFY(Croix(clBlack, 319, axe_));
    QVERIFY(Croix(clNavy, 279, axe_));
    QCOMPARE(Compter(clWhite), 0);
    QVERIFY(Compter(clBlack, 119 - 30, 119 + 31, axe_ + 5, 53) > 10); // "1.5" written
    for (TColor c : {fort.Graduations, fort.PointA})
        QVERIFY(Contraste(c, clSilver) >= 4.5);
    // What the default draws falls short of it, which is why the setting is there.
    QVERIFY(Contraste(clWhite, clSilver) < 4.5);
}

QTEST_MAIN(TestDessinQuestion)
#include "tst_dessinquestion.moc"
