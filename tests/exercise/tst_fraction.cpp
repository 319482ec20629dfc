// Fractions held exactly: lowest terms, the pupil's writing of them, and
// the reading of typed answers with their messages.

#include "common/fenetre.h"
#include "exercise/fraction.h"
#include "platform/numberformat.h"

#include <QtTest>

using namespace platform;

// Checks the fraction functions through Qt Test tables: each slot ending in _data fills rows, and
// the slot of the same name runs once per row, fetching the columns by name. FractionReduite
// builds the values that the writing, reading and wording checks then use, so an error in it shows
// in nearly all of them. The decimal separator and the settings outlive a single row, so the code
// puts them back for whatever runs next.
Q_DECLARE_METATYPE(EcritureFraction)

class TestFraction : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void reduite_data();
    void reduite();
    void ecrire_data();
    void ecrire();
    void lire_data();
    void lire();
    void messageSuitLeSeparateur();
    void texteTresLongEstCiteCoupe();
    void reglage_data();
    void reglage();
    void enMots_data();
    void enMots();
    void nomDeLaPartie_data();
    void nomDeLaPartie();
};

// Runs once, before the first row. The messages expected in lire_data quote 3,14 with a comma, so
// the separator cannot be left to the system's.
void TestFraction::initTestCase() {
    SetDecimalSeparator(QLatin1Char(','));
}

// Qt Test calls this after every row, even one that failed, so the point set by
// messageSuitLeSeparateur never reaches another test.
void TestFraction::cleanup() {
    SetDecimalSeparator(QLatin1Char(','));
}

// The form expected is lowest terms with the sign on the numerator and a positive denominator.
void TestFraction::reduite_data() {
    QTest::addColumn<qint64>("num");
    QTest::addColumn<qint64>("den");
    QTest::addColumn<qint64>("p");
    QTest::addColumn<qint64>("q");
    QTest::newRow("14/8") << qint64(14) << qint64(8) << qint64(7) << qint64(4);
    QTest::newRow("7/4 already") << qint64(7) << qint64(4) << qint64(7) << qint64(4);
    QTest::newRow("6/3 whole") << qint64(6) << qint64(3) << qint64(2) << qint64(1);
    // Zero has a single form, 0/1, whatever denominator it came with.
    QTest::newRow("0/5") << qint64(0) << qint64(5) << qint64(0) << qint64(1);
    // 3/-6 is divided by 3 to give 1/-2, then the sign moves up: -1/2.
    QTest::newRow("sign below") << qint64(3) << qint64(-6) << qint64(-1) << qint64(2);
    QTest::newRow("both negative") << qint64(-4) << qint64(-10) << qint64(2) << qint64(5);
    QTest::newRow("175/100") << qint64(175) << qint64(100) << qint64(7) << qint64(4);
}

void TestFraction::reduite() {
    QFETCH(qint64, num);
    QFETCH(qint64, den);
    QFETCH(qint64, p);
    QFETCH(qint64, q);
    const Fraction f = FractionReduite(num, den);
    // The casts give both sides of QCOMPARE the same type, whichever integer type the fields have.
    QCOMPARE(qint64(f.Num), p);
    QCOMPARE(qint64(f.Den), q);
}

void TestFraction::ecrire_data() {
    QTest::addColumn<qint64>("num");
    QTest::addColumn<qint64>("den");
    QTest::addColumn<QString>("impropre");
    QTest::addColumn<QString>("mixte");
    QTest::newRow("7/4") << qint64(7) << qint64(4) << "7/4"
                         << "1 3/4";
    QTest::newRow("proper 3/4") << qint64(3) << qint64(4) << "3/4"
                                << "3/4";
    // The reduction happens in ecrire(), which passes 14/8 through FractionReduite before writing
    // it.
    QTest::newRow("lowest terms first") << qint64(14) << qint64(8) << "7/4"
                                        << "1 3/4";
    QTest::newRow("whole") << qint64(8) << qint64(4) << "2"
                           << "2";
    QTest::newRow("zero") << qint64(0) << qint64(3) << "0"
                          << "0";
    QTest::newRow("29/10") << qint64(29) << qint64(10) << "29/10"
                           << "2 9/10";
    // The sign is written once and covers both parts: -1 3/4 stands for -(1 + 3/4) = -7/4, not -1
    // + 3/4 = -1/4.
    QTest::newRow("negative") << qint64(-7) << qint64(4) << "-7/4"
                              << "-1 3/4";
    // Without a whole part the sign goes straight to the fraction; no 0 is written before it.
    QTest::newRow("negative proper") << qint64(-1) << qint64(2) << "-1/2"
                                     << "-1/2";
}

void TestFraction::ecrire() {
    QFETCH(qint64, num);
    QFETCH(qint64, den);
    QFETCH(QString, impropre);
    QFETCH(QString, mixte);
    const Fraction f = FractionReduite(num, den);
    QCOMPARE(EcrireFraction(f, EcritureFraction::Impropre), impropre);
    QCOMPARE(EcrireFraction(f, EcritureFraction::Mixte), mixte);
    // What is written reads back as the same value.
    QCOMPARE(LireFraction(impropre).Valeur, f);
    // For the negative row this holds only if the reader applies the leading minus to the fraction
    // as well as to the whole number.
    QCOMPARE(LireFraction(mixte).Valeur, f);
}

void TestFraction::lire_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("valide");
    QTest::addColumn<qint64>("p");
    QTest::addColumn<qint64>("q");
    QTest::addColumn<QString>("message");
    // Common end of the refusals about form; each row puts the quoted text in front. The blanks in
    // the quotation are the pupil's own, as the "blanks only" row shows.
    const QString forme = QStringLiteral(
        " n'est pas une abscisse correcte : écris une fraction comme 5/7, un nombre entier "
        "suivi d'une fraction comme 2 1/7, ou un nombre décimal comme 3,14.");
    // An accepted text must leave the message empty, hence the null QString in the last column.
    auto juste = [](const char* nom, const QString& texte, qint64 p, qint64 q) {
        QTest::newRow(nom) << texte << true << p << q << QString();
    };
    // The 0/1 only fills the columns: lire() does not compare the value of a refused text.
    auto refus = [](const char* nom, const QString& texte, const QString& message) {
        QTest::newRow(nom) << texte << false << qint64(0) << qint64(1) << message;
    };
    juste("7/4", "7/4", 7, 4);
    juste("14/8 equal", "14/8", 7, 4);
    juste("mixed 1 3/4", "1 3/4", 7, 4);
    juste("decimal comma", "1,75", 7, 4);
    juste("decimal point", "1.75", 7, 4);
    juste("blanks round the bar", "7 / 4", 7, 4);
    juste("blanks round the text", "  7/4\t", 7, 4);
    juste("non-breaking blank in a mixed number", QString("1") + QChar(0x00A0) + "3/4", 7, 4);
    juste("fraction slash", QString("7") + QChar(0x2044) + "4", 7, 4);
    juste("whole number", "2", 2, 1);
    // Far more digits are typed than the limit allows, but the zeros at the end change nothing and
    // must not count towards it.
    juste("trailing zeros", "1,750000000000000000000000", 7, 4);
    juste("leading zeros", "0007/0004", 7, 4);
    juste("mark without decimals", "2,", 2, 1);
    juste("decimals without units", ",5", 1, 2);
    // A decimal is taken exactly as typed, over a power of ten: 33/100, with no rounding to a
    // nearby simple fraction.
    juste("0,33 is not a third", "0,33", 33, 100);
    juste("minus sign", "-7/4", -7, 4);
    juste("plus sign", "+1 1/2", 3, 2);
    juste("zero over something", "0/4", 0, 1);
    // The longest number accepted, 18 digits; the "19 digits" row below is the first length
    // refused.
    juste("18 digits", "999999999999999999/3", 333333333333333333, 1);
    refus("7/0", "7/0",
          "'7/0' n'est pas une fraction correcte : le dénominateur ne peut pas être 0.");
    refus("mixed over 0", "1 3/0",
          "'1 3/0' n'est pas une fraction correcte : le dénominateur ne peut pas être 0.");
    refus("two bars", "1 3/4/2", "'1 3/4/2'" + forme);
    refus("letters", "abc", "'abc'" + forme);
    refus("empty", "", "''" + forme);
    refus("blanks only", "   ", "'   '" + forme);
    refus("bar alone", "/", "'/'" + forme);
    refus("no denominator", "7/", "'7/'" + forme);
    refus("no numerator", "/4", "'/4'" + forme);
    refus("two marks", "1,2,3", "'1,2,3'" + forme);
    refus("decimal over a number", "1,5/2", "'1,5/2'" + forme);
    refus("two numbers", "1 3", "'1 3'" + forme);
    refus("a letter after", "7/4a", "'7/4a'" + forme);
    refus("exponent", "1E2", "'1E2'" + forme);
    refus("mixed improper part", "1 7/4",
          "'1 7/4' n'est pas un nombre mixte correct : la fraction après le nombre entier doit "
          "être plus petite que 1.");
    // The boundary case: 4/4 is exactly 1, and the fraction part must be strictly smaller.
    refus("mixed whole part", "1 4/4",
          "'1 4/4' n'est pas un nombre mixte correct : la fraction après le nombre entier doit "
          "être plus petite que 1.");
    // This numerator would still fit in a signed 64-bit integer, so the refusal comes from the
    // count of digits, not from an overflow.
    refus("19 digits", "1234567890123456789/2",
          "'1234567890123456789/2' n'est pas une abscisse correcte : ses nombres ont trop de "
          "chiffres.");
    // Digits on both sides of the mark count together: 9 + 10 = 19, as the numerator over a power
    // of ten would hold them all.
    refus("decimal of 19 digits", "123456789,0123456789",
          "'123456789,0123456789' n'est pas une abscisse correcte : ses nombres ont trop de "
          "chiffres.");
    // Each number has 18 digits and passes alone, but the single numerator would be
    // 999999999999999999 x 999999999999999999 + 1, about 10^36. The product has to be caught
    // before it overflows.
    refus("mixed beyond 64 bits", "999999999999999999 1/999999999999999999",
          "'999999999999999999 1/999999999999999999' n'est pas une abscisse correcte : ses "
          "nombres ont trop de chiffres.");
}

void TestFraction::lire() {
    QFETCH(QString, texte);
    QFETCH(bool, valide);
    QFETCH(qint64, p);
    QFETCH(qint64, q);
    QFETCH(QString, message);
    const LectureFraction lecture = LireFraction(texte);
    QCOMPARE(lecture.Valide, valide);
    // Compared for accepted texts too, where it must be empty.
    QCOMPARE(lecture.Message, message);
    if (valide) {
        QCOMPARE(qint64(lecture.Valeur.Num), p);
        QCOMPARE(qint64(lecture.Valeur.Den), q);
    }
}

void TestFraction::messageSuitLeSeparateur() {
    SetDecimalSeparator(QLatin1Char('.'));
    // The example inside the message is built with the current separator, not fixed in the
    // sentence.
    QVERIFY(LireFraction("x").Message.endsWith("comme 3.14."));
    // Either mark is read whatever the system's.
    QCOMPARE(LireFraction("1,75").Valeur, FractionReduite(7, 4));
    QCOMPARE(LireFraction("1.75").Valeur, FractionReduite(7, 4));
}

// A pasted text of any length is refused in a box that fits the screen,
// whether its fault is its form or its digits.
void TestFraction::texteTresLongEstCiteCoupe() {
    // Letters fail by their form, the long run of 7s by its digits, and the last text is well
    // formed but too long on both sides of the bar.
    for (const QString& texte : {QString(100000, u'x'), QString(100000, u'7'),
                                 QString(5000, u'1') + "/" + QString(5000, u'2')}) {
        const LectureFraction lecture = LireFraction(texte);
        QVERIFY(!lecture.Valide);
        // The quotation keeps the first 39 characters and ends with an ellipsis, 40 in all between
        // the quotes.
        QVERIFY(lecture.Message.startsWith("'" + texte.left(39) + QChar(0x2026) + "'"));
        QVERIFY(lecture.Message.size() < 250);
    }
}

void TestFraction::reglage_data() {
    QTest::addColumn<QString>("ini");
    QTest::addColumn<EcritureFraction>("ecriture");
    // The null string matters: reglage() tells it from a text and then writes empty settings,
    // without even the section.
    QTest::newRow("no file") << QString() << EcritureFraction::Impropre;
    QTest::newRow("impropres") << "Fractions=impropres\n" << EcritureFraction::Impropre;
    QTest::newRow("mixtes") << "Fractions=mixtes\n" << EcritureFraction::Mixte;
    QTest::newRow("MIXTES") << "Fractions=MIXTES\n" << EcritureFraction::Mixte;
    // A word that is not known gives the same result as no setting at all, Impropre.
    QTest::newRow("unreadable") << "Fractions=decimales\n" << EcritureFraction::Impropre;
}

void TestFraction::reglage() {
    QFETCH(QString, ini);
    QFETCH(EcritureFraction, ecriture);
    fenetre::EcrireReglages(ini.isNull() ? QByteArray()
                                         : ("[Installation]\n[TAVODPR]\n" + ini).toUtf8());
    // Read first, then clear, then compare: a failing QCOMPARE leaves the slot at once, and the
    // settings would otherwise stay for the next test.
    const EcritureFraction lue = EcritureFractionDuReglage();
    fenetre::EcrireReglages(QByteArray());
    QCOMPARE(lue, ecriture);
}

void TestFraction::enMots_data() {
    QTest::addColumn<qint64>("num");
    QTest::addColumn<qint64>("den");
    QTest::addColumn<QString>("impropre");
    QTest::addColumn<QString>("mixte");
    // Takes plain char strings and decodes them as UTF-8, which keeps the accents of the expected
    // words.
    auto row = [](const char* nom, qint64 num, qint64 den, const char* impropre,
                  const char* mixte) {
        QTest::newRow(nom) << num << den << QString::fromUtf8(impropre) << QString::fromUtf8(mixte);
    };
    row("7/4", 7, 4, "sept quarts", "un et trois quarts");
    row("1/2", 1, 2, "un demi", "un demi");
    row("5/2", 5, 2, "cinq demis", "deux et un demi");
    // "tiers" already ends in s and takes no other in the plural.
    row("2/3 tiers invariable", 2, 3, "deux tiers", "deux tiers");
    row("8/3", 8, 3, "huit tiers", "deux et deux tiers");
    // The plural follows the numerator actually spoken: 21 gives "dixièmes", but 2 + 1/10 leaves a
    // single "dixième".
    row("21/10", 21, 10, "vingt et un dixièmes", "deux et un dixième");
    row("29/10", 29, 10, "vingt-neuf dixièmes", "deux et neuf dixièmes");
    row("17/8", 17, 8, "dix-sept huitièmes", "deux et un huitième");
    row("3/5", 3, 5, "trois cinquièmes", "trois cinquièmes");
    row("whole", 2, 1, "deux", "deux");
    // A denominator of 12 has no word here, so both styles fall back to figures, and the mixed one
    // does not split off the whole part.
    row("no name", 31, 12, "31 sur 12", "31 sur 12");
    row("negative", -7, 4, "moins sept quarts", "moins un et trois quarts");
}

void TestFraction::enMots() {
    QFETCH(qint64, num);
    QFETCH(qint64, den);
    QFETCH(QString, impropre);
    QFETCH(QString, mixte);
    const Fraction f = FractionReduite(num, den);
    QCOMPARE(FractionEnMots(f, EcritureFraction::Impropre), impropre);
    QCOMPARE(FractionEnMots(f, EcritureFraction::Mixte), mixte);
}

void TestFraction::nomDeLaPartie_data() {
    QTest::addColumn<int>("d");
    QTest::addColumn<QString>("nom");
    QTest::newRow("2") << 2 << "un demi";
    QTest::newRow("3") << 3 << "un tiers";
    QTest::newRow("4") << 4 << "un quart";
    QTest::newRow("5") << 5 << "un cinquième";
    QTest::newRow("6") << 6 << "un sixième";
    QTest::newRow("8") << 8 << "un huitième";
    QTest::newRow("10") << 10 << "un dixième";
    // The fallback for one part differs from FractionEnMots: "un 12e" rather than "sur 12".
    QTest::newRow("12") << 12 << "un 12e";
}

void TestFraction::nomDeLaPartie() {
    QFETCH(int, d);
    QFETCH(QString, nom);
    QCOMPARE(NomDeLaPartie(d), nom);
}

// Starts a QCoreApplication without the GUI, so these tests need no display.
QTEST_GUILESS_MAIN(TestFraction)
#include "tst_fraction.moc"
