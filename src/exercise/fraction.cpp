/*
 * Converts fractions to figures or French words, and reads the text of an answer back into a
 * fraction. Reading goes in stages: Decouper cuts the text into numbers and bars, Lire picks a
 * decimal, a fraction or a mixed number from their count and kinds, and LireFraction turns a
 * refusal into a sentence for the pupil. The writing side expects lowest terms with a positive
 * denominator, which is what FractionReduite gives for a nonzero denominator: whole numbers are
 * recognised by a denominator of 1.
 */
#include "exercise/fraction.h"

#include "platform/numberformat.h"
#include "platform/reglages.h"

#include <numeric>
#include <vector>

// Moves the sign to the numerator, then divides by the common divisor. std::gcd is never negative,
// so the sign stays where it was put: 6/-8 becomes -6/8, then -3/4. A zero numerator gives 0/1.
Fraction FractionReduite(int64_t num, int64_t den) {
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const int64_t g = std::gcd(num, den);
    return g > 1 ? Fraction{num / g, den / g} : Fraction{num, den};
}

// Any value but "mixtes", whatever its case, means improper fractions.
EcritureFraction EcritureFractionDuReglage() {
    return platform::Reglage(QStringLiteral("Fractions"), QStringLiteral("impropres"))
                       .compare(QLatin1String("mixtes"), Qt::CaseInsensitive) == 0
               ? EcritureFraction::Mixte
               : EcritureFraction::Impropre;
}

QString EcrireFraction(Fraction f, EcritureFraction ecriture) {
    const QString signe = f.Num < 0 ? QStringLiteral("-") : QString();
    // Negated as unsigned, because the lowest int64_t has no positive counterpart in that type.
    const uint64_t num = f.Num < 0 ? uint64_t(0) - uint64_t(f.Num) : uint64_t(f.Num);
    const uint64_t den = uint64_t(f.Den);
    if (den == 1)
        return signe + QString::number(num);
    // In lowest terms the remainder cannot be 0 here, since whole numbers have already returned:
    // -7/4 is written "-1 3/4".
    if (ecriture == EcritureFraction::Mixte && num > den)
        return signe + QString::number(num / den) + QLatin1Char(' ') + QString::number(num % den) +
               QLatin1Char('/') + QString::number(den);
    return signe + QString::number(num) + QLatin1Char('/') + QString::number(den);
}

double ValeurDeFraction(Fraction f) {
    return double((long double)f.Num / (long double)f.Den);
}

namespace {

// More digits than this might not fit the 64-bit numerator once the
// decimal's places are counted in.
constexpr int ChiffresMax = 18;

// A number of the text, or its fraction bar.
struct Jeton {
    bool Barre = false;
    QString Entier;      // digits before the mark, leading zeros dropped
    QString Decimales;   // digits after it, trailing zeros dropped
    bool Marque = false; // a decimal mark was written
};

// Lire returns the first reason it meets. Digits are counted before the form is examined, so a
// number that is too long is reported as Long even in a text of the wrong form.
enum class Refus { Aucun, Forme, Zero, Mixte, Long };

bool EstBarre(QChar c) {
    return c == u'/' || c == QChar(0x2044); // the fraction slash of some keyboards
}

bool EstChiffre(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The numbers and bars of the text; false when some character is neither
// a digit, a mark inside a number, a bar nor a blank.
bool Decouper(const QString& texte, std::vector<Jeton>& jetons) {
    qsizetype i = 0;
    const qsizetype n = texte.size();
    while (i < n) {
        const QChar c = texte.at(i);
        // A blank ends a number, which is how "2 1/7" gives four pieces: 2, 1, the bar and 7. It
        // also means "3 ,14" is two numbers, which Lire refuses.
        if (c.isSpace()) {
            ++i;
        } else if (EstBarre(c)) {
            Jeton barre;
            barre.Barre = true;
            jetons.push_back(barre);
            ++i;
        } else if (EstChiffre(c) || c == u',' || c == u'.') {
            Jeton nombre;
            bool chiffres = false;
            while (i < n && EstChiffre(texte.at(i))) {
                nombre.Entier += texte.at(i++);
                chiffres = true;
            }
            if (i < n && (texte.at(i) == u',' || texte.at(i) == u'.')) {
                nombre.Marque = true;
                ++i;
                while (i < n && EstChiffre(texte.at(i))) {
                    nombre.Decimales += texte.at(i++);
                    chiffres = true;
                }
            }
            // A lone mark, or a second mark glued to the number.
            if (!chiffres || (i < n && (texte.at(i) == u',' || texte.at(i) == u'.')))
                return false;
            // Zeros that carry no value are dropped so that they don't count towards ChiffresMax.
            // Zero itself ends up as an empty string, which Entier reads back as 0.
            while (nombre.Entier.startsWith(u'0'))
                nombre.Entier.remove(0, 1);
            while (nombre.Decimales.endsWith(u'0'))
                nombre.Decimales.chop(1);
            jetons.push_back(nombre);
        } else {
            return false;
        }
    }
    return true;
}

int64_t Entier(const QString& chiffres) {
    return chiffres.isEmpty() ? 0 : chiffres.toLongLong();
}

// A whole number: digits, no mark.
bool EstEntier(const Jeton& j) {
    // "3," is therefore accepted alone, as a decimal, but not as a part of a fraction.
    return !j.Barre && !j.Marque;
}

// Sets valeur only when it returns Aucun. The sign is taken off first and put back last, so
// everything between works on magnitudes; an empty text or a sign alone leaves no pieces and is
// refused as Forme.
Refus Lire(QString texte, Fraction& valeur) {
    texte = texte.trimmed();
    bool negatif = false;
    if (!texte.isEmpty() &&
        (texte.at(0) == u'-' || texte.at(0) == u'+' || texte.at(0) == QChar(0x2212))) {
        negatif = texte.at(0) != u'+';
        texte.remove(0, 1);
    }
    std::vector<Jeton> jetons;
    if (!Decouper(texte, jetons))
        return Refus::Forme;
    for (const Jeton& j : jetons)
        if (j.Entier.size() > ChiffresMax || j.Decimales.size() > ChiffresMax)
            return Refus::Long;
    if (jetons.size() == 1 && !jetons[0].Barre) {
        const Jeton& d = jetons[0];
        // Both parts end up in one numerator, so their digits count together. "12,50" keeps 12 and
        // 5, giving 125/10, then 25/2.
        if (d.Entier.size() + d.Decimales.size() > ChiffresMax)
            return Refus::Long;
        int64_t den = 1;
        for (qsizetype k = 0; k < d.Decimales.size(); ++k)
            den *= 10;
        valeur = FractionReduite(Entier(d.Entier) * den + Entier(d.Decimales), den);
    } else if (jetons.size() == 3 && EstEntier(jetons[0]) && jetons[1].Barre &&
               EstEntier(jetons[2])) {
        const int64_t den = Entier(jetons[2].Entier);
        if (den == 0)
            return Refus::Zero;
        valeur = FractionReduite(Entier(jetons[0].Entier), den);
    } else if (jetons.size() == 4 && EstEntier(jetons[0]) && EstEntier(jetons[1]) &&
               jetons[2].Barre && EstEntier(jetons[3])) {
        const int64_t den = Entier(jetons[3].Entier);
        if (den == 0)
            return Refus::Zero;
        const int64_t num = Entier(jetons[1].Entier);
        // "1 7/4" is no way of writing a number a pupil should learn.
        if (num == 0 || num >= den)
            return Refus::Mixte;
        // Reducing the part is enough: adding a whole number of units leaves the numerator prime
        // to the denominator. "2 2/4" takes 1/2, then 2 * 2 + 1 = 5, so 5/2.
        const Fraction partie = FractionReduite(num, den);
        // Two factors of up to 18 digits can exceed 64 bits, so the product is made in 128 bits
        // and checked before it is narrowed.
        const __int128 total = (__int128)Entier(jetons[0].Entier) * partie.Den + partie.Num;
        if (total > INT64_MAX)
            return Refus::Long;
        valeur = Fraction{int64_t(total), partie.Den};
    } else {
        return Refus::Forme;
    }
    if (negatif)
        valeur.Num = -valeur.Num;
    return Refus::Aucun;
}

} // namespace

LectureFraction LireFraction(const QString& texte) {
    LectureFraction lecture;
    // After a refusal, Valeur keeps its initial value and only Message tells what was wrong.
    const Refus refus = Lire(texte, lecture.Valeur);
    lecture.Valide = refus == Refus::Aucun;
    const QString cite = QLatin1Char('\'') + platform::QuotedForMessage(texte) + QLatin1Char('\'');
    switch (refus) {
    case Refus::Aucun:
        break;
    case Refus::Forme:
        // Sevenths and fiftieths: no line of the exercise is cut that way,
        // so the examples never give an answer away.
        lecture.Message = cite +
                          QStringLiteral(" n'est pas une abscisse correcte : écris une fraction "
                                         "comme 5/7, un nombre entier suivi d'une fraction comme "
                                         "2 1/7, ou un nombre décimal comme 3") +
                          platform::DecimalSeparator() + QStringLiteral("14.");
        break;
    case Refus::Zero:
        lecture.Message = cite + QStringLiteral(" n'est pas une fraction correcte : le "
                                                "dénominateur ne peut pas être 0.");
        break;
    case Refus::Mixte:
        lecture.Message = cite + QStringLiteral(" n'est pas un nombre mixte correct : la fraction "
                                                "après le nombre entier doit être plus petite "
                                                "que 1.");
        break;
    case Refus::Long:
        lecture.Message = cite + QStringLiteral(" n'est pas une abscisse correcte : ses nombres "
                                                "ont trop de chiffres.");
        break;
    }
    return lecture;
}

namespace {

// Words up to 29, figures from 30 on. 21 stands apart for its "et"; 24 takes the word for 4 after
// "vingt-".
QString NombreEnMots(uint64_t n) {
    static const char* const unites[] = {"zéro",   "un",    "deux",     "trois",    "quatre",
                                         "cinq",   "six",   "sept",     "huit",     "neuf",
                                         "dix",    "onze",  "douze",    "treize",   "quatorze",
                                         "quinze", "seize", "dix-sept", "dix-huit", "dix-neuf"};
    if (n < 20)
        return QString::fromUtf8(unites[n]);
    if (n == 20)
        return QStringLiteral("vingt");
    if (n == 21)
        return QStringLiteral("vingt et un");
    if (n < 30)
        return QStringLiteral("vingt-") + QString::fromUtf8(unites[n - 20]);
    return QString::number(n);
}

// "trois quarts", "un tiers"; empty for a denominator without a name.
QString PartiesEnMots(uint64_t num, uint64_t den) {
    // Sevenths, ninths and anything beyond tenths are left to the caller's "sur" form, as are
    // numerators from 30, which NombreEnMots would give in figures.
    if (den > 10 || den == 7 || den == 9 || num >= 30)
        return QString();
    const QString nom = NomDeLaPartie(int(den)).mid(3); // without "un "
    // Tiers is the same in the plural.
    const bool pluriel = num > 1 && den != 3;
    return NombreEnMots(num) + QLatin1Char(' ') + nom + (pluriel ? QStringLiteral("s") : QString());
}

} // namespace

// With Mixte, 7/4 gives "un et trois quarts". When the part has no words, the whole fraction is
// said instead: 10/7 gives "10 sur 7" in either style.
QString FractionEnMots(Fraction f, EcritureFraction ecriture) {
    const QString signe = f.Num < 0 ? QStringLiteral("moins ") : QString();
    const uint64_t num = f.Num < 0 ? uint64_t(0) - uint64_t(f.Num) : uint64_t(f.Num);
    const uint64_t den = uint64_t(f.Den);
    if (den == 1)
        return signe + NombreEnMots(num);
    if (ecriture == EcritureFraction::Mixte && num > den) {
        const QString partie = PartiesEnMots(num % den, den);
        if (!partie.isEmpty())
            return signe + NombreEnMots(num / den) + QStringLiteral(" et ") + partie;
    }
    const QString parties = PartiesEnMots(num, den);
    if (!parties.isEmpty())
        return signe + parties;
    return signe + QString::number(num) + QStringLiteral(" sur ") + QString::number(den);
}

// Each name must begin with "un ", since PartiesEnMots cuts off those three characters to put its
// own number in front. Other denominators are written in figures: 12 gives "un 12e".
QString NomDeLaPartie(int d) {
    switch (d) {
    case 2:
        return QStringLiteral("un demi");
    case 3:
        return QStringLiteral("un tiers");
    case 4:
        return QStringLiteral("un quart");
    case 5:
        return QStringLiteral("un cinquième");
    case 6:
        return QStringLiteral("un sixième");
    case 7:
        return QStringLiteral("un septième");
    case 8:
        return QStringLiteral("un huitième");
    case 9:
        return QStringLiteral("un neuvième");
    case 10:
        return QStringLiteral("un dixième");
    default:
        return QStringLiteral("un ") + QString::number(d) + QLatin1Char('e');
    }
}
