#pragma once

#include "platform/color.h"

#include <cstdint>

class TSerieExercice;
class TTavoPlan;

// The colours of the exercise's marks on the silver line: the labelled
// graduations with their crosses, and A. White and blue by default; with
// the teacher's setting Contraste=fort, black and navy, which stand out at
// 11:1 and 9:1 where white on silver gives 1.8:1.
struct CouleursQuestion {
    platform::TColor Graduations = platform::clWhite;
    platform::TColor PointA = platform::clBlue;
};
CouleursQuestion CouleursDuReglage();

// What the number line shows of the exercise, drawn into the plane's back
// buffer over its grid and axis: the two labelled graduations in white, then
// the point A in blue on the axis (read mode: where the question's abscissa
// lies; place mode: at the mouse column given). Before the first question
// only the graduations are drawn.
// With correction (while a wrong answer's box is open) the right answer is
// drawn too, in green: in place mode a cross at the question's graduation,
// in both modes its value written under it as the graduations' are.
void DessinerQuestion(TTavoPlan& plan, const TSerieExercice& exercice, int16_t sourisX,
                      int16_t sourisY, bool correction = false,
                      const CouleursQuestion& couleurs = {});

// The plane abscissa under a pixel of the line; the row does not matter.
double AbscisseDePixel(const TTavoPlan& plan, int16_t colonne, int16_t ligne);
