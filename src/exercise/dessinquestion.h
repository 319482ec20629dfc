#pragma once

#include "platform/color.h"

#include <QRect>
#include <QString>

#include <cstdint>

class TSerieExercice;
class TTavoPlan;

// The colours of the exercise's marks on the silver line: the labelled
// graduations with their crosses, A, and the right answer after a mistake.
// White, blue and green by default; with the teacher's setting
// Contraste=fort, black, navy and a dark green, which stand out at 11:1, 9:1
// and 5.4:1 where white on silver gives 1.8:1 and green 2.8:1.
inline constexpr platform::TColor VertFonce = platform::RGBColor(0, 80, 0);
struct CouleursQuestion {
    platform::TColor Graduations = platform::clWhite;
    platform::TColor PointA = platform::clBlue;
    platform::TColor Correction = platform::clGreen;
};
CouleursQuestion CouleursDuReglage();

// The contrast ratio of two colours (1 to 21), as the accessibility
// guidelines compute it.
double RapportDeContraste(platform::TColor a, platform::TColor b);

// What the number line shows of the exercise, drawn into the plane's back
// buffer over its grid and axis: the two labelled graduations in white, then
// the point A in blue on the axis (read mode: where the question's abscissa
// lies; place mode: at the mouse column given). Before the first question
// only the graduations are drawn.
// With correction (while a wrong answer's box is open) the right answer is
// drawn too, in green: in place mode a cross at the question's graduation,
// in both modes its value written under it as the graduations' are, or
// above the line where it would touch one of their numbers; A's letter then
// goes on the side of A away from the right answer.
void DessinerQuestion(TTavoPlan& plan, const TSerieExercice& exercice, int16_t sourisX,
                      int16_t sourisY, bool correction = false,
                      const CouleursQuestion& couleurs = {});
// The same in two parts, as the line draws them while A follows the mouse
// (OnPaint, then OnPaintMarque): the labelled graduations, which stay while
// A moves and depend on nothing A does, then A with, while the correction
// is shown, the right answer, which may depend on where A stands.
void DessinerGraduations(TTavoPlan& plan, const TSerieExercice& exercice,
                         const CouleursQuestion& couleurs = {});
void DessinerPointA(TTavoPlan& plan, const TSerieExercice& exercice, int16_t sourisX,
                    int16_t sourisY, bool correction = false,
                    const CouleursQuestion& couleurs = {});

// Where A's letter and the right answer's value are written while the
// correction is shown (cells in the back buffer's pixels).
QRect CadreDeLaLettreA(const TTavoPlan& plan, double x, double juste);
QRect CadreDeLaCorrection(const TTavoPlan& plan, const TSerieExercice& exercice, double juste,
                          const QString& texte, const QRect& lettreA);

// The plane abscissa under a pixel of the line; the row does not matter.
double AbscisseDePixel(const TTavoPlan& plan, int16_t colonne, int16_t ligne);
