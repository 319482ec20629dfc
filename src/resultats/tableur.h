#pragma once

// The rows shown as a spreadsheet, for LibreOffice (.ods, the suite French
// schools use) and for other office suites (.xlsx). Unlike a CSV, each cell
// says what it is: codes and names are text, so "00123", "0612" and "1E5"
// stay as typed; attempts and scores are numbers. The header row stays in
// view while the teacher scrolls.

#include "resultats/modele.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace resultats {

// A cell: a QString (text), an int or a double (number) or nothing.
struct TTableur {
    QString Feuille; // the sheet's name
    QStringList Entetes;
    std::vector<std::vector<QVariant>> Lignes;
};

// The columns of the CSV, with the exercise in words beside its theme.
TTableur TableurResultats(const TModeleResultats& modele, const std::vector<int>& rangees);

// Written whole or not at all; false when the file could not be written.
bool EcrireOds(const QString& chemin, const TTableur& tableur);
bool EcrireXlsx(const QString& chemin, const TTableur& tableur);

} // namespace resultats
