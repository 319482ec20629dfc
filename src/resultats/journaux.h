#pragma once

// What the results program keeps of the pupils' answer journals. A journal
// is streamed once per reading and only its sums are kept: per exercise and
// precision case, per exercise and week, the last answer's date and what
// could not be read. A pupil's history and the export of the answers stream
// the journal again when they are asked for, so nothing ever holds a whole
// journal.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace resultats {

struct TDossierLu;

// The kinds of mistakes the exercise names in its journal, in the order the
// views list them.
enum TypeErreur : int {
    ErreurVirgule,
    ErreurUneGraduation,
    ErreurGraduationComptee1,
    ErreurSigne,
    ErreurNonNombre,
    ErreurAutre,
    NbTypesErreur
};

// The journal's word for a kind ("virgule" ...); ErreurAutre for a word
// this program does not know, -1 for the empty field of a right answer.
int TypeErreurDe(const QString& mot);
// The journal's word for a kind ("" for none).
QString MotTypeErreur(int type);
// The kind in words, for the teacher: "virgule mal placée ou oubliée".
QString TexteTypeErreur(int type);

// One answer as the views use it.
struct TReponse {
    QDateTime Date;
    QString Programme;
    QString Theme;
    bool Lire = false; // read mode; place mode otherwise
    int Cas = 0;
    int Question = 0;
    QString Demande;
    QString Reponse;
    bool AvecValeur = false; // the answer was a number: Ecart and Pae hold
    double Valeur = 0;
    bool Juste = false;
    double Ecart = 0;
    double Pae = 0;
    qint64 DureeMs = 0;
    QString Saisie;
    int Erreur = -1; // a TypeErreur, -1 for a right answer
};

// Sums over answers.
struct TCumul {
    int Reponses = 0;
    int Justes = 0;
    int AvecPae = 0;
    double SommePae = 0;
    std::array<int, NbTypesErreur> Erreurs{};

    void Ajouter(const TReponse& r);
    void Ajouter(const TCumul& c);
    // The mean PAE; -1 without any answer that had a value.
    double PaeMoyenne() const { return AvecPae > 0 ? SommePae / AvecPae : -1; }
    // The kind met most often (the first in the views' order among equals);
    // -1 without any mistake of a known kind.
    int ErreurFrequente() const;
};

// The sums of one exercise (the score line's programme and theme) in one
// precision case and mode (a mixed series holds several).
struct TCumulCas {
    QString Programme;
    QString Theme;
    bool Lire = false;
    int Cas = 0;
    TCumul Cumul;
};

// The sums of one exercise in one week (weeks begin on Monday, in the
// pupil's local dates).
struct TCumulSemaine {
    QString Programme;
    QString Theme;
    QDate Lundi;
    TCumul Cumul;
};

struct TBilanJournal {
    QString Fichier;          // the journal's name on disk, "" when there is none
    qint64 Reponses = 0;      // answers used
    qint64 Abimees = 0;       // lines left out: torn, garbage, too long, bad numbers
    qint64 Inconnues = 0;     // lines of a later version of the format, left out
    bool EnTeteAbime = false; // a first line that names no format: nothing used
    bool Illisible = false;   // present but could not be opened
    // Longer than OctetsJournalMax(): only its newest answers were read.
    bool AnciennesOmises = false;
    QDateTime Derniere; // the latest answer's date; null without answers
    std::vector<TCumulCas> ParCas;
    std::vector<TCumulSemaine> ParSemaine;

    bool Present() const { return !Fichier.isEmpty(); }
    bool Abime() const {
        return EnTeteAbime || Illisible || AnciennesOmises || Abimees > 0 || Inconnues > 0;
    }
    // What could not be read, in words ("" when all was read).
    QString Detail() const;

    void Ajouter(const TReponse& r);
};

QString MarqueJournalAbime(); // "journal abîmé"

// The most of a journal that is read: its first line and its last bytes up
// to this bound (64 MiB), the older answers before them left out.
qint64 OctetsJournalMax();

// The monday of a date's week.
QDate LundiDe(const QDate& date);

// The journal of each pupil of the folder, found beside its score file
// whatever the letter case of either, read and summed; a journal without a
// score file adds a pupil known by its code alone. Nothing stops on a bad
// journal: it is summed as far as it can be read, and marked.
void LireJournaux(TDossierLu& dossier);

// Sizes and times of the folder's journals, to tell when one has changed.
QByteArray EmpreinteJournaux(const QString& dossier);

// The journals' names in the folder, in the order of their names.
QStringList FichiersJournauxDe(const QString& dossier);

// Streams one journal's answers to chaque, in file order (the file never
// held whole). What could not be read is counted in bilan, when given;
// false when the file could not be opened.
bool ParcourirJournal(const QString& chemin, const std::function<void(const TReponse&)>& chaque,
                      TBilanJournal* bilan = nullptr);

} // namespace resultats
