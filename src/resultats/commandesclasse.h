#pragma once

// The class's set-up from the command line, without any window: the import
// of a class list (--importer) and the code cards (--cartes).

#include "resultats/importeleves.h"
#include "resultats/lignecommande.h"

#include <QString>

class QTextStream;

namespace resultats {

// One pupil of an import as a line of text: the list's line, the code, the
// names as stored, what is done and why.
QString LigneApercu(const TEleveImporte& eleve);
// "3 élève(s) à inscrire, 1 déjà inscrit(s), 2 ligne(s) ignorée(s)".
QString BilanApercu(const QList<TEleveImporte>& eleves);

// The whole --importer run: the preview goes to sortie, what went wrong to
// erreurs. Gives the exit code.
int ExecuterImport(const TOptions& options, QTextStream& sortie, QTextStream& erreurs);
// The whole --cartes run.
int ExecuterCartes(const TOptions& options, QTextStream& erreurs);

} // namespace resultats
