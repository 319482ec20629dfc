#pragma once

// The fractions case (digit "7"): a line labelled 0 and 1 whose unit is cut
// into d equal parts, d drawn for each question, and the pupil reads or
// places a fraction on it. Plain arithmetic on the question; the window
// only sets the plane's step from it.

#include "exercise/fraction.h"
#include "exercise/serie.h"

#include <array>

// The ways the unit is cut, as French classes learn them.
inline constexpr std::array<int, 7> DenominateursDesFractions = {2, 3, 4, 5, 6, 8, 10};

// The unit spans 4 plane abscissae (80 pixels at 20 pixels per unit): every
// d of the list cuts 80 into whole pixels or thirds of one, never halves,
// so no graduation falls halfway between two pixels. 0 stands at plane -8
// (a whole number of units from the origin, where the plane's walk of grid
// lines starts), so the line shows -0.74 to 4.74: at least 0 to 3.
inline constexpr double PlanParUniteFractions = 4;
inline constexpr double PositionZeroFractions = -8;

// 0 at plane -8, 1 at plane -4.
Graduations GraduationsFractions();

// The plane's graduation step for a unit cut into d parts.
double PasDuPlanFractions(int d);

// The graduations a question may ask about on a line cut into d: those
// strictly between 0 and 3 that are not whole numbers (0 and 1 are written
// on the line, and a whole number asks nothing of fractions).
int NombreDeGraduationsTirees(int d);
// The graduation of draw m (0 to NombreDeGraduationsTirees(d) - 1), from
// left to right: 1, 2, 3, 5, 6, 7, 9 ... for d = 4.
int GraduationTiree(int d, int m);

// Draws d (uniformly among the list), then the graduation (uniformly among
// those above), and sets the question: two draws of the random generator,
// in that order.
void TirerFraction(TData& question);

// The exact value of a fractions question, in lowest terms.
Fraction FractionDeLaQuestion(const TData& question);

// The graduation nearest to plane abscissa x on the line of graduations g
// cut into d, counted from 0 (negative to the left of 0).
int GraduationLaPlusProche(double x, const Graduations& g, int d);

// Place mode: right when the click is nearer to the question's graduation
// than to any other. A click halfway between two graduations is wrong: it
// says neither.
bool FractionPlaceeJuste(double x, const Graduations& g, const TData& question);

// Read mode: right when the text's value is exactly the question's. A text
// that is neither a fraction nor a decimal throws platform::PlatformError
// with the reading's message, as a text that is not a number does in the
// other cases.
bool FractionLueJuste(const TData& question, const QString& texte);
