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

// Whether facteur x |a - b| < limite, exactly; nothing when the numbers are
// too far apart in scale to be aligned exactly (then nowhere near the limit).
std::optional<bool> EcartInferieur(const DecimalExact& a, const DecimalExact& b,
                                   const DecimalExact& limite, int facteur = 1);
