// The fractions case and the mixed series, without any window: what is
// drawn, how each question is judged, and the sequence of cases.

#include "common/fauxdialogue.h"
#include "exercise/casfractions.h"
#include "exercise/serie.h"
#include "exercise/seriemelangee.h"
#include "platform/errors.h"
#include "platform/numberformat.h"
#include "platform/random.h"

#include <QtTest>

#include <set>

using namespace platform;

Q_DECLARE_METATYPE(Choix)

namespace {

// A fractions question on the graduation k of a line cut into d.
TData Question(int k, int d) {
    TData q;
    q.Cas = QLatin1Char('7');
    q.Numerateur = k;
    q.Denominateur = d;
    q.Abscisse = double(k) / d;
    return q;
}

// The plane abscissa of a column of the exercise's line (20 pixels a unit,
// column 0 at -10.95), as the plane maps it.
double AbscisseDeColonne(int colonne) {
    return double(colonne / 20.0L + -10.95);
}

} // namespace

class TestCasFractions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void graduationsTirees_data();
    void graduationsTirees();
    void tirageDUneQuestion_data();
    void tirageDUneQuestion();
    void serieDeFractions_data();
    void serieDeFractions();
    void texteDeLAbscisse_data();
    void texteDeLAbscisse();
    void lecture_data();
    void lecture();
    void placement_data();
    void placement();
    void serieMelangee_data();
    void serieMelangee();
    void casMelangeJamaisDeuxFois();
    void chaqueQuestionSurSaLigne();
    void presetDesNouveauxCas_data();
    void presetDesNouveauxCas();
};

void TestCasFractions::initTestCase() {
    SetDecimalSeparator(QLatin1Char(','));
}

// Every graduation a line cut into d may ask about, each once, in order:
// strictly between 0 and 3, never a whole number.
void TestCasFractions::graduationsTirees_data() {
    QTest::addColumn<int>("d");
    for (const int d : DenominateursDesFractions)
        QTest::newRow(qPrintable(QString("d = %1").arg(d))) << d;
}

void TestCasFractions::graduationsTirees() {
    QFETCH(int, d);
    std::vector<int> attendues;
    for (int k = 1; k < 3 * d; ++k)
        if (k % d != 0)
            attendues.push_back(k);
    std::vector<int> tirees;
    for (int m = 0; m < NombreDeGraduationsTirees(d); ++m)
        tirees.push_back(GraduationTiree(d, m));
    QCOMPARE(tirees, attendues);
}

void TestCasFractions::tirageDUneQuestion_data() {
    QTest::addColumn<int>("indexD");
    QTest::addColumn<int>("m");
    QTest::addColumn<int>("d");
    QTest::addColumn<int>("k");
    QTest::addColumn<QString>("impropre");
    QTest::addColumn<QString>("mixte");
    QTest::newRow("halves, first") << 0 << 0 << 2 << 1 << "1/2"
                                   << "1/2";
    QTest::newRow("halves, last") << 0 << 2 << 2 << 5 << "5/2"
                                  << "2 1/2";
    QTest::newRow("quarters, 7/4") << 2 << 5 << 4 << 7 << "7/4"
                                   << "1 3/4";
    QTest::newRow("quarters, 2/4 in lowest terms") << 2 << 1 << 4 << 2 << "1/2"
                                                   << "1/2";
    QTest::newRow("sixths, 9/6 in lowest terms") << 4 << 7 << 6 << 9 << "3/2"
                                                 << "1 1/2";
    QTest::newRow("eighths, last") << 5 << 20 << 8 << 23 << "23/8"
                                   << "2 7/8";
    QTest::newRow("tenths, 15/10") << 6 << 13 << 10 << 15 << "3/2"
                                   << "1 1/2";
    QTest::newRow("tenths, last") << 6 << 26 << 10 << 29 << "29/10"
                                  << "2 9/10";
}

void TestCasFractions::tirageDUneQuestion() {
    QFETCH(int, indexD);
    QFETCH(int, m);
    QFETCH(int, d);
    QFETCH(int, k);
    QFETCH(QString, impropre);
    QFETCH(QString, mixte);
    RandomScript tirages({indexD, m});
    TData q;
    TirerFraction(q);
    // d first among the seven, then the graduation among those of d.
    QCOMPARE(tirages.Asked(), std::vector<int>({7, 3 * (d - 1)}));
    QCOMPARE(q.Cas, QChar('7'));
    QCOMPARE(q.Denominateur, d);
    QCOMPARE(q.Numerateur, k);
    QVERIFY(q.EstFraction());
    QCOMPARE(q.Abscisse, double(k) / d);
    TSerieExercice exercice;
    exercice.Ecriture = EcritureFraction::Impropre;
    QCOMPARE(exercice.TexteAbscisse(q), impropre);
    exercice.Ecriture = EcritureFraction::Mixte;
    QCOMPARE(exercice.TexteAbscisse(q), mixte);
}

// A whole series of the case: ten fractions on their own lines, each
// graduation on the plane's grid, with the theme of the case.
void TestCasFractions::serieDeFractions_data() {
    QTest::addColumn<QString>("parametre");
    QTest::addColumn<QString>("theme");
    QTest::addColumn<bool>("lire");
    QTest::newRow("/7") << "/7"
                        << "Placer7" << false;
    QTest::newRow("/-7") << "/-7"
                         << "Lire7" << true;
}

void TestCasFractions::serieDeFractions() {
    QFETCH(QString, parametre);
    QFETCH(QString, theme);
    QFETCH(bool, lire);
    FauxDialogue faux;
    SetRandSeed(26);
    TSerieExercice exercice;
    exercice.Parametre = parametre;
    exercice.PreparerSerie(faux);
    QCOMPARE(faux.Shown(), 0);
    QCOMPARE(exercice.Theme, theme);
    QCOMPARE(exercice.ModeLire, lire);
    QCOMPARE(exercice.NbQuestions, int16_t(10));
    QCOMPARE(exercice.ValeurGradu1, 0.0);
    QCOMPARE(exercice.ValeurGradu2, 1.0);
    QCOMPARE(exercice.PositionGradu1, -8.0);
    QCOMPARE(exercice.PositionGradu2, -4.0);
    while (exercice.PasserQuestionSuivante()) {
        const TData& q = *exercice.QuestionCourante;
        QVERIFY(q.EstFraction());
        QVERIFY(std::find(DenominateursDesFractions.begin(), DenominateursDesFractions.end(),
                          q.Denominateur) != DenominateursDesFractions.end());
        QVERIFY(q.Numerateur > 0 && q.Numerateur < 3 * q.Denominateur);
        QVERIFY(q.Numerateur % q.Denominateur != 0);
        // On a graduation of the plane's grid, which walks from plane 0.
        const double pas = exercice.PasDuPlan();
        QCOMPARE(pas, 4.0 / q.Denominateur);
        const double position = exercice.PositionDeValeur(q.Abscisse);
        QVERIFY(std::fabs(position / pas - std::round(position / pas)) < 1e-9);
        QVERIFY(std::fabs(double(exercice.PasGrille()) - 1.0 / q.Denominateur) < 1e-15);
        const Fraction f = FractionDeLaQuestion(q);
        QCOMPARE(f, FractionReduite(q.Numerateur, q.Denominateur));
    }
}

void TestCasFractions::texteDeLAbscisse_data() {
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("d");
    QTest::addColumn<QString>("texte");
    QTest::newRow("7/4") << 7 << 4 << "7/4";
    QTest::newRow("14/8 in lowest terms") << 14 << 8 << "7/4";
    QTest::newRow("4/6") << 4 << 6 << "2/3";
    QTest::newRow("5/10") << 5 << 10 << "1/2";
}

// The number to place, as Label4 and the correction write it; other cases
// keep the general number format with the system's mark.
void TestCasFractions::texteDeLAbscisse() {
    QFETCH(int, k);
    QFETCH(int, d);
    QFETCH(QString, texte);
    TSerieExercice exercice;
    QCOMPARE(exercice.TexteAbscisse(Question(k, d)), texte);
    TData decimal;
    decimal.Abscisse = 1.755;
    QCOMPARE(exercice.TexteAbscisse(decimal), QString("1,755"));
}

// Read mode: exact values only, in any writing; a text that is no value
// is refused with its message and judges nothing.
void TestCasFractions::lecture_data() {
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("d");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("juste");
    QTest::addColumn<QString>("erreur");
    auto row = [](const char* nom, int k, int d, const char* texte, bool juste,
                  const char* erreur = "") {
        QTest::newRow(nom) << k << d << QString(texte) << juste << QString::fromUtf8(erreur);
    };
    row("7/4", 7, 4, "7/4", true);
    row("14/8", 7, 4, "14/8", true);
    row("1 3/4", 7, 4, "1 3/4", true);
    row("1,75", 7, 4, "1,75", true);
    row("1.75", 7, 4, "1.75", true);
    row("7 / 4", 7, 4, "7 / 4", true);
    row("asked 14/8, typed 7/4", 14, 8, "7/4", true);
    row("one graduation off", 7, 4, "6/4", false);
    row("denominator for numerator", 7, 4, "4/7", false);
    row("1,7 is not 7/4", 7, 4, "1,7", false);
    row("1,75000000001 is not 7/4", 7, 4, "1,75000000001", false);
    row("0,33 is not 1/3", 1, 3, "0,33", false);
    row("0,333333333333333333 is not 1/3", 1, 3, "0,333333333333333333", false);
    row("2/3 as 4/6", 4, 6, "2/3", true);
    row("wrong sign", 7, 4, "-7/4", false);
    row("7/0", 7, 4, "7/0", false,
        "'7/0' n'est pas une fraction correcte : le dénominateur ne peut pas être 0.");
    row("1 3/4/2", 7, 4, "1 3/4/2", false,
        "'1 3/4/2' n'est pas une abscisse correcte : écris une fraction comme 5/7, un nombre "
        "entier suivi d'une fraction comme 2 1/7, ou un nombre décimal comme 3,14.");
    row("abc", 7, 4, "abc", false,
        "'abc' n'est pas une abscisse correcte : écris une fraction comme 5/7, un nombre "
        "entier suivi d'une fraction comme 2 1/7, ou un nombre décimal comme 3,14.");
}

void TestCasFractions::lecture() {
    QFETCH(int, k);
    QFETCH(int, d);
    QFETCH(QString, texte);
    QFETCH(bool, juste);
    QFETCH(QString, erreur);
    TSerieExercice exercice;
    exercice.AppliquerGraduations(GraduationsFractions());
    TData q = Question(k, d);
    exercice.QuestionCourante = &q;
    if (!erreur.isEmpty()) {
        try {
            exercice.ReponseLueJuste(texte);
            QFAIL("no error");
        } catch (const PlatformError& e) {
            QCOMPARE(e.Message(), erreur);
        }
        return;
    }
    QCOMPARE(exercice.ReponseLueJuste(texte), juste);
}

// Place mode: the column nearest to the graduation asked and every column
// nearer to it than to its neighbours are right; halfway is wrong.
void TestCasFractions::placement_data() {
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("d");
    QTest::addColumn<int>("colonne");
    QTest::addColumn<bool>("juste");
    QTest::addColumn<QString>("sousLaColonne");
    // 7/4 at column 59 + 80 x 7/4 = 199, quarters 20 pixels apart. Halfway
    // between two graduations the column says neither ("").
    QTest::newRow("7/4 on it") << 7 << 4 << 199 << true << "7/4";
    QTest::newRow("7/4 9 left") << 7 << 4 << 190 << true << "7/4";
    QTest::newRow("7/4 9 right") << 7 << 4 << 208 << true << "7/4";
    QTest::newRow("7/4 halfway left") << 7 << 4 << 189 << false << "";
    QTest::newRow("7/4 halfway right") << 7 << 4 << 209 << false << "";
    QTest::newRow("7/4 11 right") << 7 << 4 << 210 << false << "2";
    QTest::newRow("7/4 next graduation") << 7 << 4 << 219 << false << "2";
    // Tenths 8 pixels apart: 3/10 at column 83.
    QTest::newRow("3/10 on it") << 3 << 10 << 83 << true << "3/10";
    QTest::newRow("3/10 3 right") << 3 << 10 << 86 << true << "3/10";
    QTest::newRow("3/10 halfway") << 3 << 10 << 87 << false << "";
    QTest::newRow("3/10 one graduation") << 3 << 10 << 91 << false << "2/5";
    // Thirds 26 2/3 pixels apart: 2/3 at 112 1/3, halfway to its neighbours
    // at 99 and 125 2/3.
    QTest::newRow("2/3 nearest column") << 2 << 3 << 112 << true << "2/3";
    QTest::newRow("2/3 12 left") << 2 << 3 << 100 << true << "2/3";
    QTest::newRow("2/3 halfway left") << 2 << 3 << 99 << false << "";
    QTest::newRow("2/3 too far left") << 2 << 3 << 98 << false << "1/3";
    QTest::newRow("2/3 13 right") << 2 << 3 << 125 << true << "2/3";
    QTest::newRow("2/3 too far right") << 2 << 3 << 126 << false << "1";
    // Halves 40 pixels apart: 5/2 at 259.
    QTest::newRow("5/2 on it") << 5 << 2 << 259 << true << "5/2";
    QTest::newRow("5/2 19 left") << 5 << 2 << 240 << true << "5/2";
    QTest::newRow("5/2 halfway") << 5 << 2 << 239 << false << "";
    QTest::newRow("5/2 21 left") << 5 << 2 << 238 << false << "2";
}

void TestCasFractions::placement() {
    QFETCH(int, k);
    QFETCH(int, d);
    QFETCH(int, colonne);
    QFETCH(bool, juste);
    QFETCH(QString, sousLaColonne);
    TSerieExercice exercice;
    exercice.AppliquerGraduations(GraduationsFractions());
    TData q = Question(k, d);
    exercice.QuestionCourante = &q;
    QCOMPARE(exercice.PointPlaceJuste(AbscisseDeColonne(colonne)), juste);
    // What the review says the pupil clicked: the graduation judged.
    const int pres = GraduationLaPlusProche(AbscisseDeColonne(colonne), GraduationsFractions(), d);
    if (!sousLaColonne.isEmpty())
        QCOMPARE(EcrireFraction(FractionReduite(pres, d), EcritureFraction::Impropre),
                 sousLaColonne);
}

// The mixed series: each question's case drawn first, then its abscissa by
// that case's rule; a case is never drawn twice in a row.
void TestCasFractions::serieMelangee_data() {
    QTest::addColumn<QString>("parametre");
    QTest::addColumn<QString>("theme");
    QTest::newRow("/8") << "/8"
                        << "Placer8";
    QTest::newRow("/-8") << "/-8"
                         << "Lire8";
}

void TestCasFractions::serieMelangee() {
    QFETCH(QString, parametre);
    QFETCH(QString, theme);
    // Case draws 0 (the first of six), then 4, 0, 4 ... among the five left:
    // 1, then 7 (the fifth of 2 3 4 5 7), then 1, ...; each abscissa draw 0
    // and the fraction's d the first of the list.
    RandomScript tirages({0, 0, 4, 0, 0});
    FauxDialogue faux;
    TSerieExercice exercice;
    exercice.Parametre = parametre;
    exercice.PreparerSerie(faux);
    QCOMPARE(faux.Shown(), 0);
    QCOMPARE(exercice.Theme, theme);
    QCOMPARE(exercice.ChiffrePrecision, QChar('8'));
    QCOMPARE(exercice.Serie->Count(), 10);
    const TData& premiere = *exercice.Serie->Items(0);
    QCOMPARE(premiere.Cas, QChar('1'));
    QCOMPARE(premiere.Abscisse, -10.0);
    const TData& deuxieme = *exercice.Serie->Items(1);
    QCOMPARE(deuxieme.Cas, QChar('7'));
    QVERIFY(deuxieme.EstFraction());
    QCOMPARE(deuxieme.Denominateur, 2);
    QCOMPARE(deuxieme.Numerateur, 1);
    // Before the first question the line is the first question's.
    QCOMPARE(exercice.PositionGradu2, 1.0);
    QCOMPARE(tirages.Asked()[0], 6);
    QCOMPARE(tirages.Asked()[1], 21);
    QCOMPARE(tirages.Asked()[2], 5);
}

// Over many series from the real generator: never the same case twice in
// a row, every case of the list at every place, and no other.
void TestCasFractions::casMelangeJamaisDeuxFois() {
    SetRandSeed(8);
    std::set<std::pair<int, QChar>> vus;
    std::set<std::pair<QChar, QChar>> suites;
    for (int s = 0; s < 400; ++s) {
        FauxDialogue faux;
        TSerieExercice exercice;
        exercice.Parametre = "/8";
        exercice.PreparerSerie(faux);
        QChar precedent;
        for (int i = 0; i < exercice.Serie->Count(); ++i) {
            const QChar cas = exercice.Serie->Items(i)->Cas;
            QVERIFY(std::find(CasDeLaSerieMelangee.begin(), CasDeLaSerieMelangee.end(),
                              cas.unicode()) != CasDeLaSerieMelangee.end());
            QVERIFY2(cas != precedent, qPrintable(QString("series %1 question %2").arg(s).arg(i)));
            QCOMPARE(exercice.Serie->Items(i)->EstFraction(), cas == QLatin1Char('7'));
            vus.insert({i, cas});
            if (i > 0)
                suites.insert({precedent, cas});
            precedent = cas;
        }
    }
    QCOMPARE(int(vus.size()), 10 * 6);
    // Every case follows every other.
    QCOMPARE(int(suites.size()), 6 * 5);
}

// Each question moves the line to its own case's graduations and step.
void TestCasFractions::chaqueQuestionSurSaLigne() {
    SetRandSeed(20);
    FauxDialogue faux;
    TSerieExercice exercice;
    exercice.Parametre = "/-8";
    exercice.PreparerSerie(faux);
    while (exercice.PasserQuestionSuivante()) {
        const TData& q = *exercice.QuestionCourante;
        const Graduations g = GraduationsDuCas(q.Cas);
        QCOMPARE(exercice.ValeurGradu1, g.ValeurGradu1);
        QCOMPARE(exercice.ValeurGradu2, g.ValeurGradu2);
        QCOMPARE(exercice.PositionGradu1, g.PositionGradu1);
        QCOMPARE(exercice.PositionGradu2, g.PositionGradu2);
        QCOMPARE(exercice.PasDuPlan(), q.EstFraction() ? 4.0 / q.Denominateur : 1.0);
        // The question's own answer is right on its line.
        QVERIFY(exercice.ReponseLueJuste(exercice.TexteAbscisse(q)));
        QVERIFY(exercice.PointPlaceJuste(exercice.PositionDeValeur(q.Abscisse)));
    }
}

// The options dialog's two new choices draw the same series as their
// command-line digits.
void TestCasFractions::presetDesNouveauxCas_data() {
    QTest::addColumn<int>("precision");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("theme");
    QTest::newRow("fractions, read") << 6 << 0 << "Lire7";
    QTest::newRow("fractions, place") << 6 << 1 << "Placer7";
    QTest::newRow("mixed, read") << 7 << 0 << "Lire8";
    QTest::newRow("mixed, place") << 7 << 1 << "Placer8";
}

void TestCasFractions::presetDesNouveauxCas() {
    QFETCH(int, precision);
    QFETCH(int, mode);
    QFETCH(QString, theme);
    Choix c;
    c.precision = precision;
    c.mode = mode;
    FauxDialogue faux({c});
    SetRandSeed(3);
    TSerieExercice exercice;
    exercice.PreparerSerie(faux);
    QCOMPARE(faux.Shown(), 1);
    QCOMPARE(exercice.Theme, theme);
    QCOMPARE(exercice.Serie->Items(0)->Cas != QChar(), true);
}

QTEST_GUILESS_MAIN(TestCasFractions)
#include "tst_casfractions.moc"
