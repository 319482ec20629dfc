#pragma once

// Fractions held exactly, as two whole numbers: the values of the fractions
// case, what a pupil types for them and how they are written. Plain
// functions on numbers and texts, without any window.

#include <QChar>
#include <QString>

#include <cstdint>

// A rational number in lowest terms with a positive denominator, so that
// two equal values are always the same pair: comparing them is comparing
// integers, with no rounding anywhere.
struct Fraction {
    int64_t Num = 0;
    int64_t Den = 1;
    friend bool operator==(const Fraction&, const Fraction&) = default;
};

// num/den in lowest terms, the sign carried by the numerator. den must not
// be 0.
Fraction FractionReduite(int64_t num, int64_t den);

// How the teacher wants fractions written: as one fraction (7/4, the
// default) or as a whole number and a proper fraction (1 3/4).
enum class EcritureFraction { Impropre, Mixte };

// The setting Fractions of [TAVODPR]: "mixtes" gives Mixte, anything else
// (the default "impropres" among it) Impropre.
EcritureFraction EcritureFractionDuReglage();

// The pupil's writing of a value: "7/4" or "1 3/4"; a whole number alone
// ("2", "0"); a proper fraction the same in both ("3/4"); a minus sign in
// front of a negative value ("-7/4", "-1 3/4").
QString EcrireFraction(Fraction f, EcritureFraction ecriture);

// The value as the nearest double.
double ValeurDeFraction(Fraction f);

// What a typed answer says, read exactly.
struct LectureFraction {
    bool Valide = false;
    Fraction Valeur;
    QString Message; // why the text is not a value, when it is not
};

// Reads a fraction ("7/4", "14/8", "7 / 4"), a whole number and a proper
// fraction after a blank ("1 3/4"), or a decimal with either mark ("1,75",
// "1.75", "2"), each with an optional sign and blanks around. The decimal
// is turned into a fraction digit for digit, so "1,75" is exactly 7/4 and
// "0,33" is not 1/3. Anything else gives a French message for the pupil,
// with the text quoted (cut as long texts are in the conversion error); the
// decimal mark of its example is the system's.
LectureFraction LireFraction(const QString& texte);

// The value as said aloud, for a screen reader that would read "7/4" as
// seven, slash, four: "sept quarts", "un tiers", in the mixed writing "un
// et trois quarts"; a whole number alone, "deux". Numbers past vingt-neuf
// and denominators without a name of their own are said with digits ("31
// sur 12").
QString FractionEnMots(Fraction f, EcritureFraction ecriture);

// The part of the unit one graduation stands for, as said aloud: "un demi",
// "un tiers", "un quart", "un cinquième" ... ("un 12e" beyond the names
// French gives). d must be at least 2.
QString NomDeLaPartie(int d);
