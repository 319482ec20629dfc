#pragma once

// The program's command line:
//   rodazuve-resultats [--dossier PATH] [--classe C] [--theme T]
//                      [--programme P] [--csv FILE | --export FILE | --feuille FILE.pdf
//                                       | --difficultes | --historique CODE]
//   rodazuve-resultats [--dossier PATH] --importer LIST [--classe C] [--essai]
//   rodazuve-resultats [--dossier PATH] --cartes FILE.pdf [--classe C] [--par-page 8|10]
// With --csv the CSV of the rows that the filters keep is written (to the
// standard output for "-") and the program ends without any window; so do
// the import of a class list and the code cards; with --difficultes the list
// « Élèves en difficulté » of the pupils the filters keep, with --historique
// a pupil's series and answers, both as CSV on the standard output.

#include <QString>
#include <QStringList>

class QTextStream;

namespace resultats {

inline constexpr int kSortieOk = 0;
inline constexpr int kSortieErreur = 1; // bad arguments, CSV not written
inline constexpr int kSortieDossierIllisible = 2;
inline constexpr int kSortieImportIncomplet = 3; // some pupils' files could not be made
// No row matches the filters (or the folder holds no pupil): an export
// writes nothing and says so. The import's code, for a run that never
// imports.
inline constexpr int kSortieAucuneLigne = 3;

struct TOptions {
    QString Dossier; // empty: the folder of rodazuve.ini
    QString Classe;
    QString Theme;
    QString Programme;
    QString Csv;     // empty: the window
    QString Export;  // a file whose extension names the format: .csv, .ods, .xlsx, .pdf
    QString Feuille; // the class sheet's PDF
    bool Difficultes = false;
    QString Historique; // a pupil's code
    QString Importer;   // a class list to import into the folder, without any window
    bool Essai = false; // with Importer: show what would be done, write nothing
    QString Cartes;     // the code cards' PDF to write, without any window
    int ParPage = 8;    // cards on a page: 8 or 10
    bool Aide = false;
    QString Erreur; // a bad command line, in words
};

TOptions LireOptions(const QStringList& arguments);
QString TexteUsage();

// The folder given, or the one the exercise would use, read-only.
QString DossierDe(const TOptions& options);

struct TFiltres;
class TModeleResultats;

// The filters the options ask for.
TFiltres FiltresDe(const TOptions& options);
// Reads the folder of the options into modele; false, with the message in
// erreurs, when it cannot be read.
bool ChargerPourCommande(const TOptions& options, TModeleResultats& modele, QTextStream& erreurs);

// Whether the options ask for a run without a window.
bool SansFenetre(const TOptions& options);

// The whole --csv run; messages go to erreurs. Gives the exit code.
int ExecuterCsv(const TOptions& options, QTextStream& erreurs);
// The same for --export and --feuille (which need a graphical application
// for the PDFs, never a display).
int ExecuterExport(const TOptions& options, QTextStream& erreurs);

// The runs of --difficultes and --historique, to the standard output.
int ExecuterDifficultes(const TOptions& options, QTextStream& erreurs);
int ExecuterHistorique(const TOptions& options, QTextStream& erreurs);

} // namespace resultats
