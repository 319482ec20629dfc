// The right answer drawn after a mistake, as sighted pupils see it: never
// over the numbers of the labelled graduations, A's letter never beside the
// green cross, and in strong contrast a green that stands out on the silver.

#include "common/fenetre.h"
#include "exercise/dessinquestion.h"
#include "exercise/serie.h"
#include "plane/tavoplan.h"
#include "platform/color.h"
#include "platform/numberformat.h"

#include <QtTest>

using namespace platform;

class TestCorrectionLisible : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void nombresIntacts_data();
    void nombresIntacts();
    void lettreALoinDeLaCroix_data();
    void lettreALoinDeLaCroix();
    void contraste_data();
    void contraste();

private:
    std::vector<TColor> Image() const;
    std::unique_ptr<TTavoPlan> plan_;
};

void TestCorrectionLisible::initTestCase() {
    SetDecimalSeparator(QLatin1Char(','));
}

void TestCorrectionLisible::init() {
    plan_ = std::make_unique<TTavoPlan>();
    fenetre::LigneDeLExercice(*plan_);
    plan_->show();
    QVERIFY(QTest::qWaitForWindowExposed(plan_.get()));
}

std::vector<TColor> TestCorrectionLisible::Image() const {
    std::vector<TColor> pixels;
    for (int y = 0; y < plan_->Height(); ++y)
        for (int x = 0; x < plan_->Width(); ++x)
            pixels.push_back(plan_->BitmapFond().Pixel(x, y));
    return pixels;
}

// Right answers one graduation from a labelled one ("1,751" beside
// "1,75"), in both modes and both contrasts: every pixel of the two
// numbers is the same with the correction as without it, and the
// correction is drawn.
void TestCorrectionLisible::nombresIntacts_data() {
    QTest::addColumn<QChar>("chiffre");
    QTest::addColumn<int>("m");
    QTest::addColumn<bool>("lire");
    QTest::addColumn<bool>("fort");
    struct Cas {
        const char* nom;
        char chiffre;
        int m;
    };
    for (const Cas& c : {Cas{"1,751 right of 1,75", '5', 6}, Cas{"1,749 left of 1,75", '5', 4},
                         Cas{"1,759 left of 1,76", '5', 14}, Cas{"1,761 right of 1,76", '5', 16},
                         Cas{"1,51 right of 1,5", '4', 6}, Cas{"1,59 left of 1,6", '4', 14},
                         Cas{"1,752, two right", '5', 7}, Cas{"-1 beside 0 and 1", '1', 9},
                         Cas{"20 beside 10", '2', 12}, Cas{"far from both", '5', 20}})
        for (const bool lire : {true, false})
            for (const bool fort : {false, true})
                QTest::addRow("%s, %s, %s", c.nom, lire ? "read" : "place",
                              fort ? "strong" : "normal")
                    << QChar(c.chiffre) << c.m << lire << fort;
}

void TestCorrectionLisible::nombresIntacts() {
    QFETCH(QChar, chiffre);
    QFETCH(int, m);
    QFETCH(bool, lire);
    QFETCH(bool, fort);
    CouleursQuestion couleurs;
    if (fort)
        couleurs = {clBlack, clNavy, VertFonce};
    TSerieExercice exercice;
    const Graduations g = GraduationsDuCas(chiffre);
    exercice.AppliquerGraduations(g);
    exercice.ModeLire = lire;
    TData question;
    question.Abscisse = AbscisseTiree(chiffre, false, g, m);
    exercice.QuestionCourante = &question;
    // Place mode: the pupil clicked far to the left, a wrong answer.
    const int16_t souris = 30;
    TTavoPlan& p = *plan_;
    p.PeindreFond();
    DessinerQuestion(p, exercice, souris, 26, false, couleurs);
    const std::vector<TColor> sans = Image();
    p.PeindreFond();
    DessinerQuestion(p, exercice, souris, 26, true, couleurs);
    const std::vector<TColor> avec = Image();
    int nombres = 0;
    int correction = 0;
    for (size_t i = 0; i < sans.size(); ++i) {
        if (sans[i] == couleurs.Graduations) {
            ++nombres;
            QVERIFY2(avec[i] == couleurs.Graduations,
                     qPrintable(QString("pixel %1,%2 of a number overwritten")
                                    .arg(int(i) % p.Width())
                                    .arg(int(i) / p.Width())));
        }
        correction += avec[i] == couleurs.Correction;
    }
    QVERIFY(nombres > 20);
    QVERIFY(correction > 10);
}

// Place mode: wherever A stands beside the right answer, its letter is on
// the other side of A, never over the green cross.
void TestCorrectionLisible::lettreALoinDeLaCroix_data() {
    QTest::addColumn<int>("decalage"); // A's column from the right answer's
    for (const int d : {-60, -20, -13, -9, -7, 7, 9, 13, 20, 60})
        QTest::addRow("A %+d columns away", d) << d;
}

void TestCorrectionLisible::lettreALoinDeLaCroix() {
    QFETCH(int, decalage);
    TSerieExercice exercice;
    const Graduations g = GraduationsDuCas(QChar('1'));
    exercice.AppliquerGraduations(g);
    TData question;
    question.Abscisse = 2; // column 259
    exercice.QuestionCourante = &question;
    TTavoPlan& p = *plan_;
    int16_t juste = 0;
    int16_t axe = 0;
    p.PixelDeValeur(2, 0, juste, axe);
    const int16_t colonneA = int16_t(juste + decalage);
    p.PeindreFond();
    CouleursQuestion couleurs;
    DessinerQuestion(p, exercice, colonneA, axe, true, couleurs);
    // The letter's pixels: blue, above the cross of A.
    int lettre = 0;
    for (int y = 0; y < axe - p.Fleche(); ++y)
        for (int x = 0; x < p.Width(); ++x)
            if (p.BitmapFond().Pixel(x, y) == couleurs.PointA) {
                ++lettre;
                QVERIFY2(decalage > 0 ? x > colonneA : x < colonneA,
                         qPrintable(QString("letter pixel at column %1").arg(x)));
            }
    QVERIFY(lettre > 5);
}

// The marks' colours on the line's own background, as the accessibility
// guidelines measure contrast: strong contrast gives every mark at least
// 4.5:1, the correction included.
void TestCorrectionLisible::contraste_data() {
    QTest::addColumn<QString>("marque");
    QTest::addColumn<bool>("fort");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::newRow("numbers, normal: white") << "nombres" << false << 1.7 << 1.9;
    QTest::newRow("correction, normal: green") << "correction" << false << 2.7 << 2.9;
    QTest::newRow("numbers, strong") << "nombres" << true << 4.5 << 21.0;
    QTest::newRow("A, strong") << "A" << true << 4.5 << 21.0;
    QTest::newRow("correction, strong") << "correction" << true << 4.5 << 21.0;
}

void TestCorrectionLisible::contraste() {
    QFETCH(QString, marque);
    QFETCH(bool, fort);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    CouleursQuestion couleurs;
    if (fort)
        couleurs = {clBlack, clNavy, VertFonce};
    const TColor couleur = marque == "nombres" ? couleurs.Graduations
                           : marque == "A"     ? couleurs.PointA
                                               : couleurs.Correction;
    const double rapport = RapportDeContraste(couleur, plan_->Color());
    QVERIFY2(rapport >= minimum && rapport <= maximum, qPrintable(QString::number(rapport)));
}

QTEST_MAIN(TestCorrectionLisible)
#include "tst_correctionlisible.moc"
