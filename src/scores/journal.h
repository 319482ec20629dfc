#pragma once

// The answer journal: one text line per judged answer, in a file of ours
// beside the pupil's score file (CODE.sco -> CODE.jrn), which the family's
// older programs never open. Its format is in docs/journal.md. This is its
// one writer (the exercise) and its one reader (the exercise's tests and the
// results program).
//
// Writing: AjouterAuJournal(code, ligne) in the exercise, once per answer.
// Reading (read-only, no lock, one line in memory at a time):
//
//     scores::BilanJournal bilan = scores::LireJournal(chemin,
//         [&](const scores::LigneJournal& l) { ...; return true; });
//     // bilan.abimees, bilan.inconnues, bilan.dechiree: what was skipped.

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>

namespace scores {

// The version of the answer lines this program writes and reads.
inline constexpr int kVersionJournal = 1;
// The longest line a reader takes; a longer one is damage. The writer cuts
// the typed answer so that its lines always stay well below it.
inline constexpr int kLongueurLigneJournal = 4096;

// One answer, as written and as read back. Texts are held as the file holds
// them (modes, ways of answering and kinds of mistake are the words of
// docs/journal.md); numbers are absent (nullopt) where the field is empty.
struct LigneJournal {
    int format = kVersionJournal; // the line's own version, as read
    QDateTime date;               // local time; written with its offset
    QString programme;            // "TAVODPR"
    QString theme;                // "Placer3", "Lire6" ...
    QString mode;                 // "placer" or "lire"
    int cas = 0;                  // precision case of the question
    int question = 0;             // 1 to 10
    QString demande;              // the right value: "1.8", or "p/q"
    QString reponse;              // the typed text, or the clicked value as shown
    std::optional<double> valeur; // the answer's value
    bool juste = false;
    std::optional<double> ecart; // (answer - right) / step
    std::optional<double> pae;   // percent absolute error over the visible line
    qint64 dureeMs = 0;
    QString saisie; // "souris", "clavier", "tactile", "pave"
    QString erreur; // "" when right; "virgule", "une_graduation", ...
};

// The words of the fields, as docs/journal.md names them.
namespace journal {
inline constexpr const char* kPlacer = "placer";
inline constexpr const char* kLire = "lire";
inline constexpr const char* kSouris = "souris";
inline constexpr const char* kClavier = "clavier";
inline constexpr const char* kTactile = "tactile";
inline constexpr const char* kPave = "pave";
inline constexpr const char* kVirgule = "virgule";
inline constexpr const char* kUneGraduation = "une_graduation";
inline constexpr const char* kGraduationComptee1 = "graduation_comptee_1";
inline constexpr const char* kSigne = "signe";
inline constexpr const char* kNonNombre = "non_nombre";
inline constexpr const char* kAutre = "autre";
} // namespace journal

// The journal's path for a score file's path: its ".sco" (any letter case)
// becomes ".jrn"; a path without it gets ".jrn" added.
QString CheminJournal(const QString& cheminScore);

// The first line of every journal, LF included.
QByteArray EnteteJournal();
// One answer line, LF included: TAB, CR and LF inside a text become spaces,
// the typed answer is cut to 200 characters, numbers are written with "."
// (ecart and pae with at most 3 decimals, values with at most 9), without
// trailing zeros.
QByteArray TexteLigneJournal(const LigneJournal& ligne);
// A number as the journal writes it, with at most `decimales` decimals.
QString NombreJournal(double valeur, int decimales);
// The value of a `demande` field: a decimal with "." or a fraction "p/q".
std::optional<double> ValeurDemande(QStringView demande);

// Appends one line to the journal at `chemin`, creating it with its first
// line when it is missing or empty. The caller holds whatever lock is
// wanted. One write of the whole line (after an LF when the file does not
// end with one), then a flush; on any failure the file is cut back to its
// length before the call. Never throws: false when nothing was kept.
bool EcrireJournal(const QString& chemin, const LigneJournal& ligne);

// What became of an append.
enum class AjoutJournal {
    Ecrit,
    SansFichierDeScore, // no score file for this code: nowhere to keep it
    Echec,              // the lock out of reach, a read-only folder, a full disk...
};

// The exercise's append: the journal beside the pupil's score file in
// DossierScores(), under the same lock as the score file's save
// (VerrouScore), which it holds no longer than the one write and flush.
// Never throws, never touches the score file.
AjoutJournal AjouterAuJournal(const QString& code, const LigneJournal& ligne);

// The exercise's appends, made on a thread of their own one after the other
// in the order given, so that the window never waits for the journal's
// folder (a stalled server, the score file's lock held by another
// station): the box of an answer shows as fast with the journal as without.
class FileJournal {
public:
    // The program's one.
    static FileJournal& Programme();

    // Queues the append of one line for the code's journal (AjouterAuJournal
    // on the journal's thread); returns at once.
    void Ajouter(const QString& code, const LigneJournal& ligne);
    // Waits until every append queued so far is done, at most `ms`
    // milliseconds: false when some still wait or run.
    bool Attendre(int ms);
    // The appends that ended in AjoutJournal::Echec since the last
    // OublierEchecs.
    int Echecs() const;
    void OublierEchecs();
    // Appends queued and not yet done: the program's end must not wait for
    // them (an append that comes is whole, or torn and skipped by readers).
    bool EnCours() const;

    struct Etat;

private:
    FileJournal();
    std::shared_ptr<Etat> etat_;
};

// What a reading met besides the lines handed out.
struct BilanJournal {
    bool ouvert = false;      // the file could be opened (a regular file)
    bool entete = false;      // its first line names a format
    int versionEntete = 0;    // the version the first line names
    qint64 lues = 0;          // lines handed out
    qint64 abimees = 0;       // damaged lines (garbage, bad numbers, too long)
    qint64 inconnues = 0;     // lines of a version this reader does not know
    bool dechiree = false;    // the last line had no LF (skipped)
    bool interrompue = false; // stopped by the callback
    bool debutOmis = false;   // longer than the byte bound: its older lines not read
    qint64 octetsOmis = 0;    // the bytes left out between the first line and the tail
};

// Streams the journal at `chemin` (opened read-only, no lock taken, never
// created): `chaque` is called for each valid answer line, in file order,
// and stops the reading by giving false. With `limiteOctets` positive, a
// huge or sparse file costs a bounded time: the file is read as long as it
// was when opened, and of a longer file than the bound only the first line
// (the format) and the newest lines, those that start in its last
// `limiteOctets` bytes (from the first whole line after the cut), are read;
// the lines in between are left out uncounted (debutOmis, octetsOmis). A
// missing file gives ouvert false; a file whose first line names no format
// gives entete false and no lines.
BilanJournal LireJournal(const QString& chemin,
                         const std::function<bool(const LigneJournal&)>& chaque,
                         qint64 limiteOctets = -1);

// One line of the file without its LF, as LireJournal parses it: the line,
// or nullopt when damaged; *versionInconnue is set when the line is of a
// version this reader does not know.
std::optional<LigneJournal> LireLigneJournal(QByteArrayView texte, bool* versionInconnue = nullptr);

} // namespace scores
