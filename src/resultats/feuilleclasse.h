#pragma once

// The class sheet a teacher prints for the class's records: one row per
// pupil in alphabetical order, one column per exercise done in the class,
// the last score and the attempts in each cell (« — » for not done), one
// sheet per class.

#include "resultats/impression.h"
#include "resultats/modele.h"

#include <QDate>
#include <QPageLayout>

#include <vector>

class QPagedPaintDevice;

namespace resultats {

struct TCaseFeuille {
    bool Fait = false;
    int Score = 0;
    int Essais = 0;
};

struct TEleveFeuille {
    QString Nom;
    QString Prenom;
    QString Code;
    std::vector<TCaseFeuille> Cases; // one per exercise of the sheet
};

struct TExerciceFeuille {
    QString Theme;
    QString Programme;
    QString Nom; // in words
};

struct TFeuilleClasse {
    QString Classe;
    std::vector<TExerciceFeuille> Exercices;
    std::vector<TEleveFeuille> Eleves;
};

// One sheet per class among the rows shown, classes in order; the pupils
// and the exercises of each are those of the rows shown.
std::vector<TFeuilleClasse> FeuillesClasses(const TModeleResultats& modele,
                                            const std::vector<int>& rangees);

// "80 (3 essais)", "100 (1 essai)", or "—" for an exercise not done.
QString TexteCase(const TCaseFeuille& c);

// "Classe 6A — 02/03/2026" ("sans classe" for pupils who gave none).
QString TitreFeuille(const TFeuilleClasse& feuille, const QDate& date);

// The sheets as blocks of a document, one block (from a new page) each.
std::vector<TBloc> BlocsFeuilles(const std::vector<TFeuilleClasse>& feuilles, const QDate& date);

// Landscape past a few exercises: the columns then keep their words whole
// in a readable font.
QPageLayout::Orientation OrientationFeuilles(const std::vector<TFeuilleClasse>& feuilles);

// The sheets as an A4 PDF; pages written, 0 when it could not be written.
int EcrireFeuillesPdf(const QString& chemin, const std::vector<TFeuilleClasse>& feuilles,
                      const QDate& date, TMiseEnPage* mise = nullptr);

// The sheets on a device already set up (a printer from the print dialog).
TMiseEnPage ImprimerFeuilles(QPagedPaintDevice& appareil,
                             const std::vector<TFeuilleClasse>& feuilles, const QDate& date);

} // namespace resultats
