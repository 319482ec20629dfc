// The explanation after a mistake: for each mode and each kind of mistake,
// the sentences a pupil reads and the word the journal keeps.

#include "exercise/explication.h"
#include "platform/numberformat.h"

#include <QtTest>

#include <optional>

namespace {

// A line's labelled graduations and step, by the precision cases' values.
struct Ligne {
    // The fields are filled by position in the braces below, so their order matters. precedent
    // ends up in UniteCasPrecedent, the step a pupil may still be counting with; in cases 2 to 5
    // it equals pas of the row above, and 0 means there is no such step.
    long double v1, v2, pas, precedent;
};
const Ligne kUnite{0, 1, 1, 0};                      // case 1
const Ligne kDizaines{0, 10, 10, 1};                 // case 2
const Ligne kDemis{0, 0.5L, 0.5L, 10};               // case 3
const Ligne kCentiemes{1.5L, 1.6L, 0.01L, 0.5L};     // case 4
const Ligne kMilliemes{1.75L, 1.76L, 0.001L, 0.01L}; // case 5
const Ligne kDixiemes{1.5L, 2.5L, 0.1L, 0};          // custom: start 1.5, unit 0.1
const Ligne kDixiemes2{2, 3, 0.1L, 0};               // custom: start 2, unit 0.1

// EcrireNombre is left as the struct makes it, so the numbers come out with the platform's decimal
// separator; nombreEcritParLaLigne sets its own writer afterwards.
QuestionExpliquee Question(bool lire, const Ligne& l, long double demande) {
    QuestionExpliquee q;
    q.ModeLire = lire;
    q.Demande = demande;
    q.Pas = l.pas;
    q.Valeur1 = l.v1;
    q.Valeur2 = l.v2;
    q.UniteCasPrecedent = l.precedent;
    return q;
}

} // namespace

// QVariant carries both types from the _data function to QFETCH, which needs these declarations at
// global scope, ahead of the first addColumn.
Q_DECLARE_METATYPE(QuestionExpliquee)
Q_DECLARE_METATYPE(std::optional<long double>)

class TestExplication : public QObject {
    Q_OBJECT
private slots:
    // Runs before every row, so the expected texts can be written with a comma whatever the
    // machine's locale. cleanup runs after a failed row too, so a separator set inside a test does
    // not reach the next one.
    void init() { platform::SetDecimalSeparator(QLatin1Char(',')); }
    void cleanup() { platform::ResetDecimalSeparator(); }
    void explication_data();
    void explication();
    void separateurDuSysteme();
    void nombreEcritParLaLigne();
};

// Each text gives the value of a graduation, then the way from the nearer labelled graduation,
// then a sentence for the kind of mistake. The kinds "autre" and "non_nombre" and a right answer
// add no such sentence.
void TestExplication::explication_data() {
    QTest::addColumn<QuestionExpliquee>("question");
    QTest::addColumn<std::optional<long double>>("reponse");
    QTest::addColumn<QString>("genre"); // the journal's word
    QTest::addColumn<QString>("texte");
    const std::optional<long double> rien;
    const bool lire = true;
    const bool placer = false;

    // 1,5 is three steps from 1,8, so it is not the neighbouring graduation, and it is neither 1,8
    // negated nor 1,8 with its mark moved.
    QTest::newRow("read, no known kind")
        << Question(lire, kDixiemes, 1.8L) << std::optional<long double>(1.5L) << "autre"
        << "Une graduation vaut 0,1. A est à 3 graduations à droite de 1,5 : son abscisse est 1,8.";
    QTest::newRow("place, no known kind")
        << Question(placer, kDixiemes, 1.8L) << std::optional<long double>(2.3L) << "autre"
        << "Une graduation vaut 0,1. 1,8 est à 3 graduations à droite de 1,5.";
    QTest::newRow("read, decimal mark dropped")
        << Question(lire, kDixiemes2, 2.2L) << std::optional<long double>(22) << "virgule"
        << "Une graduation vaut 0,1. A est à 2 graduations à droite de 2 : son abscisse est 2,2. "
           "Attention à la virgule : tu as répondu 22 au lieu de 2,2.";
    QTest::newRow("read, decimal mark moved left")
        << Question(lire, kDixiemes2, 2.2L) << std::optional<long double>(0.22L) << "virgule"
        << "Une graduation vaut 0,1. A est à 2 graduations à droite de 2 : son abscisse est 2,2. "
           "Attention à la virgule : tu as répondu 0,22 au lieu de 2,2.";
    // 1757 is 1,757 times 1000: a shift of several places counts as well as a shift of one. The
    // text starts from 1,76, 3 steps away, and not from 1,75, 7 steps away.
    QTest::newRow("read, thousandths with the mark dropped")
        << Question(lire, kMilliemes, 1.757L) << std::optional<long double>(1757) << "virgule"
        << "Une graduation vaut 0,001. A est à 3 graduations à gauche de 1,76 : son abscisse est "
           "1,757. Attention à la virgule : tu as répondu 1757 au lieu de 1,757.";
    // In place mode the click is taken to its graduation first: 5,1 becomes 5, which is ten times
    // 0,5, and the sentence quotes 5.
    QTest::newRow("place, a click near the number with its mark moved")
        << Question(placer, kDemis, 0.5L) << std::optional<long double>(5.1L) << "virgule"
        << "Une graduation vaut 0,5. 0,5 est le nombre écrit sous sa graduation. Attention à la "
           "virgule : tu as répondu 5 au lieu de 0,5.";
    QTest::newRow("read, one graduation too far")
        << Question(lire, kCentiemes, 1.53L) << std::optional<long double>(1.54L)
        << "une_graduation"
        << "Une graduation vaut 0,01. A est à 3 graduations à droite de 1,5 : son abscisse est "
           "1,53. Tu es à une graduation de la bonne réponse : compte les graduations une par une.";
    // 1,5205 goes to the graduation 1,52, one step of 0,01 short of 1,53.
    QTest::newRow("place, one graduation short, a few pixels off")
        << Question(placer, kCentiemes, 1.53L) << std::optional<long double>(1.5205L)
        << "une_graduation"
        << "Une graduation vaut 0,01. 1,53 est à 3 graduations à droite de 1,5. Tu es à une "
           "graduation de la bonne réponse : compte les graduations une par une.";
    // A typed answer is not rounded: 1,545 is one and a half steps from 1,53, so it is not taken
    // for the next graduation.
    QTest::newRow("read, one graduation but not exactly")
        << Question(lire, kCentiemes, 1.53L) << std::optional<long double>(1.545L) << "autre"
        << "Une graduation vaut 0,01. A est à 3 graduations à droite de 1,5 : son abscisse est "
           "1,53.";
    // 50 is 5 graduations from 0, hence 5 when each is taken for 1. The text still counts from 10,
    // the nearer label. 5 is also 50 divided by ten, but the expected kind is the counting
    // mistake.
    QTest::newRow("read, tens counted as ones")
        << Question(lire, kDizaines, 50) << std::optional<long double>(5) << "graduation_comptee_1"
        << "Une graduation vaut 10. A est à 4 graduations à droite de 10 : son abscisse est 50. "
           "Attention : une graduation ne vaut pas 1, elle vaut 10.";
    // Counting 4,5 graduations of supposed value 1 leads to -4,5 x 0,5 = -2,25; the click at -2,05
    // is 0,2 away, less than half a step.
    QTest::newRow("place, halves counted as ones")
        << Question(placer, kDemis, -4.5L) << std::optional<long double>(-2.05L)
        << "graduation_comptee_1"
        << "Une graduation vaut 0,5. -4,5 est à 9 graduations à gauche de 0. Attention : une "
           "graduation ne vaut pas 1, elle vaut 0,5.";
    // Moving the mark in 0 gives 0 again, so no shift can lead from 0 to 2,5.
    QTest::newRow("place, a click at 0 is no decimal mark moved")
        << Question(placer, kDemis, 2.5L) << std::optional<long double>(0) << "autre"
        << "Une graduation vaut 0,5. 2,5 est à 4 graduations à droite de 0,5.";
    QTest::newRow("place, halves counted as ones, from 0")
        << Question(placer, kDemis, 5) << std::optional<long double>(2.58L)
        << "graduation_comptee_1"
        << "Une graduation vaut 0,5. 5 est à 9 graduations à droite de 0,5. Attention : une "
           "graduation ne vaut pas 1, elle vaut 0,5.";
    // 1,5 is 3 graduations from 0, and 3 x 10 = 30. The sentence therefore names 10, the step held
    // in UniteCasPrecedent, and not 1.
    QTest::newRow("read, halves counted as the tens of the case before")
        << Question(lire, kDemis, 1.5L) << std::optional<long double>(30) << "graduation_comptee_1"
        << "Une graduation vaut 0,5. A est à 2 graduations à droite de 0,5 : son abscisse est 1,5. "
           "Attention : une graduation ne vaut pas 10, elle vaut 0,5.";
    // The wrong count starts at the first label and not at 0: 1,75 + 3 x 0,01 = 1,78.
    QTest::newRow("read, thousandths counted as hundredths")
        << Question(lire, kMilliemes, 1.753L) << std::optional<long double>(1.78L)
        << "graduation_comptee_1"
        << "Une graduation vaut 0,001. A est à 3 graduations à droite de 1,75 : son abscisse est "
           "1,753. Attention : une graduation ne vaut pas 0,01, elle vaut 0,001.";
    QTest::newRow("read, sign lost")
        << Question(lire, kUnite, -3) << std::optional<long double>(3) << "signe"
        << "Une graduation vaut 1. A est à 3 graduations à gauche de 0 : son abscisse est -3. "
           "Attention au signe : c'était -3, pas 3.";
    // -2,4 goes to the graduation -2,5, the exact opposite of 2,5, and the sentence quotes that
    // graduation, not the raw click.
    QTest::newRow("place, sign lost, the click a little off")
        << Question(placer, kDemis, 2.5L) << std::optional<long double>(-2.4L) << "signe"
        << "Une graduation vaut 0,5. 2,5 est à 4 graduations à droite de 0,5. Attention au signe "
           ": c'était 2,5, pas -2,5.";
    // At distance zero the count of graduations gives way to a wording of its own; place mode has
    // another one, in the next row.
    QTest::newRow("read, A on a labelled graduation")
        << Question(lire, kDixiemes, 1.5L) << std::optional<long double>(1.6L) << "une_graduation"
        << "Une graduation vaut 0,1. A est sur la graduation où est écrit 1,5 : son abscisse est "
           "1,5. Tu es à une graduation de la bonne réponse : compte les graduations une par une.";
    QTest::newRow("place, the number written under the line")
        << Question(placer, kDixiemes, 2.5L) << std::optional<long double>(0.4L) << "autre"
        << "Une graduation vaut 0,1. 2,5 est le nombre écrit sous sa graduation.";
    // An empty optional stands for an answer that could not be read as a number. A distance of 1
    // also checks the singular "graduation".
    QTest::newRow("read, not a number")
        << Question(lire, kDixiemes, 1.6L) << rien << "non_nombre"
        << "Une graduation vaut 0,1. A est à 1 graduation à droite de 1,5 : son abscisse est 1,6.";
    // A right answer has an empty journal word, yet the explanation still gives its first
    // sentences.
    QTest::newRow("read, right") << Question(lire, kDixiemes, 1.6L)
                                 << std::optional<long double>(1.6L) << ""
                                 << "Une graduation vaut 0,1. A est à 1 graduation à droite de "
                                    "1,5 : son abscisse est 1,6.";
    // 10 is ten times 1, as 22 is ten times 2,2 above, but here neither number is written with a
    // decimal mark.
    QTest::newRow("whole numbers, ten times: no decimal mark to blame")
        << Question(lire, kUnite, 1) << std::optional<long double>(10) << "autre"
        << "Une graduation vaut 1. A est sur la graduation où est écrit 1 : son abscisse est 1.";
}

// The kind is compared first; when it differs, QCOMPARE leaves the function and the text is not
// compared for that row.
void TestExplication::explication() {
    QFETCH(QuestionExpliquee, question);
    QFETCH(std::optional<long double>, reponse);
    QFETCH(QString, genre);
    QFETCH(QString, texte);
    QCOMPARE(MotDuJournal(GenreDeLErreur(question, reponse)), genre);
    QCOMPARE(ExplicationDeLErreur(question, reponse), texte);
}

void TestExplication::separateurDuSysteme() {
    // Replaces the comma that init has just set. Only the numbers change: the sentence keeps the
    // word "virgule".
    platform::SetDecimalSeparator(QLatin1Char('.'));
    QCOMPARE(ExplicationDeLErreur(Question(true, kDixiemes2, 2.2L), 22),
             QString("Une graduation vaut 0.1. A est à 2 graduations à droite de 2 : son "
                     "abscisse est 2.2. Attention à la virgule : tu as répondu 22 au lieu de "
                     "2.2."));
}

// A line that writes its numbers its own way (fractions) is followed in
// every number of the explanation.
void TestExplication::nombreEcritParLaLigne() {
    // 0,75 is 3 steps from 0 but 1 step from 1, so the text counts from 1, which the line's own
    // writer turns into 4/4.
    QuestionExpliquee q = Question(false, {0, 1, 0.25L, 0}, 0.75L);
    // int() truncates, which loses nothing here: multiples of 0,25 are exact in binary, so v * 4
    // is a whole number, and -0,75 gives -3/4 with its sign.
    q.EcrireNombre = [](long double v) { return QString::number(int(v * 4)) + "/4"; };
    QCOMPARE(ExplicationDeLErreur(q, -0.75L),
             QString("Une graduation vaut 1/4. 3/4 est à 1 graduation à gauche de 4/4. "
                     "Attention au signe : c'était 3/4, pas -3/4."));
}

// Starts a QCoreApplication without any window system, which is enough while no test here creates
// a widget.
QTEST_GUILESS_MAIN(TestExplication)
#include "tst_explication.moc"
