#pragma once

// The program's command line:
//   rodazuve-resultats [--dossier PATH] [--classe C] [--theme T]
//                      [--programme P] [--csv FILE]
// With --csv the CSV of the rows that the filters keep is written (to the
// standard output for "-") and the program ends without any window.

#include <QString>
#include <QStringList>

class QTextStream;

namespace resultats {

inline constexpr int kSortieOk = 0;
inline constexpr int kSortieErreur = 1; // bad arguments, CSV not written
inline constexpr int kSortieDossierIllisible = 2;

struct TOptions {
    QString Dossier; // empty: the folder of rodazuve.ini
    QString Classe;
    QString Theme;
    QString Programme;
    QString Csv; // empty: the window
    bool Aide = false;
    QString Erreur; // a bad command line, in words
};

TOptions LireOptions(const QStringList& arguments);
QString TexteUsage();

// The folder given, or the one the exercise would use, read-only.
QString DossierDe(const TOptions& options);

// The whole --csv run; messages go to erreurs. Gives the exit code.
int ExecuterCsv(const TOptions& options, QTextStream& erreurs);

} // namespace resultats
