#pragma once

// What a teacher reads for an exercise: the theme code of a score line
// turned into words, with the code kept after it so that the table, the
// filters and the exports still match the files.

#include <QString>

namespace resultats {

// "Placer un point — graduation 0,5 (Placer3)" for the exercise's own
// themes (mode and precision case); any other theme, or one of another
// programme, exactly as stored.
QString NomExercice(const QString& theme, const QString& programme);

// The same, with the programme after a theme that has no words of ours
// ("Lire1 (AUTRE)"), where exercises of several programmes stand side by
// side.
QString NomExerciceEtProgramme(const QString& theme, const QString& programme);

} // namespace resultats
