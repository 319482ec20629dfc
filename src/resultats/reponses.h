#pragma once

// The journals' answers handed out for a spreadsheet: one row per answer,
// for the rows the teacher shows. Journals are streamed pupil after pupil
// and the rows written as they come, so that no journal is held whole.

#include "resultats/journaux.h"
#include "resultats/modele.h"
#include "resultats/tableur.h"

#include <QLocale>

#include <functional>

#include <vector>

class QIODevice;

namespace resultats {

// Appends the answers of the pupil's journal to csv, as TexteCsv writes
// its rows (the header line first when enTete): the pupil, the date and
// every field of the answer. Only the answers that retenue keeps, when it
// is given. Gives the number of rows.
qint64 EcrireCsvReponses(QByteArray& csv, const QString& dossier, const TEleveLu& eleve,
                         const std::function<bool(const TReponse&)>& retenue, const QLocale& locale,
                         bool enTete);

// Whether an exercise (programme, theme) of a pupil is among the rows shown.
using TExerciceMontre = std::function<bool(const QString&, const QString&)>;
// Each pupil of the rows once, in their order (an index in the folder's
// pupils), with which of their exercises the rows show: those of their rows,
// or all of them for a pupil's row without any line.
void PourChaqueEleveMontre(const TModeleResultats& modele, const std::vector<int>& rangees,
                           const std::function<void(int, const TExerciceMontre&)>& chaque);

// The answers of the rows shown as a spreadsheet's sheet for the .ods and
// .xlsx writers: numbers as numbers, the rest as text. Unlike the CSV, the
// sheet is held whole until written.
TTableur TableurReponses(const TModeleResultats& modele, const std::vector<int>& rangees,
                         const QString& dossier);

// The whole export of the rows shown, written to sortie as it is made (the
// byte-order mark first). False when a write failed.
bool ExporterCsvReponses(QIODevice& sortie, const TModeleResultats& modele,
                         const std::vector<int>& rangees, const QString& dossier,
                         const QLocale& locale);

} // namespace resultats
