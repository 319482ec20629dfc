#pragma once

#include <QString>

namespace scores {

// The scores folder as ChercherDossier finds it ("Scores" of rodazuve.ini,
// else "Dossier" + "/EXER6", else the fallback folder of our data home),
// without its final "/", but without writing anything: neither the key back
// into the settings file nor the fallback folder on disk. For the programs
// that only look at the scores, which must leave every file as it was.
QString DossierScoresEnLecture();

} // namespace scores
