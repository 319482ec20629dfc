#pragma once

// Where the teacher's exports go: a name proposed from the class and the
// day, the extension of the chosen format added when the name typed lacks
// it, the folder used last proposed again, and the teacher's choices kept
// from one session to the next in the program's own settings (never in
// rodazuve.ini, which belongs to the family).

#include <QDate>
#include <QString>

class QSettings;
class QWidget;

namespace resultats {

// "resultats-CM2A-2026-03-02.ods"; "resultats-2026-03-02.ods" with no
// class; a character a file name cannot hold becomes "_".
QString NomPropose(const QString& classe, const QDate& date, const QString& extension);

// The path with ".extension" added unless it already ends with it (in any
// letter case): "cm2a" gives "cm2a.pdf".
QString AvecExtension(const QString& chemin, const QString& extension);

// The program's own settings file ($XDG_CONFIG_HOME/rodazuve/rodazuve-resultats.conf).
QSettings& Reglages();

// The save dialog of an export: proposes NomPropose in the folder used
// last, gives the path chosen with its extension (empty when the teacher
// gave up) and remembers its folder.
QString DemanderFichierExport(QWidget* parent, const QString& titre, const QString& filtre,
                              const QString& extension, const QString& classe);

// The folder the next dialog proposes.
QString DernierDossierExport();

// The folder shown and its filters when the window was last closed.
struct TSession {
    QString Dossier;
    QString Classe;
    QString Programme;
    QString Theme;
    QString Recherche;
    QString Graphique; // the exercise of the chart (CleExercice)
};
void MemoriserSession(const TSession& session);
TSession SessionMemorisee();

} // namespace resultats
