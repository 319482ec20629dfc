#pragma once

// What the answer journals add to the main window: the menu « Élèves »
// (pupils in difficulty, a pupil's history, the class per precision case,
// the export of the answers) and the history on a row's double click.

#include <QString>

namespace resultats {

class TFenetreResultats;
class TFenetreDifficultes;
class TFenetreClasseCas;

void InstallerVuesJournaux(TFenetreResultats* fenetre);

// The window « Élèves en difficulté » of the main window, made and shown
// (and kept up to date with the rows shown from then on).
TFenetreDifficultes* MontrerDifficultes(TFenetreResultats* fenetre);

// The window « Classe par cas de précision », made and shown (and kept up
// to date with the rows shown from then on).
TFenetreClasseCas* MontrerClasseCas(TFenetreResultats* fenetre);

// Opens the history of the pupil of that source row of the model.
void MontrerHistorique(TFenetreResultats* fenetre, int eleve);

// The journals' answers of the rows shown, as CSV, or as .ods or .xlsx by
// the name's extension; false when not written (the teacher has been told).
bool ExporterReponses(TFenetreResultats* fenetre, const QString& chemin);

} // namespace resultats
