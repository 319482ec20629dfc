#pragma once

#include <QString>

// The read-mode test: the pupil's text, read with the system's decimal
// separator or the other of "," and ".", is right when it lies strictly less
// than 0.2 from the expected abscissa, and less than half a grid step (pas,
// in the line's own values) where the grid is finer: on a line graduated in
// hundredths, a reading one graduation off is wrong. The distance is taken
// on the decimals themselves (the text as typed, the abscissa and the step
// as the decimals the line shows), so that an answer exactly at the limit is
// always wrong, as the help says: 49.8 and 50.2 for 50, 1.645 for 1.64. A
// text that is not a number throws platform::PlatformError.
bool ReponseLueJuste(double abscisse, const QString& texte, long double pas);

// The place-mode test: x is the plane abscissa clicked, b the one where the
// point belongs and e the plane distance between the labelled graduations.
// Far-apart graduations (e > 1, ten grid steps) allow half a grid step, that
// is e / 20; neighbouring ones allow a third of a step, e / 3. Strictly, on
// the plane's decimals: a click exactly half a step away is wrong.
bool PointPlaceJuste(double x, double b, double e);
