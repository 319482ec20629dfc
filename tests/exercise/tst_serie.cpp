/*
 * Checks how a series of ten number-line questions is prepared and then walked through. The mode
 * and the case digit come from Parametre or from a scripted dialog, the digit fixes two
 * graduations, and scripted draws turn those into abscissas. The tests go from the small functions
 * (graduations, validation, points) up to TSerieExercice as a whole, with FauxDialogue and
 * RandomScript making the choices and the draws predictable. The table tests take their rows from
 * the matching _data slot, which QtTest runs first. The decimal separator set in initTestCase is
 * shared by the tests that format or parse numbers.
 */
#include "common/fauxdialogue.h"
#include "exercise/serie.h"
#include "platform/messagebox.h"
#include "platform/numberformat.h"
#include "platform/random.h"

#include <QtTest>

#include <stdexcept>

using namespace platform;

// The abscisses and preset tables keep a Choix in a column, which QtTest stores through the
// meta-type system. The macro has to stand outside any namespace and before those tables use the
// type.
Q_DECLARE_METATYPE(Choix)

class TestSerie : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this slot once, before the other tests.
    void initTestCase();
    void listeGardeSesQuestions();
    void graduations_data();
    void graduations();
    void abscisses_data();
    void abscisses();
    void toutesLesAbscissesSontCellesAttendues_data();
    void toutesLesAbscissesSontCellesAttendues();
    void preset_data();
    void preset();
    void dialogueFermeSansOkDonneSesChoix();
    void personnaliseRefuseRedemandeLeDialogue();
    void validerPersonnalise_data();
    void validerPersonnalise();
    void pointsParQuestion_data();
    void pointsParQuestion();
    void preparerSerie();
    void questionsDansLOrdrePuisFin();
};

// The expected texts are written with a point ("0.5", "1.745"), so the separator is fixed here
// instead of being left to the machine's locale. The "comma start" row also depends on it, since
// "1,5" must be refused.
void TestSerie::initTestCase() {
    SetDecimalSeparator(QLatin1Char('.'));
}

// Add takes ownership and hands back a plain pointer to the same object, so a caller can fill a
// question in after adding it. That pointer must stay good when the list grows: a is compared
// again once b is in. An index past the end or below zero throws instead of returning null.
void TestSerie::listeGardeSesQuestions() {
    TDataList liste;
    QCOMPARE(liste.Count(), 0);
    TData* a = liste.Add(std::make_unique<TData>());
    QCOMPARE(a->Abscisse, 0.0);
    a->Abscisse = 2.5;
    TData* b = liste.Add(std::make_unique<TData>());
    QCOMPARE(liste.Count(), 2);
    QCOMPARE(liste.Items(0), a);
    QCOMPARE(liste.Items(1), b);
    QCOMPARE(liste.Items(0)->Abscisse, 2.5);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, liste.Items(2));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, liste.Items(-1));
}

// v1 and v2 are the values written at the two labelled graduations, p1 and p2 their positions on a
// line that runs from -10 to 10. The whole line gives 21 draws. Case 6 with positive numbers
// begins at its left label, position -5, hence 16 draws.
void TestSerie::graduations_data() {
    QTest::addColumn<QChar>("chiffre");
    QTest::addColumn<double>("v1");
    QTest::addColumn<double>("v2");
    QTest::addColumn<double>("p1");
    QTest::addColumn<double>("p2");
    QTest::addColumn<int>("tiragesPositifs");
    QTest::addColumn<int>("tiragesRelatifs");
    QTest::newRow("1 départ 0, unité 1") << QChar('1') << 0.0 << 1.0 << 0.0 << 1.0 << 21 << 21;
    QTest::newRow("2 départ 0, unité 10") << QChar('2') << 0.0 << 10.0 << 0.0 << 1.0 << 21 << 21;
    QTest::newRow("3 départ 0, unité 0,5") << QChar('3') << 0.0 << 0.5 << 0.0 << 1.0 << 21 << 21;
    QTest::newRow("4 environs de 1,5") << QChar('4') << 1.5 << 1.6 << -5.0 << 5.0 << 21 << 21;
    QTest::newRow("5 environs de 1,75") << QChar('5') << 1.75 << 1.76 << -5.0 << 5.0 << 21 << 21;
    QTest::newRow("6 départ 2, unité 0.5") << QChar('6') << 2.0 << 7.0 << -5.0 << 5.0 << 16 << 21;
}

void TestSerie::graduations() {
    QFETCH(QChar, chiffre);
    QFETCH(double, v1);
    QFETCH(double, v2);
    QFETCH(double, p1);
    QFETCH(double, p2);
    QFETCH(int, tiragesPositifs);
    QFETCH(int, tiragesRelatifs);
    // 2 and 0.5 are the custom start and unit. They show in case 6 alone, whose second label is
    // ten units on: 2 + 10 x 0.5 = 7. The rows for cases 1 to 5 expect fixed values whatever is
    // passed here.
    const Graduations g = GraduationsDuCas(chiffre, 2, 0.5L);
    QCOMPARE(g.ValeurGradu1, v1);
    QCOMPARE(g.ValeurGradu2, v2);
    QCOMPARE(g.PositionGradu1, p1);
    QCOMPARE(g.PositionGradu2, p2);
    QCOMPARE(NombreDeTirages(chiffre, false), tiragesPositifs);
    QCOMPARE(NombreDeTirages(chiffre, true), tiragesRelatifs);
}

// Each case drawn through the whole series: the first draw, the last and
// the middle one, with where the abscissa lands on the plane.
void TestSerie::abscisses_data() {
    QTest::addColumn<Choix>("choix");
    QTest::addColumn<int>("m");
    QTest::addColumn<QString>("abscisse");
    QTest::addColumn<double>("position");
    // Builds the dialog's answer for one row. precision counts from 0, so 5 means case 6, the one
    // that needs a start and a unit. For the other cases the last three arguments are ignored.
    // nombres is 0 for positive numbers, 1 for relative ones.
    auto cas = [](int precision, int nombres = 0, const char* depart = "2",
                  const char* unite = "0.5") {
        Choix c = precision == 5 ? Personnalise(nombres, depart, unite) : Choix();
        c.precision = precision;
        return c;
    };
    QTest::newRow("1 m=0") << cas(0) << 0 << "-10" << -10.0;
    QTest::newRow("1 m=10") << cas(0) << 10 << "0" << 0.0;
    QTest::newRow("1 m=20") << cas(0) << 20 << "10" << 10.0;
    QTest::newRow("2 m=0") << cas(1) << 0 << "-100" << -10.0;
    QTest::newRow("2 m=10") << cas(1) << 10 << "0" << 0.0;
    QTest::newRow("2 m=20") << cas(1) << 20 << "100" << 10.0;
    QTest::newRow("3 m=0") << cas(2) << 0 << "-5" << -10.0;
    QTest::newRow("3 m=11") << cas(2) << 11 << "0.5" << 1.0;
    QTest::newRow("3 m=20") << cas(2) << 20 << "5" << 10.0;
    // The labels 1.5 and 1.6 stand ten positions apart, so one position is worth 0.01. Draw 0 is
    // position -10, five positions left of the 1.5 label: 1.5 - 5 x 0.01 = 1.45.
    QTest::newRow("4 m=0") << cas(3) << 0 << "1.45" << -10.0;
    QTest::newRow("4 m=10") << cas(3) << 10 << "1.55" << 0.0;
    QTest::newRow("4 m=20") << cas(3) << 20 << "1.65" << 10.0;
    QTest::newRow("5 m=0") << cas(4) << 0 << "1.745" << -10.0;
    QTest::newRow("5 m=10") << cas(4) << 10 << "1.755" << 0.0;
    QTest::newRow("5 m=20") << cas(4) << 20 << "1.765" << 10.0;
    // With positive numbers draw 0 falls on the start value itself, at position -5. Draw 7 is then
    // 2 + 7 x 0.5 = 5.5, at position 2.
    QTest::newRow("6 positifs m=0") << cas(5, 0) << 0 << "2" << -5.0;
    QTest::newRow("6 positifs m=7") << cas(5, 0) << 7 << "5.5" << 2.0;
    QTest::newRow("6 positifs m=15") << cas(5, 0) << 15 << "9.5" << 10.0;
    // With relative numbers draw 0 is the left end of the line, five units before the start value:
    // 2 - 5 x 0.5 = -0.5.
    QTest::newRow("6 relatifs m=0") << cas(5, 1) << 0 << "-0.5" << -10.0;
    QTest::newRow("6 relatifs m=10") << cas(5, 1) << 10 << "4.5" << 0.0;
    QTest::newRow("6 relatifs m=20") << cas(5, 1) << 20 << "9.5" << 10.0;
    // The graduation that stands for zero is worked out as 0.3 - 3 x 0.1,
    // which is not quite 0 in binary: the pupil must still read "0".
    QTest::newRow("6 relatifs 0.3 / 0.1 m=2") << cas(5, 1, "0.3", "0.1") << 2 << "0" << -8.0;
    // The same zero reached from a negative start: draw 12 is position 2, seven units after the
    // label at -5, so -0.7 + 7 x 0.1.
    QTest::newRow("6 relatifs -0.7 / 0.1 m=12") << cas(5, 1, "-0.7", "0.1") << 12 << "0" << 2.0;
}

void TestSerie::abscisses() {
    QFETCH(Choix, choix);
    QFETCH(int, m);
    QFETCH(QString, abscisse);
    QFETCH(double, position);
    // Parametre is left unset, so the series takes its case from this dialog. The script holds a
    // single draw and starts over when it runs out, which makes the ten questions identical.
    FauxDialogue dialogue({choix});
    RandomScript tirages({m});
    TSerieExercice exercice;
    exercice.PreparerSerie(dialogue);
    QCOMPARE(exercice.Serie->Count(), 10);
    for (int i = 0; i < 10; ++i) {
        const double a = exercice.Serie->Items(i)->Abscisse;
        QCOMPARE(FormatFloat(a), abscisse);
        // QCOMPARE on doubles uses a relative tolerance, which shrinks to nothing around 0. Adding
        // 100 to both sides lets a position such as 0 differ by a rounding error and still match.
        QCOMPARE(exercice.PositionDeValeur(a) + 100, position + 100);
    }
}

// Every abscissa a case can draw, shown as the pupil sees it: the value
// worked out at extended precision never shows a stray last digit.
void TestSerie::toutesLesAbscissesSontCellesAttendues_data() {
    // The expected value is (premier + pas x m) / parUnite. Kept as integers until one last
    // division, it gathers no error from repeated steps: in case 5, draw 3 is 1748 / 1000 = 1.748.
    QTest::addColumn<QChar>("chiffre");
    QTest::addColumn<bool>("relatifs");
    QTest::addColumn<int>("premier");  // the first abscissa, in steps
    QTest::addColumn<int>("pas");      // steps per draw
    QTest::addColumn<int>("parUnite"); // steps in one
    QTest::newRow("1") << QChar('1') << false << -10 << 1 << 1;
    QTest::newRow("2") << QChar('2') << false << -100 << 10 << 1;
    QTest::newRow("3") << QChar('3') << false << -10 << 1 << 2;
    QTest::newRow("4") << QChar('4') << false << 145 << 1 << 100;
    QTest::newRow("5") << QChar('5') << false << 1745 << 1 << 1000;
    QTest::newRow("6 positifs") << QChar('6') << false << 4 << 1 << 2;
    QTest::newRow("6 relatifs") << QChar('6') << true << -1 << 1 << 2;
}

void TestSerie::toutesLesAbscissesSontCellesAttendues() {
    QFETCH(QChar, chiffre);
    QFETCH(bool, relatifs);
    QFETCH(int, premier);
    QFETCH(int, pas);
    QFETCH(int, parUnite);
    const Graduations g = GraduationsDuCas(chiffre, 2, 0.5L);
    // The upper bound comes from the code under test; its value is pinned separately by the
    // graduations table.
    for (int m = 0; m < NombreDeTirages(chiffre, relatifs); ++m) {
        const double a = AbscisseTiree(chiffre, relatifs, g, m);
        const QString attendu = FormatFloat(double(premier + pas * m) / parUnite);
        QVERIFY2(FormatFloat(a) == attendu,
                 qPrintable(QString("m=%1: %2 au lieu de %3").arg(m).arg(FormatFloat(a), attendu)));
        // The text comparison rounds, so the number itself is also held to within 1e-12 of the
        // expected value.
        QVERIFY(qAbs(a - double(premier + pas * m) / parUnite) < 1e-12);
    }
}

// The second character of Parametre decides: a digit from 1 to 5, or 7, means Placer with that
// case, and a dash means Lire with the digit that follows. Anything else brings up the dialog, 6
// included, since that case needs a start and a unit. The choix column often differs from the
// expected result, so a row fails if the wrong source is used.
void TestSerie::preset_data() {
    QTest::addColumn<QString>("parametre");
    QTest::addColumn<Choix>("choix");
    QTest::addColumn<bool>("dialogue");
    QTest::addColumn<bool>("modeLire");
    QTest::addColumn<QChar>("chiffre");
    QTest::addColumn<QString>("theme");
    Choix defaut;
    Choix placer3;
    placer3.mode = 1;
    placer3.precision = 2;
    QTest::newRow("/3") << "/3" << defaut << false << false << QChar('3') << "Placer3";
    QTest::newRow("/-5") << "/-5" << defaut << false << true << QChar('5') << "Lire5";
    QTest::newRow("-1 first character not examined")
        << "-1" << defaut << false << false << QChar('1') << "Placer1";
    QTest::newRow("x-4") << "x-4" << defaut << false << true << QChar('4') << "Lire4";
    QTest::newRow("/25 digit only") << "/25" << defaut << false << false << QChar('2') << "Placer2";
    QTest::newRow("no argument") << "" << defaut << true << true << QChar('1') << "Lire1";
    QTest::newRow("one character") << "/" << defaut << true << true << QChar('1') << "Lire1";
    // Once the dialog is needed it decides the mode too: the dash asked for Lire, but the dialog's
    // mode 1 gives Placer. Its precision 2 gives digit 3, as precision counts from 0.
    QTest::newRow("/- no digit") << "/-" << placer3 << true << false << QChar('3') << "Placer3";
    QTest::newRow("/0") << "/0" << defaut << true << true << QChar('1') << "Lire1";
    QTest::newRow("/6") << "/6" << defaut << true << true << QChar('1') << "Lire1";
    // The dialog would have answered Placer3, so Lire7 shows that the parameter alone was used.
    QTest::newRow("/-7 fractions") << "/-7" << placer3 << false << true << QChar('7') << "Lire7";
    QTest::newRow("/7 fractions") << "/7" << defaut << false << false << QChar('7') << "Placer7";
    QTest::newRow("/-9") << "/-9" << placer3 << true << false << QChar('3') << "Placer3";
    QTest::newRow("/a letter") << "/a" << defaut << true << true << QChar('1') << "Lire1";
    QTest::newRow("dialog case 6")
        << "" << Personnalise(0, "2", "0.5") << true << true << QChar('6') << "Lire6";
}

void TestSerie::preset() {
    QFETCH(QString, parametre);
    QFETCH(Choix, choix);
    QFETCH(bool, dialogue);
    QFETCH(bool, modeLire);
    QFETCH(QChar, chiffre);
    QFETCH(QString, theme);
    FauxDialogue faux({choix});
    RandomScript tirages({0});
    BoxRecorder boxes;
    TSerieExercice exercice;
    exercice.Parametre = parametre;
    exercice.PreparerSerie(faux);
    QCOMPARE(faux.Shown(), dialogue ? 1 : 0);
    QCOMPARE(exercice.ModeLire, modeLire);
    QCOMPARE(exercice.ChiffrePrecision, chiffre);
    QCOMPARE(exercice.Theme, theme);
    QCOMPARE(boxes.Count(), 0);
    // The start 2 and unit 0.5 match what the "dialog case 6" row enters, so one call serves the
    // whole table.
    const Graduations g = GraduationsDuCas(chiffre, 2, 0.5L);
    QCOMPARE(exercice.ValeurGradu1, g.ValeurGradu1);
    QCOMPARE(exercice.ValeurGradu2, g.ValeurGradu2);
    QCOMPARE(exercice.PositionGradu1, g.PositionGradu1);
    QCOMPARE(exercice.PositionGradu2, g.PositionGradu2);
}

// Closed through the system menu or Escape: the dialog's choices stand as if
// OK had been pressed, so the theme ends with a real digit.
void TestSerie::dialogueFermeSansOkDonneSesChoix() {
    // mrCancel is how the dialog was closed; the start, unit and mode entered must count all the
    // same.
    Choix c = Personnalise(1, "2", "0.5", mrCancel);
    c.mode = 1;
    FauxDialogue faux({c});
    // Draws 0 and 20 are the two ends of the line for relative numbers: 2 - 5 x 0.5 = -0.5 and 2 +
    // 15 x 0.5 = 9.5.
    RandomScript tirages({0, 20});
    TSerieExercice exercice;
    exercice.Parametre = "/";
    exercice.PreparerSerie(faux);
    QCOMPARE(faux.Shown(), 1);
    QCOMPARE(exercice.Theme, QString("Placer6"));
    QVERIFY(!exercice.Theme.contains(QChar(0)));
    QCOMPARE(exercice.ValeurGradu1, 2.0);
    QCOMPARE(exercice.ValeurGradu2, 7.0);
    QCOMPARE(exercice.Serie->Items(0)->Abscisse, -0.5);
    QCOMPARE(exercice.Serie->Items(1)->Abscisse, 9.5);
}

// A start value or unit that cannot draw a series, reaching the series by a
// close other than OK: the warning, then the dialog again until it can.
void TestSerie::personnaliseRefuseRedemandeLeDialogue() {
    // Three showings in a row: an empty start, a unit of 0, then values that can draw a series.
    // The first two are closed with mrCancel, and their values must still be checked.
    FauxDialogue faux({Personnalise(0, "", "1", mrCancel), Personnalise(0, "2", "0", mrCancel),
                       Personnalise(0, "2", "0.5")});
    RandomScript tirages({3});
    BoxRecorder boxes;
    TSerieExercice exercice;
    exercice.PreparerSerie(faux);
    QCOMPARE(faux.Shown(), 3);
    QCOMPARE(boxes.Count(), 2);
    for (const BoxRequest& box : boxes.Boxes()) {
        QCOMPARE(box.kind, BoxKind::MessageDialog);
        QCOMPARE(box.caption, QString("Avertissement"));
    }
    QVERIFY(boxes.Boxes()[0].text.startsWith("Valeur de départ"));
    QVERIFY(boxes.Boxes()[1].text.startsWith("Unité"));
    QCOMPARE(exercice.NbQuestions, int16_t(10));
    // The series comes from the third showing: 2 + 3 x 0.5 = 3.5.
    QCOMPARE(exercice.Serie->Items(0)->Abscisse, 3.5);
}

// An empty message means that the pair is accepted. The texts are compared whole, including the
// quoted input, so a change of wording has to be made here as well.
void TestSerie::validerPersonnalise_data() {
    QTest::addColumn<QString>("depart");
    QTest::addColumn<QString>("unite");
    QTest::addColumn<QString>("message");
    QTest::newRow("defaults") << "0"
                              << "1"
                              << "";
    QTest::newRow("2 and 0.5") << "2"
                               << "0.5"
                               << "";
    QTest::newRow("negative start pasted") << "-3"
                                           << "0.25"
                                           << "";
    QTest::newRow("empty start") << ""
                                 << "1"
                                 << "Valeur de départ : '' n'est pas un nombre.";
    QTest::newRow("lone point") << "."
                                << "1"
                                << "Valeur de départ : '.' n'est pas un nombre.";
    QTest::newRow("two points") << "1.2.3"
                                << "1"
                                << "Valeur de départ : '1.2.3' n'est pas un nombre.";
    QTest::newRow("comma start") << "1,5"
                                 << "1"
                                 << "Valeur de départ : '1,5' n'est pas un nombre.";
    QTest::newRow("empty unit") << "2"
                                << ""
                                << "Unité : '' n'est pas un nombre.";
    // The start is checked first and one message is given at a time.
    QTest::newRow("both wrong: start first") << "x"
                                             << ""
                                             << "Valeur de départ : 'x' n'est pas un nombre.";
    QTest::newRow("unit 0") << "2"
                            << "0"
                            << "Unité : l'unité ne peut pas être 0.";
    // Zero is recognised by its value, not by its spelling.
    QTest::newRow("unit 0.000") << "2"
                                << "0.000"
                                << "Unité : l'unité ne peut pas être 0.";
    // The start reads as a number, but near 1e20 neighbouring floating-point values lie more than
    // 1 apart, so adding the unit changes nothing.
    QTest::newRow("unit lost beside the start")
        << "1e20"
        << "1"
        << "Unité : '1' ne convient pas à la valeur de départ '1e20'.";
    // A reversed line (0 on the left, -10 on the right).
    QTest::newRow("negative unit") << "0"
                                   << "-1"
                                   << "Unité : l'unité ne peut pas être négative.";
    QTest::newRow("negative unit, small") << "5"
                                          << "-0.001"
                                          << "Unité : l'unité ne peut pas être négative.";
    // Graduations that 15 digits cannot tell apart.
    QTest::newRow("16 digits apart") << "1"
                                     << "0.000000000000001"
                                     << "Unité : '0.000000000000001' ne convient pas à la valeur "
                                        "de départ '1'.";
    // A unit of 1 changes the last of 17 digits, which a label of 15 digits does not show.
    QTest::newRow("start of 17 digits") << "12345678901234567"
                                        << "1"
                                        << "Unité : '1' ne convient pas à la valeur de départ "
                                           "'12345678901234567'.";
    // Labels too far from the values they stand for to judge an answer.
    QTest::newRow("unit of 10^300") << "0" << QString("1") + QString(300, u'0')
                                    << QString("Unité : '1%1' ne convient pas à la valeur de "
                                               "départ '0'.")
                                           .arg(QString(300, u'0'));
    // 10^20 is 2^20 x 5^20, and 5^20 fits in a double's 53 bits, so this large unit is stored
    // without error. Size alone is no reason to refuse.
    QTest::newRow("unit of 10^20, held exactly") << "0"
                                                 << "100000000000000000000"
                                                 << "";
    // What can be told apart is taken.
    QTest::newRow("15 digits apart") << "1"
                                     << "0.00000000000001"
                                     << "";
    QTest::newRow("large and whole") << "100000000000"
                                     << "1"
                                     << "";
    // A small unit is judged beside its start: from 0, the graduations still differ in their first
    // digits.
    QTest::newRow("tiny unit from 0") << "0"
                                      << "0.0000000001"
                                      << "";
    QTest::newRow("thirds") << "0"
                            << "0.3333"
                            << "";
    QTest::newRow("unit 0.1 from 0.3") << "0.3"
                                       << "0.1"
                                       << "";
}

void TestSerie::validerPersonnalise() {
    QFETCH(QString, depart);
    QFETCH(QString, unite);
    QFETCH(QString, message);
    QCOMPARE(ValiderPersonnalise(depart, unite), message);
}

// The points are 100 divided by the number of questions, rounded up: 100 / 7 is 14.28, so 15. A
// full series can therefore add up to more than 100, as 7 x 15 = 105, and 101 questions still earn
// 1 point each.
void TestSerie::pointsParQuestion_data() {
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("points");
    QTest::newRow("3") << 3 << 34;
    QTest::newRow("7") << 7 << 15;
    QTest::newRow("10") << 10 << 10;
    QTest::newRow("1") << 1 << 100;
    QTest::newRow("100") << 100 << 1;
    QTest::newRow("101") << 101 << 1;
}

void TestSerie::pointsParQuestion() {
    QFETCH(int, questions);
    QFETCH(int, points);
    QCOMPARE(int(PointsParQuestionPour(int16_t(questions))), points);
}

void TestSerie::preparerSerie() {
    FauxDialogue faux;
    RandomScript tirages({0, 5, 20});
    TSerieExercice exercice;
    exercice.Parametre = "/-2";
    TData ancienne;
    // A question left from an earlier series, to show that preparing a new one clears the pointer.
    exercice.QuestionCourante = &ancienne;
    exercice.PreparerSerie(faux);
    QVERIFY(exercice.Serie);
    QCOMPARE(exercice.Serie->Count(), 10);
    QCOMPARE(exercice.NbQuestions, int16_t(10));
    // The index stands before the first question, so the first call to PasserQuestionSuivante
    // brings it to 0.
    QCOMPARE(exercice.IndexQuestion, int16_t(-1));
    QCOMPARE(exercice.PointsParQuestion, int16_t(10));
    QCOMPARE(exercice.PointsQuestion, int16_t(10));
    QVERIFY(exercice.QuestionCourante == nullptr);
    // One fresh draw of 0..20 per question, in order.
    QCOMPARE(tirages.Asked(), std::vector<int>(10, 21));
    // Case 2 gives -100 + 10 x m, so draws 0, 5 and 20 are -100, -50 and 100. The script of three
    // starts over, and the tenth question is back at draw 0.
    const double attendues[] = {-100, -50, 100, -100, -50, 100, -100, -50, 100, -100};
    for (int i = 0; i < 10; ++i)
        QCOMPARE(exercice.Serie->Items(i)->Abscisse, attendues[i]);
}

void TestSerie::questionsDansLOrdrePuisFin() {
    FauxDialogue faux;
    RandomScript tirages({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    TSerieExercice exercice;
    exercice.Parametre = "/1";
    exercice.PreparerSerie(faux);
    for (int i = 0; i < 10; ++i) {
        // Emptied before the move, so that the 10 checked below must have been put back by
        // PasserQuestionSuivante.
        exercice.PointsQuestion = 0;
        QVERIFY(exercice.PasserQuestionSuivante());
        QCOMPARE(exercice.IndexQuestion, int16_t(i));
        QCOMPARE(exercice.QuestionCourante, exercice.Serie->Items(i));
        QCOMPARE(exercice.QuestionCourante->Abscisse, double(i - 10));
        QCOMPARE(exercice.PointsQuestion, int16_t(10));
    }
    // After the last question the call returns false but still moves the index, which ends at 10,
    // the number of questions.
    QVERIFY(!exercice.PasserQuestionSuivante());
    QCOMPARE(exercice.IndexQuestion, int16_t(10));
}

// Supplies main(). The .moc include after it is needed because the Q_OBJECT class is declared in a
// .cpp file, and it has to come after the class.
QTEST_MAIN(TestSerie)
#include "tst_serie.moc"
