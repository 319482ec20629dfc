/*
 * Checks how an answer on a number line is judged: a typed number against an abscissa, and a
 * clicked position against a point, then the exact decimal reading and rounding on their own.
 * Tests come in pairs, a _data slot that fills a table and the slot of the same name that runs
 * once per row. The judgement is called first through free functions given a step directly, then
 * through a TSerieExercice that has received its graduations and its current question. The limit
 * tests sweep the drawable questions of the cases listed in kCas. The decimal mark is shared state
 * that outlives a row, so it is reset after each one.
 */
#include "exercise/decimalexact.h"
#include "exercise/jugement.h"
#include "exercise/serie.h"
#include "platform/errors.h"
#include "platform/numberformat.h"

#include <QtTest>

using namespace platform;

// QtTest finds these slots by name and pairs reponseLue with reponseLue_data through the suffix
// alone. A slot renamed without its partner loses its table, and its QFETCH calls then have
// nothing to read.
class TestJugement : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void reponseLue_data();
    void reponseLue();
    void reponseLueDansLaSerie_data();
    void reponseLueDansLaSerie();
    void reponseNonNumerique_data();
    void reponseNonNumerique();
    void reponseCollee_data();
    void reponseCollee();
    void pointPlace_data();
    void pointPlace();
    void pointPlaceDansLaSerie_data();
    void pointPlaceDansLaSerie();
    void limiteEnModeLire_data();
    void limiteEnModeLire();
    void limiteEnModePlacer_data();
    void limiteEnModePlacer();
    void decimalDuTexte_data();
    void decimalDuTexte();
    void arrondiAuChiffre_data();
    void arrondiAuChiffre();
};

// Runs after each data row, also when a QCOMPARE has left the test early, so a comma set by one
// row cannot leak into a test that sets no mark.
void TestJugement::cleanup() {
    SetDecimalSeparator(QLatin1Char('.'));
}

// The grid step of each case, in the line's own values: cases 1 to 3 keep
// the 0.2 (below half their step), cases 4 and 5 ask for the graduation.
void TestJugement::reponseLue_data() {
    QTest::addColumn<QChar>("separateur");
    QTest::addColumn<double>("abscisse");
    QTest::addColumn<double>("pas");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("juste");
    // 1.55 as case 4 draws it, so that the test rests on the series' value.
    const double a155 = AbscisseTiree(QChar('4'), false, GraduationsDuCas(QChar('4')), 10);
    const QChar point('.');
    // The tolerance is the smaller of 0.2 and half the step. With a step of 10, half a step is 5,
    // so 0.2 applies: 50.1 is 0.1 away and right, 49.7 is 0.3 away and wrong.
    QTest::newRow("50: 50.1") << point << 50.0 << 10.0 << "50.1" << true;
    QTest::newRow("50: 49.7") << point << 50.0 << 10.0 << "49.7" << false;
    // Exactly 0.2 away in decimal: the binary rounding decides.
    QTest::newRow("50: 49.8 at 0.2") << point << 50.0 << 10.0 << "49.8" << false;
    QTest::newRow("50: 50.2 at 0.2") << point << 50.0 << 10.0 << "50.2" << false;
    QTest::newRow("-100: -100") << point << -100.0 << 10.0 << "-100" << true;
    QTest::newRow("-100: 100") << point << -100.0 << 10.0 << "100" << false;
    QTest::newRow("3: 3.15, step 1") << point << 3.0 << 1.0 << "3.15" << true;
    QTest::newRow("3: 2.75, step 1") << point << 3.0 << 1.0 << "2.75" << false;
    QTest::newRow("2.5: 2.35, step 0.5") << point << 2.5 << 0.5 << "2.35" << true;
    // Half of 0.5 is 0.25, so the 0.2 still applies; 2.7 lies exactly 0.2 away and the limit
    // itself does not count as right.
    QTest::newRow("2.5: 2.7, step 0.5") << point << 2.5 << 0.5 << "2.7" << false;
    QTest::newRow("1.55: itself") << point << a155 << 0.01 << "1.55" << true;
    // With a step of 0.01 the tolerance falls to 0.005: 1.554 is 0.004 away and passes, 1.556 is
    // 0.006 away and fails.
    QTest::newRow("1.55: 1.554") << point << a155 << 0.01 << "1.554" << true;
    QTest::newRow("1.55: 1.556") << point << a155 << 0.01 << "1.556" << false;
    QTest::newRow("1.55: 1.546") << point << a155 << 0.01 << "1.546" << true;
    QTest::newRow("1.55: 1.544") << point << a155 << 0.01 << "1.544" << false;
    // This row and the next two are less than 0.2 away, by 0.05, 0.15 and 0.15. They would pass if
    // the step were ignored, so they guard the finer tolerance.
    QTest::newRow("1.55: 1.60") << point << a155 << 0.01 << "1.60" << false;
    QTest::newRow("1.55: 1.70") << point << a155 << 0.01 << "1.70" << false;
    QTest::newRow("1.55: 1.4") << point << a155 << 0.01 << "1.4" << false;
    QTest::newRow("1.745: 1.8") << point << 1.745 << 0.001 << "1.8" << false;
    // Half of 0.001 is 0.0005, which separates 1.7554 (0.0004 away) from 1.7556 (0.0006 away).
    QTest::newRow("1.755: 1.7554") << point << 1.755 << 0.001 << "1.7554" << true;
    QTest::newRow("1.755: 1.7556") << point << 1.755 << 0.001 << "1.7556" << false;
    QTest::newRow("1.755: 1.76") << point << 1.755 << 0.001 << "1.76" << false;
    const QChar virgule(',');
    QTest::newRow("comma: 49,8 for 50") << virgule << 50.0 << 10.0 << "49,8" << false;
    QTest::newRow("comma: 50,1 for 50") << virgule << 50.0 << 10.0 << "50,1" << true;
    QTest::newRow("comma: 1,554 for 1.55") << virgule << a155 << 0.01 << "1,554" << true;
    QTest::newRow("comma: 1,556 for 1.55") << virgule << a155 << 0.01 << "1,556" << false;
    // The other mark means the same number.
    QTest::newRow("point: 1,554 for 1.55") << point << a155 << 0.01 << "1,554" << true;
    QTest::newRow("point: 1,556 for 1.55") << point << a155 << 0.01 << "1,556" << false;
    QTest::newRow("comma: 1.554 for 1.55") << virgule << a155 << 0.01 << "1.554" << true;
    QTest::newRow("comma: 49.8 for 50") << virgule << 50.0 << 10.0 << "49.8" << false;
    // An exponent is accepted in a typed answer: -1.5e1 is -15, equal to the abscissa.
    QTest::newRow("comma: -1.5e1 for -15") << virgule << -15.0 << 10.0 << "-1.5e1" << true;
    // A system mark that is neither: both are read.
    const QChar momayyez(0x066B);
    QTest::newRow("other mark: 1.554 for 1.55") << momayyez << a155 << 0.01 << "1.554" << true;
    QTest::newRow("other mark: 1,554 for 1.55") << momayyez << a155 << 0.01 << "1,554" << true;
}

void TestJugement::reponseLue() {
    QFETCH(QChar, separateur);
    QFETCH(double, abscisse);
    QFETCH(double, pas);
    QFETCH(QString, texte);
    QFETCH(bool, juste);
    // Has to come before the judgement, so that the text is read under the mark of its row.
    SetDecimalSeparator(separateur);
    QCOMPARE(ReponseLueJuste(abscisse, texte, pas), juste);
}

// The step comes from the labelled graduations of the series: one grid step
// between neighbours, ten between far-apart ones, U in the custom case.
void TestJugement::reponseLueDansLaSerie_data() {
    QTest::addColumn<QChar>("chiffre");
    QTest::addColumn<double>("depart");
    QTest::addColumn<double>("unite");
    QTest::addColumn<int>("m");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("juste");
    // The column m is the index of the draw, not a value: in case 1 index 10 stands for the
    // abscissa 0, in case 2 index 15 stands for 50. The row name gives the abscissa first, then
    // the answer.
    QTest::newRow("1: 0 for 0.15") << QChar('1') << 0.0 << 1.0 << 10 << "0.15" << true;
    QTest::newRow("1: 0 for 0.25") << QChar('1') << 0.0 << 1.0 << 10 << "0.25" << false;
    QTest::newRow("2: 50 for 50.1") << QChar('2') << 0.0 << 1.0 << 15 << "50.1" << true;
    QTest::newRow("2: 50 for 49.7") << QChar('2') << 0.0 << 1.0 << 15 << "49.7" << false;
    QTest::newRow("3: -2.5 for -2.35") << QChar('3') << 0.0 << 1.0 << 5 << "-2.35" << true;
    QTest::newRow("4: 1.55 for 1.554") << QChar('4') << 0.0 << 1.0 << 10 << "1.554" << true;
    QTest::newRow("4: 1.55 for 1.556") << QChar('4') << 0.0 << 1.0 << 10 << "1.556" << false;
    QTest::newRow("4: 1.55 for 1.70") << QChar('4') << 0.0 << 1.0 << 10 << "1.70" << false;
    QTest::newRow("4: 1.55 for 1.75") << QChar('4') << 0.0 << 1.0 << 10 << "1.75" << false;
    QTest::newRow("5: 1.755 for 1.7554") << QChar('5') << 0.0 << 1.0 << 10 << "1.7554" << true;
    QTest::newRow("5: 1.755 for 1.7556") << QChar('5') << 0.0 << 1.0 << 10 << "1.7556" << false;
    // Case 6 with a unit of 0.4 or more keeps the 0.2, a smaller one asks for
    // half its step.
    QTest::newRow("6 U=0.5: 4.5 for 4.65") << QChar('6') << 2.0 << 0.5 << 5 << "4.65" << true;
    QTest::newRow("6 U=0.5: 4.5 for 4.75") << QChar('6') << 2.0 << 0.5 << 5 << "4.75" << false;
    // In case 6 the abscissa is depart + m * unite, here 2 + 5 * 0.25 = 3.25. Half the step is
    // 0.125, so 3.35 (0.1 away) is right, while 3.4 (0.15 away) is wrong although it is within
    // 0.2.
    QTest::newRow("6 U=0.25: 3.25 for 3.35") << QChar('6') << 2.0 << 0.25 << 5 << "3.35" << true;
    QTest::newRow("6 U=0.25: 3.25 for 3.4") << QChar('6') << 2.0 << 0.25 << 5 << "3.4" << false;
    QTest::newRow("6 U=0.02: 2.1 for 2.105") << QChar('6') << 2.0 << 0.02 << 5 << "2.105" << true;
    QTest::newRow("6 U=0.02: 2.1 for 2.12") << QChar('6') << 2.0 << 0.02 << 5 << "2.12" << false;
}

void TestJugement::reponseLueDansLaSerie() {
    QFETCH(QChar, chiffre);
    QFETCH(double, depart);
    QFETCH(double, unite);
    QFETCH(int, m);
    QFETCH(QString, texte);
    QFETCH(bool, juste);
    TSerieExercice exercice;
    const Graduations g = GraduationsDuCas(chiffre, depart, unite);
    exercice.AppliquerGraduations(g);
    TData question;
    // The abscissa is drawn from the same graduations the series was given. With graduations of
    // another case, the step used for the tolerance would not match the question.
    question.Abscisse = AbscisseTiree(chiffre, false, g, m);
    // The series receives the address of a local variable, so the question must stay alive until
    // the judgement below has been made.
    exercice.QuestionCourante = &question;
    QCOMPARE(exercice.ReponseLueJuste(texte), juste);
}

// Not a number with either mark: the platform's conversion error, with the
// typed text.
void TestJugement::reponseNonNumerique_data() {
    QTest::addColumn<QChar>("separateur");
    QTest::addColumn<QString>("texte");
    QTest::newRow("letter") << QChar('.') << "a";
    QTest::newRow("empty") << QChar('.') << "";
    // One comma and one point together cannot be a number, whichever of the two is taken as the
    // decimal mark; the next row checks the same thing with the roles exchanged.
    QTest::newRow("both marks under a comma locale") << QChar(',') << "1,5.3";
    QTest::newRow("both marks under a point locale") << QChar('.') << "1.5,3";
    QTest::newRow("two commas under a point locale") << QChar('.') << "1,5,3";
    QTest::newRow("a mark alone") << QChar(',') << ".";
}

void TestJugement::reponseNonNumerique() {
    QFETCH(QChar, separateur);
    QFETCH(QString, texte);
    SetDecimalSeparator(separateur);
    try {
        ReponseLueJuste(1.0, texte, 1.0);
        // Reached only when the call returns normally. The returned verdict is ignored on purpose:
        // for such a text even "wrong" would be a failure, since an exception is expected.
        QFAIL("no conversion error");
    } catch (const PlatformError& e) {
        // The text is quoted as typed, so the empty row expects two quotes with nothing between
        // them.
        QCOMPARE(e.Message(), QString("'%1' n'est pas une valeur flottante correcte").arg(texte));
    }
}

// A long pasted answer: the error box quotes at most 40 characters, so that
// it fits the screen, whichever decimal mark the system has.
void TestJugement::reponseCollee_data() {
    QTest::addColumn<QChar>("separateur");
    QTest::newRow("point") << QChar('.');
    QTest::newRow("comma") << QChar(',');
}

void TestJugement::reponseCollee() {
    QFETCH(QChar, separateur);
    SetDecimalSeparator(separateur);
    try {
        // The final letter is what makes the text unreadable as a number; it lies far beyond the
        // part that gets quoted.
        ReponseLueJuste(1.0, QString(400, u'4') + "a", 1.0);
        QFAIL("no conversion error");
    } catch (const PlatformError& e) {
        // The 40 characters between the quotes are 39 digits and one ellipsis, so the ellipsis
        // counts towards the limit.
        QCOMPARE(e.Message(), QString(39, u'4').prepend('\'') + QChar(0x2026) +
                                  "' n'est pas une valeur flottante correcte");
    }
}

// Columns of the number line (438 pixels, 20 per unit: column p shows
// x = p / 20 - 10.95) against a point at plane abscissa b.
void TestJugement::pointPlace_data() {
    QTest::addColumn<int>("colonne");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("e");
    QTest::addColumn<bool>("juste");
    // Column 219 is x = 0. With e = 1 the tolerance is a third of a unit: column 213 is at -0.3
    // and right, column 212 at -0.35 and wrong.
    QTest::newRow("e=1 212") << 212 << 0.0 << 1.0 << false;
    QTest::newRow("e=1 213") << 213 << 0.0 << 1.0 << true;
    QTest::newRow("e=1 219") << 219 << 0.0 << 1.0 << true;
    QTest::newRow("e=1 225") << 225 << 0.0 << 1.0 << true;
    QTest::newRow("e=1 226") << 226 << 0.0 << 1.0 << false;
    QTest::newRow("e=10 208") << 208 << 0.0 << 10.0 << false;
    // With e = 10 the tolerance widens to half a unit: column 210 is at -0.45 and right, column
    // 208 at -0.55 and wrong.
    QTest::newRow("e=10 210") << 210 << 0.0 << 10.0 << true;
    QTest::newRow("e=10 219") << 219 << 0.0 << 10.0 << true;
    QTest::newRow("e=10 228") << 228 << 0.0 << 10.0 << true;
    QTest::newRow("e=10 230") << 230 << 0.0 << 10.0 << false;
    // Exactly half a step away: wrong, whatever the binary rounding.
    QTest::newRow("e=10 209, half a step") << 209 << 0.0 << 10.0 << false;
    QTest::newRow("e=10 229, half a step") << 229 << 0.0 << 10.0 << false;
    QTest::newRow("e=1 b=-10 at 19") << 19 << -10.0 << 1.0 << true;
    QTest::newRow("e=1 b=-10 at 26") << 26 << -10.0 << 1.0 << false;
    // Column 410 is x = 9.55, 0.45 from the point at 10; column 408 is x = 9.45, 0.55 away.
    QTest::newRow("e=10 b=10 at 410") << 410 << 10.0 << 10.0 << true;
    QTest::newRow("e=10 b=10 at 408") << 408 << 10.0 << 10.0 << false;
}

void TestJugement::pointPlace() {
    QFETCH(int, colonne);
    QFETCH(double, b);
    QFETCH(double, e);
    QFETCH(bool, juste);
    const double x = colonne / 20.0 - 10.95;
    QCOMPARE(PointPlaceJuste(x, b, e), juste);
}

// The same tolerances reached through a drawn series: cases 1 to 3 have
// their labelled graduations one step apart, cases 4 to 6 ten steps apart.
void TestJugement::pointPlaceDansLaSerie_data() {
    QTest::addColumn<QChar>("chiffre");
    QTest::addColumn<double>("abscisse");
    QTest::addColumn<int>("premiere"); // first right column
    QTest::addColumn<int>("derniere"); // last right column
    // Each range is centred on the column of the point: 6 columns on either side for cases 1 to 3,
    // 9 for cases 4 and 5. Here the point is at column 219, giving 213 to 225.
    QTest::newRow("1 at 0") << QChar('1') << 0.0 << 213 << 225;
    // The abscissa is a value of the line, not a plane position: with a step of 10, 30 is at x =
    // 3, column 279.
    QTest::newRow("2 at 30") << QChar('2') << 30.0 << 273 << 285;
    QTest::newRow("3 at -2.5") << QChar('3') << -2.5 << 113 << 125;
    QTest::newRow("4 at 1.55") << QChar('4') << 1.55 << 210 << 228;
    // 1.757 is two steps of 0.001 to the right of 1.755, the value at x = 0, so the centre is
    // column 259.
    QTest::newRow("5 at 1.757") << QChar('5') << 1.757 << 250 << 268;
}

void TestJugement::pointPlaceDansLaSerie() {
    QFETCH(QChar, chiffre);
    QFETCH(double, abscisse);
    QFETCH(int, premiere);
    QFETCH(int, derniere);
    TSerieExercice exercice;
    const Graduations g = GraduationsDuCas(chiffre);
    exercice.AppliquerGraduations(g);
    TData question;
    question.Abscisse = abscisse;
    exercice.QuestionCourante = &question;
    // Ten steps apart, the columns next to the right ones lie exactly half a
    // step away: wrong.
    for (int colonne = premiere - 3; colonne <= derniere + 3; ++colonne) {
        // Both ends are included, and the loop goes three columns beyond them, so a tolerance too
        // wide fails as well as one too narrow.
        const bool attendu = colonne >= premiere && colonne <= derniere;
        // One row covers many columns, so the message names the column that failed; the first
        // failure ends the row.
        QVERIFY2(exercice.PointPlaceJuste(colonne / 20.0 - 10.95) == attendu,
                 qPrintable(QString("column %1").arg(colonne)));
    }
}

namespace {

// The precision cases with the graduations they draw on, the custom case
// with a few units.
struct CasDeLimite {
    // Goes through %s into the names made by addRow, hence a plain C string.
    const char* nom;
    QChar chiffre;
    // depart and unite are the S and U of the custom case, handed to GraduationsDuCas together
    // with the digit.
    double depart;
    double unite;
};
// Both limit tests build their rows from this table, so a case added here is swept in reading and
// in placing. The units of case 6 fall on both sides of 0.4, where half a step equals 0.2.
const CasDeLimite kCas[] = {
    {"1", QChar('1'), 0, 1},
    {"2", QChar('2'), 0, 1},
    {"3", QChar('3'), 0, 0.5},
    {"4", QChar('4'), 0, 1},
    {"5", QChar('5'), 0, 1},
    {"6 S=2 U=0.5", QChar('6'), 2, 0.5},
    {"6 S=2 U=0.25", QChar('6'), 2, 0.25},
    {"6 S=-1 U=0.02", QChar('6'), -1, 0.02},
    {"6 S=0.1 U=0.3", QChar('6'), 0.1, 0.3},
    {"6 S=100 U=10", QChar('6'), 100, 10},
};

// n / 10^decimales written as the pupil would type it, with the mark given.
QString Ecrit(long long n, int decimales, QChar marque) {
    const bool negatif = n < 0;
    // Padding to decimales + 1 digits guarantees at least one digit before the mark. With 6
    // decimals, -50000 becomes 0050000, split into 0 and 050000, and ends as -0,05 with a comma.
    QString chiffres = QString::number(negatif ? -n : n).rightJustified(decimales + 1, u'0');
    QString entier = chiffres.left(chiffres.size() - decimales);
    QString fraction = chiffres.right(decimales);
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    // The sign was set aside before padding, so that no zero lands in front of it. When the
    // fraction is empty the mark is dropped too: 5000000 gives 5, not 5 followed by a mark.
    return (negatif ? QStringLiteral("-") : QString()) + entier +
           (fraction.isEmpty() ? QString() : marque + fraction);
}

} // namespace

// Every question each case can draw, answered exactly at the limit (0.2, or
// half a step where the grid is finer) on both sides: always wrong, as the
// help says ("à moins de"); a millionth inside it: right.
void TestJugement::limiteEnModeLire_data() {
    QTest::addColumn<QChar>("chiffre");
    QTest::addColumn<double>("depart");
    QTest::addColumn<double>("unite");
    QTest::addColumn<int>("m");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("juste");
    // Must stay in accord with million below: the integers are built in millionths and Ecrit puts
    // the mark back six digits from the right.
    constexpr int decimales = 6;
    const long long million = 1000000;
    for (const CasDeLimite& cas : kCas) {
        const Graduations g = GraduationsDuCas(cas.chiffre, cas.depart, cas.unite);
        // Value of one grid step: the gap between two labelled graduations divided by the number
        // of steps between them, which is 1 or 10 depending on the case.
        const long double pas =
            (long double)(g.ValeurGradu2 - g.ValeurGradu1) / (g.PositionGradu2 - g.PositionGradu1);
        // Working in whole millionths removes the binary noise, so that "exactly at the limit" is
        // really exact. A step of 0.01 gives 5000, a step of 0.25 gives 125000, and a step of 10
        // is capped at 200000.
        const long long tolerance =
            std::min(200000LL, std::llround(pas * million / 2)); // in millionths
        // The number of draws is asked of the exercise code, so the sweep follows the series when
        // its range changes.
        for (int m = 0; m < NombreDeTirages(cas.chiffre, false); ++m) {
            const double a = AbscisseTiree(cas.chiffre, false, g, m);
            const long long juste = std::llround((long double)a * million);
            // Alternating by parity covers both marks without doubling the table.
            const QChar marque = m % 2 ? QChar(',') : QChar('.');
            for (const int signe : {-1, 1}) {
                const QString cote = signe < 0 ? "below" : "above";
                // For case 4 with m = 10 the abscissa is 1550000 millionths, so the two texts at
                // the limit are 1.545 and 1.555, both wrong.
                QTest::addRow("%s m=%d at the limit %s", cas.nom, m, qPrintable(cote))
                    << cas.chiffre << cas.depart << cas.unite << m
                    << Ecrit(juste + signe * tolerance, decimales, marque) << false;
                // One millionth closer to the abscissa: 1.545001 and 1.554999 in the same example,
                // both right.
                QTest::addRow("%s m=%d just inside %s", cas.nom, m, qPrintable(cote))
                    << cas.chiffre << cas.depart << cas.unite << m
                    << Ecrit(juste + signe * (tolerance - 1), decimales, marque) << true;
            }
        }
    }
    // The examples of the help and of the reports.
    QTest::newRow("5 for 5,2") << QChar('1') << 0.0 << 1.0 << 15 << "5,2" << false;
    QTest::newRow("50 for 50,2") << QChar('2') << 0.0 << 1.0 << 15 << "50,2" << false;
    QTest::newRow("1,64 for 1,645") << QChar('4') << 0.0 << 1.0 << 19 << "1,645" << false;
    // 1,615 is 0.005 below 1.62, exactly half a step of 0.01; the row before has the same distance
    // on the upper side.
    QTest::newRow("1,62 for 1,615") << QChar('4') << 0.0 << 1.0 << 17 << "1,615" << false;
}

void TestJugement::limiteEnModeLire() {
    QFETCH(QChar, chiffre);
    QFETCH(double, depart);
    QFETCH(double, unite);
    QFETCH(int, m);
    QFETCH(QString, texte);
    QFETCH(bool, juste);
    // The comma is fixed for the whole sweep, so the rows with odd m use the system mark and those
    // with even m the other one.
    SetDecimalSeparator(QChar(','));
    TSerieExercice exercice;
    const Graduations g = GraduationsDuCas(chiffre, depart, unite);
    exercice.AppliquerGraduations(g);
    TData question;
    // The row carries only the arguments of the draw; the same call as in the data function
    // recomputes the abscissa, so the two cannot differ.
    question.Abscisse = AbscisseTiree(chiffre, false, g, m);
    exercice.QuestionCourante = &question;
    QCOMPARE(exercice.ReponseLueJuste(texte), juste);
}

// Every question of every case, clicked on the columns around its point
// (438 pixels, 20 per unit, column p at x = p / 20 - 10.95): ten steps apart
// the limit is half a grid step, 10 columns, and a click exactly there is
// wrong; one step apart it is a third of a step, between 6 and 7 columns.
void TestJugement::limiteEnModePlacer_data() {
    QTest::addColumn<QChar>("chiffre");
    QTest::addColumn<double>("depart");
    QTest::addColumn<double>("unite");
    QTest::addColumn<int>("m");
    QTest::addColumn<int>("decalage"); // columns from the point's
    QTest::addColumn<bool>("juste");
    for (const CasDeLimite& cas : kCas) {
        const Graduations g = GraduationsDuCas(cas.chiffre, cas.depart, cas.unite);
        const bool dixPas = g.PositionGradu2 - g.PositionGradu1 > 1;
        // At 20 columns per unit, 9 columns are 0.45, below one half, and 6 columns are 0.3, below
        // one third. The next column, 10 or 7, gives 0.5 or 0.35 and must be refused.
        const int dernierJuste = dixPas ? 9 : 6;
        for (int m = 0; m < NombreDeTirages(cas.chiffre, false); ++m)
            for (const int signe : {-1, 1}) {
                // The %+d keeps the sign in the name, which tells the left row from the right one,
                // such as -9 and +9.
                QTest::addRow("%s m=%d %+d", cas.nom, m, signe * dernierJuste)
                    << cas.chiffre << cas.depart << cas.unite << m << signe * dernierJuste << true;
                QTest::addRow("%s m=%d %+d", cas.nom, m, signe * (dernierJuste + 1))
                    << cas.chiffre << cas.depart << cas.unite << m << signe * (dernierJuste + 1)
                    << false;
            }
    }
}

void TestJugement::limiteEnModePlacer() {
    QFETCH(QChar, chiffre);
    QFETCH(double, depart);
    QFETCH(double, unite);
    QFETCH(int, m);
    QFETCH(int, decalage);
    QFETCH(bool, juste);
    TSerieExercice exercice;
    const Graduations g = GraduationsDuCas(chiffre, depart, unite);
    exercice.AppliquerGraduations(g);
    TData question;
    question.Abscisse = AbscisseTiree(chiffre, false, g, m);
    exercice.QuestionCourante = &question;
    // Inverse of the column formula: the value 50 of case 2 is at x = 5, column (5 + 10.95) * 20 =
    // 319. Rounding before adding the offset keeps binary noise from shifting the click by a
    // column.
    const long colonne =
        std::lround((exercice.PositionDeValeur(question.Abscisse) + 10.95) * 20) + decalage;
    QCOMPARE(exercice.PointPlaceJuste(colonne / 20.0 - 10.95), juste);
}

// The typed text held exactly, as the general grammar reads it.
void TestJugement::decimalDuTexte_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QChar>("marque");
    QTest::addColumn<bool>("lu");
    QTest::addColumn<qlonglong>("chiffres");
    QTest::addColumn<int>("exposant");
    QTest::newRow("1,645") << "1,645" << QChar(',') << true << 1645LL << -3;
    // The value is chiffres * 10^exposant. Outer blanks are skipped and trailing zeros are kept:
    // -0.50 is -50 with exponent -2, not -5 with exponent -1.
    QTest::newRow("blanks and sign") << "  -0.50 " << QChar('.') << true << -50LL << -2;
    // The written exponent adds to the one from the decimals: one decimal gives -1, e1 gives +1,
    // hence 0.
    QTest::newRow("exponent") << "-1.5e1" << QChar('.') << true << -15LL << 0;
    QTest::newRow("no digit before the mark") << ",5" << QChar(',') << true << 5LL << -1;
    // Zero has a single form, with exponent 0, however many decimals were typed.
    QTest::newRow("zero") << "0,000" << QChar(',') << true << 0LL << 0;
    QTest::newRow("leading zeros") << "007" << QChar('.') << true << 7LL << 0;
    // Only the mark passed in is accepted here, unlike in a judged answer, where either mark is
    // read. In the refused rows the last two columns are fillers that are not compared.
    QTest::newRow("the other mark") << "1.5" << QChar(',') << false << 0LL << 0;
    QTest::newRow("a mark alone") << "." << QChar('.') << false << 0LL << 0;
    QTest::newRow("letters") << "1a" << QChar('.') << false << 0LL << 0;
    QTest::newRow("too many digits") << QString(40, u'7') << QChar('.') << false << 0LL << 0;
    QTest::newRow("exponent without digits") << "1e" << QChar('.') << false << 0LL << 0;
}

void TestJugement::decimalDuTexte() {
    QFETCH(QString, texte);
    QFETCH(QChar, marque);
    QFETCH(bool, lu);
    QFETCH(qlonglong, chiffres);
    QFETCH(int, exposant);
    const std::optional<DecimalExact> d = DecimalDuTexte(texte, marque);
    QCOMPARE(d.has_value(), lu);
    // Without this return the refused rows would dereference an empty optional.
    if (!lu)
        return;
    QCOMPARE(qlonglong(d->Chiffres), chiffres);
    QCOMPARE(d->Exposant, exposant);
}

// A decimal rounded to a digit, exactly: halfway goes where it is told.
void TestJugement::arrondiAuChiffre_data() {
    QTest::addColumn<qlonglong>("chiffres");
    QTest::addColumn<int>("exposant");
    QTest::addColumn<int>("chiffre"); // the exponent kept
    // The enumeration travels through the table as an int and is cast back at the call.
    QTest::addColumn<int>("moitie");  // SensDeLaMoitie
    QTest::addColumn<qlonglong>("attendus");
    QTest::addColumn<int>("exposantAttendu");
    const int loin = int(SensDeLaMoitie::LoinDeZero);
    const int haut = int(SensDeLaMoitie::VersLeHaut);
    const int bas = int(SensDeLaMoitie::VersLeBas);
    // 15725 at exponent -4, cut to exponent -3, is 1572.5: a true halfway, so the direction
    // decides between 1572 and 1573.
    QTest::newRow("1,5725 halfway, away from 0") << 15725LL << -4 << -3 << loin << 1573LL << -3;
    QTest::newRow("1,5725 halfway, up") << 15725LL << -4 << -3 << haut << 1573LL << -3;
    QTest::newRow("1,5725 halfway, down") << 15725LL << -4 << -3 << bas << 1572LL << -3;
    QTest::newRow("-1,5725 halfway, away from 0") << -15725LL << -4 << -3 << loin << -1573LL << -3;
    // Up means towards greater values, not greater magnitude: -1572.5 goes to -1572 here and to
    // -1573 in the row for down.
    QTest::newRow("-1,5725 halfway, up") << -15725LL << -4 << -3 << haut << -1572LL << -3;
    QTest::newRow("-1,5725 halfway, down") << -15725LL << -4 << -3 << bas << -1573LL << -3;
    QTest::newRow("past halfway, whatever the side") << 15726LL << -4 << -3 << bas << 1573LL << -3;
    QTest::newRow("short of halfway, whatever the side")
        << -15724LL << -4 << -3 << bas << -1572LL << -3;
    // A positive exponent rounds to tens: 505 is 50.5 tens, giving 50 or 51 with exponent 1.
    QTest::newRow("505 to the ten, down") << 505LL << 0 << 1 << bas << 50LL << 1;
    QTest::newRow("505 to the ten, up") << 505LL << 0 << 1 << haut << 51LL << 1;
    // The number already stops at the digit asked for, so it comes back unchanged.
    QTest::newRow("coarse enough already") << 15LL << -1 << -1 << loin << 15LL << -1;
    // A result of zero takes exponent 0 instead of the -3 requested, the same form that
    // DecimalDuTexte gives to zero.
    QTest::newRow("-0,0004 to 0, no sign") << -4LL << -4 << -3 << loin << 0LL << 0;
    QTest::newRow("-0,0005 away from 0") << -5LL << -4 << -3 << loin << -1LL << -3;
    // Forty digits are dropped at once; 10^40 does not fit in a 64-bit integer, so a plain power
    // of ten as divisor would overflow.
    QTest::newRow("40 digits below: 0") << 9LL << -40 << 0 << loin << 0LL << 0;
}

void TestJugement::arrondiAuChiffre() {
    QFETCH(qlonglong, chiffres);
    QFETCH(int, exposant);
    QFETCH(int, chiffre);
    QFETCH(int, moitie);
    QFETCH(qlonglong, attendus);
    QFETCH(int, exposantAttendu);
    const DecimalExact r =
        ArrondiAuChiffre(DecimalExact{chiffres, exposant}, chiffre, SensDeLaMoitie(moitie));
    // Digits and exponent are compared separately, so an equal value in another form, such as
    // 15730 at -4 for 1573 at -3, would fail.
    QCOMPARE(qlonglong(r.Chiffres), attendus);
    QCOMPARE(r.Exposant, exposantAttendu);
}

// The moc output is included right after this because the Q_OBJECT class is declared in a source
// file and not in a header.
QTEST_MAIN(TestJugement)
#include "tst_jugement.moc"
