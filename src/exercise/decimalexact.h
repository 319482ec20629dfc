#pragma once

#include <QChar>
#include <QString>

#include <optional>

// Numbers held exactly in decimal, for the judging of an answer at its
// limit: a typed "1,645" and a graduation of 1.64 are decimals, and their
// distance compared with half a step (0.005) must not depend on how each
// rounds in base 2.
struct DecimalExact {
    __int128 Chiffres = 0; // signed: the value is Chiffres x 10^Exposant
    int Exposant = 0;
};

// The text as the general grammar reads it (blanks around, a sign, digits,
// the mark, an exponent), exactly; nothing when it is not a number in it or
// holds more digits than can be held exactly.
std::optional<DecimalExact> DecimalDuTexte(const QString& texte, QChar marque);

// A value computed in binary that stands for a decimal of at most
// `decimales` places (a graduation, a plane abscissa of the line), given back
// as that decimal; nothing when it is too large to hold so.
std::optional<DecimalExact> DecimalArrondi(long double valeur, int decimales);

// The line's own values (graduations, the step) are decimals computed in
// binary; nothing on the line lies a billionth of a grid step from a
// graduation, so they are given back (DecimalArrondi) with this many
// decimals on a line graduated by `pas`.
int DecimalesDuPas(long double pas);

// The exponent of the last digit that is not zero (-2 for 0.25 and 0.01, 1
// for 10 and 20); nothing for zero.
std::optional<int> ExposantDuDernierChiffre(const DecimalExact& d);

// Where a value exactly halfway between two neighbours goes.
enum class SensDeLaMoitie { LoinDeZero, VersLeHaut, VersLeBas };
// The decimal rounded to the nearest multiple of 10^exposant.
DecimalExact ArrondiAuChiffre(const DecimalExact& d, int exposant,
                              SensDeLaMoitie moitie = SensDeLaMoitie::LoinDeZero);

// Whether facteur x |a - b| < limite, exactly; nothing when the numbers are
// too far apart in scale to be aligned exactly (then nowhere near the limit).
std::optional<bool> EcartInferieur(const DecimalExact& a, const DecimalExact& b,
                                   const DecimalExact& limite, int facteur = 1);
