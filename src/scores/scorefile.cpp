#include "scores/scorefile.h"

#include "platform/codepage850.h"
#include "platform/errors.h"
#include "platform/folders.h"
#include "platform/profile.h"
#include "platform/reglages.h"
#include "platform/temporaires.h"
#include "scores/verroufichier.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMutex>

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <optional>
#include <string>

namespace scores {

using platform::PlatformError;

// ---------------------------------------------------------------- records

QByteArray TFicheEleve::ToBytes() const {
    QByteArray bytes(kSize, '\0');
    Nom.Store(bytes.data());
    Prenom.Store(bytes.data() + 21);
    Classe.Store(bytes.data() + 42);
    return bytes;
}

TFicheEleve TFicheEleve::FromBytes(QByteArrayView bytes) {
    Q_ASSERT(bytes.size() >= kSize);
    TFicheEleve fiche;
    fiche.Nom = ShortString<20>::Load(bytes.data());
    fiche.Prenom = ShortString<20>::Load(bytes.data() + 21);
    fiche.Classe = ShortString<10>::Load(bytes.data() + 42);
    return fiche;
}

namespace {

void StoreInt16(char* out, int16_t value) {
    const auto u = static_cast<uint16_t>(value);
    out[0] = static_cast<char>(u & 0xFF);
    out[1] = static_cast<char>(u >> 8);
}

int16_t LoadInt16(const char* in) {
    const auto u = static_cast<uint16_t>(static_cast<uint8_t>(in[0]) |
                                         (static_cast<uint16_t>(static_cast<uint8_t>(in[1])) << 8));
    return static_cast<int16_t>(u);
}

} // namespace

QByteArray TLigneScore::ToBytes() const {
    QByteArray bytes(kSize, '\0');
    Theme.Store(bytes.data());
    Programme.Store(bytes.data() + 9);
    StoreInt16(bytes.data() + 18, NbEssais);
    StoreInt16(bytes.data() + 20, Score);
    return bytes;
}

TLigneScore TLigneScore::FromBytes(QByteArrayView bytes) {
    Q_ASSERT(bytes.size() >= kSize);
    TLigneScore ligne;
    ligne.Theme = ShortString<8>::Load(bytes.data());
    ligne.Programme = ShortString<8>::Load(bytes.data() + 9);
    ligne.NbEssais = LoadInt16(bytes.data() + 18);
    ligne.Score = LoadInt16(bytes.data() + 20);
    return ligne;
}

// ---------------------------------------------------------------- state

namespace {

struct State {
    QString dossierScores;
    QString codeEleve;
    TFicheEleve ficheEleve;
    TLigneScore ligneScore;
};

State& TheState() {
    static State state;
    return state;
}

} // namespace

QString DossierScores() {
    return TheState().dossierScores;
}
void SetDossierScores(const QString& dossier) {
    TheState().dossierScores = dossier;
    platform::SetFichierReglagesClasse(CheminReglagesClasse(TheState().dossierScores));
}
QString CheminReglagesClasse(const QString& dossier) {
    return dossier.isEmpty() ? QString()
                             : dossier + QLatin1Char('/') + QLatin1String(kFichierReglagesClasse);
}
QString CodeEleve() {
    return TheState().codeEleve;
}
void SetCodeEleve(const QString& code) {
    TheState().codeEleve = CouperCode(code);
}
TFicheEleve& FicheEleve() {
    return TheState().ficheEleve;
}
TLigneScore& LigneScore() {
    return TheState().ligneScore;
}
void ResetScoresState() {
    TheState() = State();
}

// ---------------------------------------------------------------- system calls

namespace {

using platform::Calls;

[[noreturn]] void LostConnectionError() {
    throw PlatformError(TexteConnexionPerdue());
}

[[noreturn]] void ReadError() {
    throw PlatformError(QString::fromUtf8(platform::texts::ReadBeyondEnd));
}

// A read that fails on a share whose server went away is no short file.
[[noreturn]] void ReadCallError() {
    if (platform::IsLostConnection(errno))
        LostConnectionError();
    ReadError();
}

[[noreturn]] void WriteError() {
    if (platform::IsLostConnection(errno))
        LostConnectionError();
    throw PlatformError(QString::fromUtf8(platform::texts::DiskFull));
}

[[noreturn]] void BusyError(const QString& path) {
    throw PlatformError(platform::FormatMessage(kTexteFichierOccupe, path));
}

// The file that a VerrouScore holds locked, if any. Per thread: a save's
// file work runs on a thread of its own, and the window's thread, reading
// the same file meanwhile, holds nothing.
struct HeldLock {
    bool held = false;
    dev_t device = 0;
    ino_t inode = 0;
    QString path;
};

HeldLock& TheHeldLock() {
    thread_local HeldLock lock;
    return lock;
}

// The lock file beside the file a routine is about to write, unless the
// thread's VerrouScore already holds it.
void TakeLockFile(std::optional<VerrouFichier>& verrou, const QString& path) {
    if (!path.isEmpty() && !(TheHeldLock().held && TheHeldLock().path == path))
        verrou.emplace(path, QDeadlineTimer(kAttenteVerrouMs));
}

bool IsHeld(const struct stat& st) {
    const HeldLock& h = TheHeldLock();
    return h.held && h.device == st.st_dev && h.inode == st.st_ino;
}

enum class LockResult { Locked, Unsupported, Busy, Lost };

// A lock that waits a bounded time: the system's blocking lock could hang
// the program for good behind a machine that died holding it. A file system
// that keeps no locks at all (some network shares) is used unlocked, as the
// older programs of the family use every file.
LockResult LockWithin(int fd, short type, int waitMs) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (Calls().Lock(fd, type) == 0)
            return LockResult::Locked;
        const int error = errno;
        if (error == EINTR)
            continue;
        if (platform::IsLostConnection(error))
            return LockResult::Lost;
        if (error != EAGAIN && error != EACCES)
            return LockResult::Unsupported;
        if (clock.elapsed() >= waitMs)
            return LockResult::Busy;
        ::usleep(2000);
    }
}

// The device of the scores folder as the last score file opened there
// showed it. A network share whose connection ends may be unmounted
// outright: its path is then an empty folder of the local disk, where every
// pupil would seem unknown.
struct SeenFolder {
    QMutex lock;
    QString folder;
    dev_t device = 0;
};

SeenFolder& TheSeenFolder() {
    static SeenFolder seen;
    return seen;
}

void NoteFolderDevice(const QString& path, dev_t device) {
    SeenFolder& seen = TheSeenFolder();
    const QMutexLocker locker(&seen.lock);
    seen.folder = QFileInfo(path).path();
    seen.device = device;
}

bool FolderChangedDevice(const QString& folder, dev_t device) {
    SeenFolder& seen = TheSeenFolder();
    const QMutexLocker locker(&seen.lock);
    return seen.folder == folder && seen.device != device;
}

// An open score file. Reads go through a buffer of a few kilobytes, so that
// a search through the lines costs few system calls; the position is the
// one of the bytes handed out, as an unbuffered file would have it.
class ScoreFile {
public:
    ScoreFile() = default;
    ScoreFile(const ScoreFile&) = delete;
    ScoreFile& operator=(const ScoreFile&) = delete;
    ~ScoreFile() {
        if (fd_ >= 0)
            Calls().Close(fd_);
    }

    // False when the file cannot be opened, whatever the reason: the
    // callers then stay quiet. Only regular files count as score files (a
    // pipe would block the program on its first read). The file is then
    // locked, for reading or writing as it was opened, unless a VerrouScore
    // already holds it; a lock that stays out of reach throws.
    bool Open(const QString& path, int flags) {
        if (path.isEmpty())
            return false;
        const QByteArray name = QFile::encodeName(path);
        do
            fd_ = Calls().Open(name.constData(), flags | O_CLOEXEC | O_NOCTTY, 0666);
        while (fd_ < 0 && errno == EINTR);
        // A share whose server went away is no missing file: the pupil
        // must hear it and may try again.
        if (fd_ < 0 && platform::IsLostConnection(errno))
            LostConnectionError();
        if (fd_ < 0)
            return false;
        struct stat st {};
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
            Calls().Close(fd_);
            fd_ = -1;
            return false;
        }
        // Under the locks, what another station wrote must be seen whole.
        platform::RefreshAttributes(fd_);
        NoteFolderDevice(path, st.st_dev);
        if (!IsHeld(st)) {
            const short type = (flags & O_ACCMODE) == O_RDONLY ? F_RDLCK : F_WRLCK;
            const LockResult locked = LockWithin(fd_, type, kAttenteVerrouMs);
            if (locked == LockResult::Busy || locked == LockResult::Lost) {
                Calls().Close(fd_);
                fd_ = -1;
                if (locked == LockResult::Lost)
                    LostConnectionError();
                BusyError(path);
            }
        }
        return true;
    }

    int Descriptor() const { return fd_; }
    // A file opened elsewhere (a temporary one), closed with this one.
    void Adopt(int fd) { fd_ = fd; }

    // Up to count bytes; fewer only at the end of the file.
    QByteArray ReadUpTo(qsizetype count) {
        QByteArray out;
        while (out.size() < count) {
            if (at_ == buffer_.size() && !Fill())
                break;
            const qsizetype n = std::min(count - out.size(), buffer_.size() - at_);
            out.append(buffer_.constData() + at_, n);
            at_ += n;
            position_ += n;
        }
        return out;
    }

    QByteArray ReadExactly(qsizetype count) {
        QByteArray out = ReadUpTo(count);
        if (out.size() < count) {
            // A share cut in the middle of the read ends it as if the file
            // ended there.
            if (platform::RefreshAttributes(fd_) != 0 && platform::IsLostConnection(errno))
                LostConnectionError();
            ReadError();
        }
        return out;
    }

    long long Position() const { return position_; }

    // Every byte on disk, or the error. replaced: the bytes the write
    // covers as the file held them. A write that fails part-way is undone
    // first: the file gets its length back and the bytes it overwrote, so
    // that no later line lands after torn bytes.
    void WriteAt(long long offset, const QByteArray& bytes, const QByteArray& replaced = {}) {
        struct stat st {};
        const long long sizeBefore = ::fstat(fd_, &st) == 0 ? st.st_size : -1;
        if (!WriteAll(offset, bytes) || !SyncAll()) {
            const int error = errno;
            if (sizeBefore >= 0 && sizeBefore < offset + bytes.size())
                while (Calls().Truncate(fd_, sizeBefore) != 0 && errno == EINTR) {
                }
            if (!replaced.isEmpty() && WriteAll(offset, replaced))
                SyncAll();
            errno = error;
            WriteError();
        }
        // What is now in the buffer may be stale; the callers stop reading
        // after a write anyway.
        buffer_.clear();
        at_ = 0;
    }

    // Closing after a write can still report a failed write (on a network
    // folder above all): that is the write's error.
    void CloseAfterWrite() {
        const int fd = fd_;
        fd_ = -1;
        if (Calls().Close(fd) != 0 && errno != EINTR)
            WriteError();
    }

private:
    bool WriteAll(long long offset, const QByteArray& bytes) {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const long n =
                Calls().WriteAt(fd_, bytes.constData() + done,
                                static_cast<unsigned long>(bytes.size() - done), offset + done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                if (n == 0)
                    errno = ENOSPC;
                return false;
            }
            done += n;
        }
        return true;
    }

    // A network folder may report a full disk only when the data leaves the
    // machine: the sync brings that while the write can still be undone. A
    // file system that cannot sync has nothing more to report.
    bool SyncAll() {
        for (;;) {
            if (Calls().Sync(fd_) == 0)
                return true;
            if (errno == EINTR)
                continue;
            return errno == EINVAL || errno == EROFS;
        }
    }

    bool Fill() {
        buffer_.resize(kBufferSize);
        at_ = 0;
        for (;;) {
            const long n = Calls().Read(fd_, buffer_.data(), kBufferSize);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                ReadCallError();
            buffer_.resize(n);
            return n > 0;
        }
    }

    static constexpr qsizetype kBufferSize = 4096;
    int fd_ = -1;
    QByteArray buffer_;
    qsizetype at_ = 0;
    long long position_ = 0;
};

// A code that holds a separator or a NUL, or is "." or "..", could name
// something outside the scores folder: it names no file at all.
bool NamesAFile(const QString& code) {
    return !code.contains(QLatin1Char('/')) && !code.contains(QLatin1Char('\\')) &&
           !code.contains(QChar(0)) && code != QLatin1String(".") && code != QLatin1String("..");
}

// The folder to list: the root folder is kept as "" so that names read
// "/CODE.sco".
QString FolderToList() {
    const QString folder = DossierScores();
    return folder.isEmpty() ? QStringLiteral("/") : folder;
}

QStringList SortedEntries(const QString& folder) {
    QStringList names =
        QDir(folder)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Unsorted);
    std::sort(names.begin(), names.end());
    return names;
}

QString ExtensionSco() {
    return QStringLiteral(".sco");
}

// The code in capitals, as the family lists its files, one character for
// one: a letter whose capital a search that ignores case would not take for
// it again ("ß" gives "SS", "ı" gives "I") stays as typed, or the pupil
// could never be found after registering.
QString CapitalName(const QString& code) {
    QString name = code;
    for (QChar& c : name) {
        const QChar capital = c.toUpper();
        if (capital.toCaseFolded() == c.toCaseFolded())
            c = capital;
    }
    return name;
}

} // namespace

namespace {

// The score files' names of one folder, read once and kept: a class's folder
// may hold thousands of files, and a code typed in another letter case than
// its file's would otherwise cost a listing at every open of the run. The
// folder's identity and change time tell when the names must be read again.
// A folder whose entries changed within the last seconds before its reading
// is never kept, as a file system that stores coarse times could not show a
// later change within the same tick.
struct ScoreNames {
    QString folder;
    dev_t device = 0;
    ino_t inode = 0;
    timespec changed{};
    timespec modified{};
    bool settled = false; // the folder had not changed for a while
    // The score files' names as stored, each ended by a NUL: one block, so
    // that a folder of thousands of files costs no allocation per name.
    std::string names;
    // The answers given so far, by the code's FoldedKey (null: no file).
    QHash<QByteArray, QByteArray> found;
};

std::optional<ScoreNames>& KeptNames() {
    static std::optional<ScoreNames> kept;
    return kept;
}

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// A stored name whatever its letter case. A class's names are plain
// letters and digits, folded here on the bytes; any other name takes the
// Unicode folding of its text, which gives the same for plain letters.
QByteArray FoldedKey(QByteArrayView stored) {
    QByteArray key(stored.data(), stored.size());
    for (char& c : key) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return QFile::decodeName(stored.toByteArray()).toCaseFolded().toUtf8();
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

bool EndsInSco(QByteArrayView stored) {
    return stored.size() >= 4 && qstrnicmp(stored.data() + stored.size() - 4, ".sco", 4) == 0;
}

// Without a stat per entry: only the names are wanted.
std::string ReadScoreNames(const QString& folder) {
    std::string names;
    DIR* dir = opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent* entry = readdir(dir)) {
        const QByteArrayView stored(entry->d_name);
        if (EndsInSco(stored))
            names.append(stored.data(), size_t(stored.size())).push_back('\0');
    }
    closedir(dir);
    return names;
}

// Whether a stored name is the wanted one whatever the letter case, without
// making anything of a plain name.
bool SameFoldedName(QByteArrayView stored, const QByteArray& wantedKey) {
    const bool plain = std::none_of(stored.begin(), stored.end(),
                                    [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (!plain)
        return FoldedKey(stored) == wantedKey;
    if (stored.size() != wantedKey.size())
        return false;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        char c = stored[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != wantedKey[i])
            return false;
    }
    return true;
}

// The first of the stored names that match, in the sorted order of their
// texts; null when none does.
QByteArray FirstMatch(const std::string& names, const QByteArray& wantedKey) {
    QByteArray first;
    for (size_t at = 0; at < names.size();) {
        const size_t end = names.find('\0', at);
        const QByteArrayView stored(names.data() + at, qsizetype(end - at));
        if (SameFoldedName(stored, wantedKey) &&
            (first.isNull() ||
             QFile::decodeName(stored.toByteArray()) < QFile::decodeName(first)))
            first = stored.toByteArray();
        at = end + 1;
    }
    return first;
}

// The first name in sorted order that equals `wanted` whatever the letter
// case, or a null string.
QString ScoreNameIn(const QString& folder, const QString& wanted) {
    // A save's thread and the window's may both look a pupil up.
    static QMutex keptLock;
    const QMutexLocker locker(&keptLock);
    std::optional<ScoreNames>& kept = KeptNames();
    struct stat info{};
    if (stat(QFile::encodeName(folder).constData(), &info) != 0) {
        kept.reset();
        return QString();
    }
    if (!kept || !kept->settled || kept->folder != folder || kept->device != info.st_dev ||
        kept->inode != info.st_ino || !SameTime(kept->changed, info.st_ctim) ||
        !SameTime(kept->modified, info.st_mtim)) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        constexpr time_t kTick = 2; // the coarsest times: 2 s on FAT
        const bool settled = info.st_mtim.tv_sec + kTick < now.tv_sec;
        kept = ScoreNames{folder,       info.st_dev, info.st_ino,           info.st_ctim,
                          info.st_mtim, settled,     ReadScoreNames(folder), {}};
    }
    const QByteArray key = FoldedKey(QFile::encodeName(wanted));
    auto known = kept->found.constFind(key);
    if (known == kept->found.cend())
        known = kept->found.insert(key, FirstMatch(kept->names, key));
    return known->isNull() ? QString() : QFile::decodeName(*known);
}

} // namespace

namespace {

// The pupil's file for a save. Not found because the folder's server is out
// of reach is no unknown pupil: that error goes to the pupil. Asked with
// stat, not access: a FUSE mount without an access call of its own answers
// access from the kernel alone, even once its server is gone.
QString FileToWrite(const QString& code) {
    const QString path = TrouverFichierScore(CouperCode(code));
    if (!path.isEmpty())
        return path;
    const QString name = CouperCode(code);
    for (const QString& probe :
         {DossierScores() + QLatin1Char('/') + CapitalName(name) + ExtensionSco(), FolderToList()}) {
        struct stat st {};
        if (Calls().Stat(QFile::encodeName(probe).constData(), &st) != 0) {
            if (platform::IsLostConnection(errno))
                LostConnectionError();
        } else if (probe == FolderToList() && FolderChangedDevice(DossierScores(), st.st_dev)) {
            LostConnectionError();
        }
    }
    return path;
}

} // namespace

QString TrouverFichierScore(const QString& code) {
    if (!NamesAFile(code))
        return QString();
    const QString wanted = code + ExtensionSco();
    const QString exact = DossierScores() + QLatin1Char('/') + wanted;
    if (QFileInfo::exists(exact))
        return exact;
    // The name new files get, before any listing.
    const QString capital = DossierScores() + QLatin1Char('/') + CapitalName(code) + ExtensionSco();
    if (capital != exact && QFileInfo::exists(capital))
        return capital;
    const QString name = ScoreNameIn(FolderToList(), wanted);
    return name.isNull() ? QString() : DossierScores() + QLatin1Char('/') + name;
}

QStringList FichiersScores() {
    return FichiersScoresDe(FolderToList());
}

QStringList FichiersScoresDe(const QString& dossier) {
    QStringList found;
    for (const QString& name : SortedEntries(dossier))
        if (name.endsWith(ExtensionSco(), Qt::CaseInsensitive))
            found.append(name);
    return found;
}

QList<QByteArray> NomsFichiersScoresDe(const QString& dossier) {
    const std::string names = ReadScoreNames(dossier);
    // Plain names sort alike as bytes and as texts: a school's folder of
    // such names is sorted without decoding them.
    if (std::all_of(names.begin(), names.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        QList<QByteArray> out;
        for (size_t at = 0; at < names.size();) {
            const size_t end = names.find('\0', at);
            out.append(QByteArray(names.data() + at, qsizetype(end - at)));
            at = end + 1;
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    QList<std::pair<QString, QByteArray>> sorted;
    for (size_t at = 0; at < names.size();) {
        const size_t end = names.find('\0', at);
        const QByteArray stored(names.data() + at, qsizetype(end - at));
        sorted.append({QFile::decodeName(stored), stored});
        at = end + 1;
    }
    std::sort(sorted.begin(), sorted.end());
    QList<QByteArray> out;
    out.reserve(sorted.size());
    for (auto& [text, stored] : sorted)
        out.append(std::move(stored));
    return out;
}

// ---------------------------------------------------------------- routines

QString CouperCode(const QString& code) {
    QString cut = code.left(kLongueurCode);
    if (cut.size() == kLongueurCode && cut.back().isHighSurrogate() &&
        code.size() > kLongueurCode && code.at(kLongueurCode).isLowSurrogate())
        cut.chop(1);
    return cut;
}

// Reading needs only read access: a read-only file or folder still names
// its pupil.
void LireFiche(const QString& code, TFicheEleve& fiche) {
    QString name = CouperCode(code);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    ScoreFile file;
    // A file without its whole header is a registration that never
    // finished: it names nobody, and the pupil may register again.
    QByteArray header;
    if (file.Open(TrouverFichierScore(name), O_RDONLY))
        header = file.ReadUpTo(TFicheEleve::kSize);
    if (header.size() < TFicheEleve::kSize) {
        fiche.Nom.SetLengthByte(0);
        fiche.Prenom.SetLengthByte(0);
        fiche.Classe.SetLengthByte(0);
        return;
    }
    fiche = TFicheEleve::FromBytes(header);
}

void LireLigne(const QString& code, TLigneScore& ligne, TFicheEleve& fiche) {
    ligne.NbEssais = 0;
    ligne.Score = 0;
    ScoreFile file;
    if (!file.Open(TrouverFichierScore(CouperCode(code)), O_RDONLY))
        return;
    fiche = TFicheEleve::FromBytes(file.ReadExactly(TFicheEleve::kSize));
    for (;;) {
        const QByteArray bytes = file.ReadUpTo(TLigneScore::kSize);
        if (bytes.size() < TLigneScore::kSize)
            return;
        const TLigneScore stored = TLigneScore::FromBytes(bytes);
        if (stored.MemePaire(ligne)) {
            ligne = stored;
            return;
        }
    }
}

bool EcrireLigne(const QString& code, const TLigneScore& ligne) {
    const QString path = FileToWrite(code);
    std::optional<VerrouFichier> verrou;
    TakeLockFile(verrou, path);
    ScoreFile file;
    if (!file.Open(path, O_RDWR))
        return false;
    file.ReadExactly(TFicheEleve::kSize);
    long long at = file.Position();
    QByteArray replaced;
    for (;;) {
        at = file.Position();
        const QByteArray bytes = file.ReadUpTo(TLigneScore::kSize);
        if (bytes.isEmpty())
            break;
        // Torn bytes at the end, a line another program did not finish:
        // every reader steps through whole lines from the header, so a line
        // written after them would never be found again. The new line
        // takes their place; they are put back if its write fails.
        if (bytes.size() < TLigneScore::kSize ||
            TLigneScore::FromBytes(bytes).MemePaire(ligne)) {
            replaced = bytes;
            break;
        }
    }
    // The matching line's place, or the end of the file's whole lines.
    file.WriteAt(at, ligne.ToBytes(), replaced);
    file.CloseAfterWrite();
    return true;
}

namespace {

// Only what the code dialog lets a pupil type makes a file: ASCII letters
// and digits.
bool CodeDesDialogues(const QString& code) {
    if (code.isEmpty())
        return false;
    for (QChar c : code)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')))
            return false;
    return true;
}

} // namespace

namespace {

// A file of fewer bytes than a header is a registration that never
// finished (an older program of the family, or a file system that cannot
// put a file in place whole, killed between the creation and the write):
// it holds no name and no score, so it names nobody, and the pupil may
// register again over it.
bool SansEnTete(const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_size < TFicheEleve::kSize;
}

enum class MiseEnPlace { Placee, Existe, Impossible, Echec };

// The whole file at temporary takes the name path, unless a file of that
// name exists: of two machines registering one code at once, only one
// wins, and a file is never seen without its header.
MiseEnPlace MettreEnPlace(const QByteArray& temporary, const QByteArray& path) {
    int r;
    do
        r = Calls().Link(temporary.constData(), path.constData());
    while (r != 0 && errno == EINTR);
    if (r == 0)
        return MiseEnPlace::Placee;
    if (errno == EEXIST)
        return MiseEnPlace::Existe;
    // FAT and some shares keep no second names.
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS && errno != EMLINK)
        return MiseEnPlace::Echec;
    do
        r = Calls().RenameNoReplace(temporary.constData(), path.constData());
    while (r != 0 && errno == EINTR);
    if (r == 0)
        return MiseEnPlace::Placee;
    if (errno == EEXIST)
        return MiseEnPlace::Existe;
    return errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ? MiseEnPlace::Impossible
                                                                     : MiseEnPlace::Echec;
}

// The header-less file at path replaced by the whole one at temporary,
// under the lock of the old file, and only while path still names that
// file without a header: another program of ours that got there first
// has replaced it meanwhile, and wins.
bool RemplacerSansEnTete(const QByteArray& temporary, const QString& path) {
    ScoreFile old;
    if (!old.Open(path, O_RDWR))
        return false;
    struct stat held {};
    struct stat named {};
    if (::fstat(old.Descriptor(), &held) != 0 ||
        ::stat(QFile::encodeName(path).constData(), &named) != 0 || held.st_dev != named.st_dev ||
        held.st_ino != named.st_ino || !SansEnTete(named))
        return false;
    int r;
    do
        r = Calls().Rename(temporary.constData(), QFile::encodeName(path).constData());
    while (r != 0 && errno == EINTR);
    return r == 0;
}

// Where a file cannot be put in place whole: created, then written, as the
// older programs of the family do (a kill in between leaves a header-less
// file, which the pupil may register over).
bool CreerEnPlace(const QString& path, const TFicheEleve& fiche) {
    ScoreFile file;
    if (!file.Open(path, O_RDWR | O_CREAT | O_EXCL))
        return false;
    try {
        OpenToTheGroup(file.Descriptor(), FolderToList());
        file.WriteAt(0, fiche.ToBytes());
        file.CloseAfterWrite();
    } catch (...) {
        QFile::remove(path);
        throw;
    }
    return true;
}

} // namespace

bool ScoreInit(const QString& code, const TFicheEleve& fiche) {
    const QString name = CouperCode(code);
    if (!CodeDesDialogues(name) || !NamesAFile(name))
        return false;
    const QString existing = TrouverFichierScore(name);
    struct stat st {};
    if (!existing.isEmpty() &&
        (::stat(QFile::encodeName(existing).constData(), &st) != 0 || !SansEnTete(st)))
        return false;
    const QString path = existing.isEmpty()
                             ? DossierScores() + QLatin1Char('/') + CapitalName(name) + ExtensionSco()
                             : existing;
    const QString folder = FolderToList();
    // Between stations whose share carries no record locks, the lock file
    // keeps a registration over a header-less file from another's.
    std::optional<VerrouFichier> verrou;
    TakeLockFile(verrou, path);
    platform::RemoveAbandonedTemporaries(folder, ExtensionSco());
    // The header is written whole, and flushed, under a name of its own
    // before the pupil's file gets it: a kill at any instant leaves either
    // no file for the code or the whole header.
    QByteArray temporary;
    const int fd =
        platform::CreateTemporaryFor(DossierScores(), QFileInfo(path).fileName(), temporary);
    if (fd < 0)
        return false;
    const auto removeTemporary = [&] { Calls().Unlink(temporary.constData()); };
    {
        ScoreFile file;
        file.Adopt(fd);
        try {
            OpenToTheGroup(fd, folder);
            file.WriteAt(0, fiche.ToBytes());
            file.CloseAfterWrite();
        } catch (...) {
            removeTemporary();
            throw;
        }
    }
    if (!existing.isEmpty()) {
        const bool replaced = RemplacerSansEnTete(temporary, existing);
        if (!replaced)
            removeTemporary();
        return replaced;
    }
    const MiseEnPlace mise = MettreEnPlace(temporary, QFile::encodeName(path));
    removeTemporary(); // after a link, the pupil's file keeps its own name
    switch (mise) {
    case MiseEnPlace::Placee:
        return true;
    case MiseEnPlace::Impossible:
        return CreerEnPlace(path, fiche);
    case MiseEnPlace::Existe:
    case MiseEnPlace::Echec:
        break;
    }
    return false;
}

VerrouScore::VerrouScore(const QString& code) {
    if (TheHeldLock().held)
        return;
    const QString path = FileToWrite(code);
    if (path.isEmpty())
        return;
    // The lock file first, then the record lock, in every program of ours:
    // two saves that each took one and waited for the other would both
    // wait out their bound on a share that carries both.
    const QDeadlineTimer limit(kAttenteVerrouMs);
    fichier_ = std::make_unique<VerrouFichier>(path, limit);
    const QByteArray name = QFile::encodeName(path);
    do
        fd_ = Calls().Open(name.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY, 0666);
    while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0 && platform::IsLostConnection(errno)) {
        fichier_.reset();
        LostConnectionError();
    }
    struct stat st {};
    if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
        Calls().Close(fd_);
        fd_ = -1;
    }
    if (fd_ < 0) {
        fichier_.reset();
        return;
    }
    const LockResult locked = LockWithin(fd_, F_WRLCK, std::max<qint64>(0, limit.remainingTime()));
    if (locked == LockResult::Busy || locked == LockResult::Lost) {
        Calls().Close(fd_);
        fd_ = -1;
        fichier_.reset();
        if (locked == LockResult::Lost)
            LostConnectionError();
        BusyError(path);
    }
    // Without record locks on this file system the lock file is all there
    // is; the routines called meanwhile take neither.
    TheHeldLock() = HeldLock{true, st.st_dev, st.st_ino, path};
}

VerrouScore::~VerrouScore() {
    if (fd_ >= 0) {
        TheHeldLock() = HeldLock();
        // Closing the last descriptor of the open file lets the lock go.
        Calls().Close(fd_);
    }
    // After the score file is closed: no other station may come in while
    // our last bytes may still be on their way.
    fichier_.reset();
}

bool CheminTropLong(const QString& dossier) {
    const QByteArray chemin = QFile::encodeName(dossier);
    // The longest file name it will hold: "/" + 8 characters of up to 4
    // bytes each + ".sco", and the NUL.
    if (chemin.size() + 1 + kLongueurCode * 4 + 4 + 1 > PATH_MAX)
        return true;
    for (const QByteArray& nom : chemin.split('/'))
        if (nom.size() > NAME_MAX)
            return true;
    return false;
}

QString TexteCheminTropLong(const QString& dossier) {
    return QStringLiteral("Le chemin du dossier des scores est trop long pour le système "
                          "(%1 caractères) : « %2… ».\rTon score ne pourra pas être enregistré.")
        .arg(dossier.size())
        .arg(dossier.left(60));
}

bool DossierUtilisable() {
    const QString folder = FolderToList();
    return !CheminTropLong(folder) && QFileInfo(folder).isDir() &&
           Calls().Access(QFile::encodeName(folder).constData(), R_OK | W_OK | X_OK) == 0;
}

QString TexteConnexionPerdue() {
    return QStringLiteral("La connexion au dossier des scores a été perdue : « %1 ».\r"
                          "Vérifie le réseau, puis réessaie.")
        .arg(DossierScores());
}

QString TexteDossierInutilisable() {
    if (CheminTropLong(DossierScores()))
        return TexteCheminTropLong(DossierScores());
    return QStringLiteral("Le dossier des scores « %1 » est introuvable ou ne peut pas être "
                          "modifié.\rTon score ne pourra pas être enregistré.")
        .arg(DossierScores());
}

// ---------------------------------------------------------------- scores folder

QString CheminReglages() {
    return platform::SettingsFilePath(QString::fromLatin1(kFichierReglages));
}

namespace {

QString ReadSetting(const char* key) {
    return platform::ReadProfileString(CheminReglages(), QString::fromLatin1(kSectionInstallation),
                                       QString::fromLatin1(key));
}

void WriteScores(const QString& value) {
    platform::WriteProfileString(CheminReglages(), QString::fromLatin1(kSectionInstallation),
                                 QString::fromLatin1(kCleScores), value);
}

QString WithoutFinalSlash(QString folder) {
    if (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

} // namespace

void ChercherDossier() {
    if (DossierScores().isEmpty())
        SetDossierScores(ReadSetting(kCleScores));
    if (DossierScores().isEmpty()) {
        const QString dossier = ReadSetting(kCleDossier);
        // The fallback folder is made only when it is the one used.
        SetDossierScores(dossier.isEmpty() ? WithoutFinalSlash(platform::FallbackScoresFolder())
                                           : dossier + QLatin1String("/EXER6"));
        SetDossierScores(WithoutFinalSlash(DossierScores()));
    }
    // The key is written back as it was read, final "/" included: the other
    // programs of the family then see the folder in use. A settings file
    // that cannot be written (read-only, as a school may keep it) does not
    // stop the program: the folder found is used all the same, and a folder
    // that cannot be used is reported before the first question.
    try {
        WriteScores(DossierScores());
    } catch (const PlatformError&) {
    }
    SetDossierScores(WithoutFinalSlash(DossierScores()));
}

void ChangerDossier(const QString& dossier) {
    if (dossier == DossierScores())
        return;
    if (CheminTropLong(dossier))
        throw PlatformError(TexteCheminTropLong(dossier));
    SetDossierScores(WithoutFinalSlash(dossier));
    WriteScores(DossierScores());
}

// ---------------------------------------------------------------- character sets

QString EnAnsi(QByteArrayView oem) {
    qsizetype nul = oem.indexOf('\0');
    if (nul < 0)
        nul = oem.size();
    return platform::FromCp850(oem.first(nul)) + QString::fromLatin1(oem.sliced(nul));
}

QByteArray EnOem(QStringView ansi) {
    qsizetype nul = ansi.indexOf(QChar(0));
    if (nul < 0)
        nul = ansi.size();
    QByteArray bytes = platform::ToCp850(ansi.first(nul));
    for (char32_t c : ansi.sliced(nul).toUcs4())
        bytes.append(c <= 0xFF ? static_cast<char>(c) : platform::kCp850Unmappable);
    return bytes;
}

// In a shared folder whose files take its group (setgid bit), another
// account of the class must be able to read and update the pupil's file,
// whatever the umask of the one who registered him.
void OpenToTheGroup(int fd, const QString& folder) {
    struct stat dir {};
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &dir) != 0 || !(dir.st_mode & S_ISGID) ||
        ::fstat(fd, &st) != 0)
        return;
    ::fchmod(fd, (st.st_mode & 07777) | S_IRGRP | S_IWGRP);
}


} // namespace scores
