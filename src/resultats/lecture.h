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
    // A file name that is not valid UTF-8: Fichier and Code show it with
    // replacement marks.
    bool NomMalCode = false;
    // The score file's last change (ms since the epoch, 0 when unknown):
    // its lines hold no date, and each series saved rewrites one of them.
    qint64 ModifieMs = 0;
    // The sums of the answer journal beside it. A pupil known by a journal
    // alone has no Fichier and no names.
    TBilanJournal Journal;

    // "fichier abîmé", "fichier illisible", "inscription inachevée" or "",
    // then "nom de fichier mal codé" and "journal abîmé", each after a
    // comma, when they apply.
    QString Etat() const;
};

// The most a score file of the family can hold, and far more: the header
// and 2,976 lines, one per exercise (theme and programme) a pupil ever did,
// where the whole family has a few hundred at most. A bigger file is read
// up to this and marked damaged: a sparse or runaway file never costs more
// memory than that.
inline constexpr qsizetype kTailleScoreMax = 64 * 1024;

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

QString MarqueAbime();      // "fichier abîmé"
QString MarqueIllisible();  // "fichier illisible"
QString MarqueInachevee();  // "inscription inachevée"
QString MarqueNomMalCode(); // "nom de fichier mal codé"

} // namespace resultats
