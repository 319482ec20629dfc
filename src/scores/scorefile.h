#pragma once

// The score files shared by the family of exercise programs, the module-wide
// state of the pupil subsystem, and the scores folder of rodazuve.ini.
//
// A score file is a 53-byte pupil header followed by 22-byte score lines,
// back to back, with no count and no terminator. Every routine opens the file,
// does its work and closes it within the one call.

#include "platform/filecalls.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

namespace scores {

class VerrouFichier;

// A fixed-width length-prefixed string as the files hold it: one length byte,
// then Capacity bytes of which the first `length` are the text. The bytes
// after the text mean nothing, but they are kept as read so that a line read
// from a file is written back to the byte.
template <int Capacity> class ShortString {
    static_assert(Capacity > 0 && Capacity < 256);

public:
    static constexpr int kCapacity = Capacity;
    static constexpr int kSize = Capacity + 1; // bytes taken in the file

    ShortString() = default;
    static ShortString FromBytes(QByteArrayView text) {
        ShortString s;
        s.Assign(text);
        return s;
    }
    // Latin-1, for the texts that the files store unconverted (themes and
    // programme names); a character beyond Latin-1 becomes "?".
    static ShortString FromLatin1(QStringView text) {
        ShortString s;
        s.AssignLatin1(text);
        return s;
    }

    // Cut to Capacity bytes; the bytes after the text become 0.
    void Assign(QByteArrayView text) {
        const auto n = static_cast<int>(std::min<qsizetype>(text.size(), Capacity));
        text_.fill(0);
        if (n > 0)
            std::memcpy(text_.data(), text.data(), static_cast<size_t>(n));
        length_ = static_cast<uint8_t>(n);
    }
    void AssignLatin1(QStringView text) {
        QByteArray bytes;
        for (QChar c : text.left(Capacity))
            bytes.append(c.unicode() <= 0xFF ? char(c.unicode()) : '?');
        Assign(bytes);
    }

    // The text bytes. A length byte beyond the capacity (a damaged file)
    // gives the whole text area and never more.
    QByteArray Bytes() const { return QByteArray(text_.data(), Length()); }
    QString Latin1() const { return QString::fromLatin1(text_.data(), Length()); }
    int Length() const { return std::min<int>(length_, Capacity); }
    uint8_t LengthByte() const { return length_; }
    bool IsEmpty() const { return length_ == 0; }
    // Only the length byte: the text area stays as it was.
    void SetLengthByte(uint8_t length) { length_ = length; }

    void Store(char* out) const {
        out[0] = static_cast<char>(length_);
        std::memcpy(out + 1, text_.data(), Capacity);
    }
    static ShortString Load(const char* in) {
        ShortString s;
        s.length_ = static_cast<uint8_t>(in[0]);
        std::memcpy(s.text_.data(), in + 1, Capacity);
        return s;
    }

    // Equal when the length bytes are equal and so are the text bytes; the
    // bytes after the text do not count, and letter case does.
    friend bool operator==(const ShortString& a, const ShortString& b) {
        return a.length_ == b.length_ &&
               std::memcmp(a.text_.data(), b.text_.data(), static_cast<size_t>(a.Length())) == 0;
    }

private:
    uint8_t length_ = 0;
    std::array<char, Capacity> text_{};
};

// The pupil header at offset 0 of a score file. The names hold code-page-850
// bytes, as stored: EnAnsi gives the text to show, EnOem the bytes to store.
struct TFicheEleve {
    static constexpr int kSize = 53;
    ShortString<20> Nom;
    ShortString<20> Prenom;
    ShortString<10> Classe;

    QByteArray ToBytes() const;
    // bytes must hold at least kSize bytes; only the first kSize are used.
    static TFicheEleve FromBytes(QByteArrayView bytes);
};

// One score line: a pair (theme, programme), how many times it was saved and
// the last score. Theme and programme are stored unconverted.
struct TLigneScore {
    static constexpr int kSize = 22;
    ShortString<8> Theme;
    ShortString<8> Programme;
    int16_t NbEssais = 0;
    int16_t Score = 0;

    // The same theme and the same programme: the line of the same exercise.
    bool MemePaire(const TLigneScore& other) const {
        return Theme == other.Theme && Programme == other.Programme;
    }

    // Little-endian integers whatever the host.
    QByteArray ToBytes() const;
    // bytes must hold at least kSize bytes; only the first kSize are used.
    static TLigneScore FromBytes(QByteArrayView bytes);
};

inline constexpr int kLongueurCode = 8;      // longest pupil code

// The module-wide state. CodeEleve is cut to its maximum length on
// assignment; DossierScores is kept whole, however long (a folder cut short
// would be another folder). SetDossierScores only changes the state (the
// property setter that records the folder in rodazuve.ini is ChangerDossier).
QString DossierScores();
void SetDossierScores(const QString& dossier);
QString CodeEleve();
void SetCodeEleve(const QString& code);
TFicheEleve& FicheEleve();
TLigneScore& LigneScore();
// Back to the state at program start: empty folder and code, blank records.
void ResetScoresState();

// LireFiche: the header of the code's file into fiche. The code is cut to 8
// characters and then at its first "." ("PIERRE.SCO" reads PIERRE's file).
// When the file cannot be opened, or holds fewer bytes than a header (a
// registration that never finished), fiche's three length bytes become 0
// and the rest of it is left alone: the pupil counts as not registered.
void LireFiche(const QString& code, TFicheEleve& fiche);

// LireLigne: ligne's NbEssais and Score become 0, then, when the file opens,
// fiche gets its header and ligne the first line of the same theme and
// programme, if any. A short trailing line ends the search quietly; a short
// header throws.
void LireLigne(const QString& code, TLigneScore& ligne, TFicheEleve& fiche);

// EcrireLigne: updates the first line of ligne's pair in place, or appends
// ligne after the file's last whole line (over any torn trailing bytes,
// which no reader could ever step past). Gives false,
// without any report, when the file cannot be opened: nothing was written.
// Throws on a short header and on a write that does not complete; the file
// is then put back as it was, to the byte.
//
// LireFiche and LireLigne open for reading only; EcrireLigne and ScoreInit
// for writing. Each holds a record lock on the file while it works (shared
// for reading), waiting at most kAttenteVerrouMs for another program's.
bool EcrireLigne(const QString& code, const TLigneScore& ligne);

// ScoreInit: creates the code's file holding only fiche. The header is
// written and flushed in a temporary file of the folder, which then gets
// the pupil's name by a link (or a rename) that never replaces a file: a
// kill at any instant leaves no file or the whole header, and of two
// machines registering one code at once only one gets true. A file of that
// code that already exists, in any letter case, is never emptied: the
// result is then false, as when the file cannot be created or the code
// holds anything but ASCII letters and digits; only a file shorter than a
// header (which names nobody) is replaced, under its lock. Throws when the
// header cannot be written whole (nothing is then left behind).
bool ScoreInit(const QString& code, const TFicheEleve& fiche);

// ChercherDossier: DossierScores from "Scores" of rodazuve.ini, else from
// "Dossier" + "/EXER6", else the fallback folder of our data home; then
// "Scores" is written back when it changes. Settings that cannot be written
// are no error here: the folder found is used all the same.
void ChercherDossier();

// ChangerDossier: records another scores folder (without its final "/") in
// DossierScores and in "Scores"; the folder already in use writes nothing.
// A path too long for the system (CheminTropLong) is refused: it throws
// platform::PlatformError with TexteCheminTropLong, and nothing changes.
void ChangerDossier(const QString& dossier);

// Stored names (code page 850 bytes) to text, and text to stored bytes, one
// character for one byte. A NUL ends the conversion: what follows it comes
// back unconverted (byte value = character code). A character that code page
// 850 lacks becomes "?".
QString EnAnsi(QByteArrayView oem);
QByteArray EnOem(QStringView ansi);

// The names of the score files of DossierScores ("*.sco", the extension in
// any letter case), as found on disk, in sorted order. Empty when the folder
// is missing or cannot be read.
QStringList FichiersScores();
// The same for any folder.
QStringList FichiersScoresDe(const QString& dossier);
// The same names as the folder stores them, bytes and all: a name that is
// not valid UTF-8 (made by an older machine or another tool) could not be
// opened again from its text. In the sorted order of their texts.
QList<QByteArray> NomsFichiersScoresDe(const QString& dossier);

// The path of the code's existing score file in DossierScores (the code used
// as given: callers cut it): the name code + ".sco" when it exists, else the
// first name in sorted order that matches it whatever the letter case; empty
// when there is none, or when the code could name something outside the
// folder ("/", "\", NUL, "." or "..").
QString TrouverFichierScore(const QString& code);

// Where rodazuve.ini lives, and its names.
QString CheminReglages();
inline constexpr const char* kFichierReglages = "rodazuve.ini";
inline constexpr const char* kSectionInstallation = "Installation";
inline constexpr const char* kCleScores = "Scores";
inline constexpr const char* kCleDossier = "Dossier";

// The class's settings file of ours in a scores folder, which the family's
// programs never read: [TAVODPR] keys for every account of the class
// (platform/reglages.h). Empty for an empty folder. SetDossierScores names
// it to the settings layer, so that the settings follow the folder in use.
QString CheminReglagesClasse(const QString& dossier);
inline constexpr const char* kFichierReglagesClasse = "reglages-classe.ini";

// For tests: the system calls on score files go through the platform's
// seam, so that a test can make an open, a read, a write, a lock or a sync
// fail. Install with SetFileCalls; null puts back the real calls.
using platform::FileCalls;
using platform::SetFileCalls;

// The first kLongueurCode characters of a code, never cut inside a
// character that takes two UTF-16 units (a file made under half a character
// could never be found again).
QString CouperCode(const QString& code);

// Holds the code's score file locked for writing while a save reads the
// pupil's line, counts one more attempt and writes it back, so that no other
// program that locks the file can come in between and have its attempt
// lost. Two locks: the lock file beside the score file (verroufichier.h),
// which holds between stations on shares that carry no record locks, then
// the record lock on the file itself. The routines called meanwhile on that
// file on the same thread take neither of their own. A file that cannot be
// opened for writing holds nothing: the routines then fail quietly as
// always. Throws the busy error (TexteFichierOccupe) when another program
// keeps either lock beyond the wait, and TexteConnexionPerdue when the
// folder's server is out of reach.
class VerrouScore {
public:
    explicit VerrouScore(const QString& code);
    ~VerrouScore();
    VerrouScore(const VerrouScore&) = delete;
    VerrouScore& operator=(const VerrouScore&) = delete;

private:
    int fd_ = -1;
    std::unique_ptr<VerrouFichier> fichier_;
};

// A share whose server went away (ENOTCONN, EIO, ESTALE ...) at an open, a
// read or a write of a score file: this error, naming the scores folder,
// never the quiet "no file" of a pupil who is not there.
QString TexteConnexionPerdue();

// How long a routine waits for another program's lock on a score file
// (for both locks together).
inline constexpr int kAttenteVerrouMs = 5000;
// "%s": the score file's path.
inline constexpr const char* kTexteFichierOccupe =
    "Le fichier de score %s est occupé par un autre poste. Réessaie dans un instant.";

// A scores folder whose path, with a pupil's file name after it, is longer
// than the system takes (PATH_MAX bytes, or a part of NAME_MAX): it is never
// cut to fit, which would name another folder, but refused with
// TexteCheminTropLong.
bool CheminTropLong(const QString& dossier);
QString TexteCheminTropLong(const QString& dossier);

// A file just made in folder: when the folder gives its files its group
// (setgid bit, a class's shared folder), the group may read and write it
// whatever the umask of the account that made it, so that the pupil's other
// accounts can update it too.
void OpenToTheGroup(int fd, const QString& folder);

// True when DossierScores is a folder that can be listed and written:
// pupils can then be found and registered, and scores saved.
bool DossierUtilisable();
// The message that names the scores folder when it is not usable.
QString TexteDossierInutilisable();

} // namespace scores
