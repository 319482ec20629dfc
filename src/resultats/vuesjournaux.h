#pragma once

// What the answer journals add to the main window: the menu « Élèves »
// (pupils in difficulty, a pupil's history, the class per precision case,
// the export of the answers) and the history on a row's double click.

#include <QString>

namespace resultats {

class TFenetreResultats;
class TFenetreDifficultes;

void InstallerVuesJournaux(TFenetreResultats* fenetre);

// The window « Élèves en difficulté » of the main window, made and shown
// (and kept up to date with the rows shown from then on).
TFenetreDifficultes* MontrerDifficultes(TFenetreResultats* fenetre);

// Opens the history of the pupil of that source row of the model.
void MontrerHistorique(TFenetreResultats* fenetre, int eleve);

// The journals' answers of the rows shown, as CSV; false when not written
// (the teacher has been told).
bool ExporterReponses(TFenetreResultats* fenetre, const QString& chemin);

} // namespace resultats
