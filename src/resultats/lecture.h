#pragma once

// Reading a whole scores folder for the teacher, strictly read-only: files
// are opened for reading alone, and nothing is ever written, renamed or
// removed. A damaged file never stops the reading: what can be read of it
// is kept, and it is marked.

#include "resultats/journaux.h"

#include <QList>
#include <QString>

namespace resultats {

// One score line as shown: theme and programme are stored unconverted.
struct TScoreLu {
    QString Theme;
    QString Programme;
    int Essais = 0;
    int Score = 0;
};

// One pupil's file.
struct TEleveLu {
    QString Fichier; // the name on disk
    QString Code;    // the name without its ".sco"
    QString Nom;     // names as the exercise shows them (EnAnsi)
    QString Prenom;
    QString Classe;
    QList<TScoreLu> Scores; // the readable lines, in file order
    bool Abime = false;     // torn line or impossible length
    bool Illisible = false; // a file that could not be read at all
    // Shorter than a header: a registration that never finished. It holds
    // no name and no score, and the pupil's next registration replaces it;
    // nothing was lost, so it is not counted as damaged.
    bool Inachevee = false;
    // The sums of the answer journal beside it. A pupil known by a journal
    // alone has no Fichier and no names.
    TBilanJournal Journal;

    // "fichier abîmé", "fichier illisible", "inscription inachevée" or "",
    // then "journal abîmé" after a comma when the journal is.
    QString Etat() const;
};

struct TDossierLu {
    QString Dossier;
    bool Lisible = false; // false when the folder could not be listed
    QList<TEleveLu> Eleves;
};

// The pupil of the given bytes (the whole file).
TEleveLu LireEleveDepuis(const QString& fichier, const QByteArray& octets);

// Whether the folder exists and can be listed.
bool DossierLisible(const QString& dossier);

// Every "*.sco" file of the folder (extension in any letter case), in the
// order of their names.
TDossierLu LireDossier(const QString& dossier);

QByteArray EmpreinteDossier(const QString& dossier);

QString MarqueAbime();     // "fichier abîmé"
QString MarqueIllisible(); // "fichier illisible"
QString MarqueInachevee(); // "inscription inachevée"

} // namespace resultats
