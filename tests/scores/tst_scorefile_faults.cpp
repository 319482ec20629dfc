// The score files and the settings file under faults of the system: a full
// disk part-way through a write or at the flush, a refused open, a failed
// rename, a call interrupted by a signal. For each, the message the pupil
// sees and the bytes on disk afterwards: nothing lost, nothing torn.

#include "common/eleves.h"
#include "platform/errors.h"
#include "platform/profile.h"
#include "scores/scorefile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <thread>

using namespace scores;

namespace {

QByteArray Fiche(const QByteArray& nom) {
    return eleves::Fiche(nom, "Jean", "CM2");
}

QByteArray Ligne(const QByteArray& theme, int essais, int score) {
    return eleves::Ligne(theme, "TAVODPR", int16_t(essais), int16_t(score));
}

QByteArray Lignes(int count) {
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += Ligne("T" + QByteArray::number(i), i, i % 101);
    return bytes;
}

// One call of one kind fails: the nth (from 1). A write given a positive
// result moves that many bytes, and the write after it fails; every other
// call runs for real, and so does every call on the lock file beside a
// score file, whose own faults are tested apart.
class FaultCalls : public FileCalls {
public:
    QString kind;
    int nth = 0;
    long result = -1;
    int error = 0;

    int Open(const char* path, int flags, int mode) override {
        if (QByteArrayView(path).contains(".lck")) {
            const int fd = FileCalls::Open(path, flags, mode);
            if (fd >= 0)
                verrous_.insert(fd);
            return fd;
        }
        // "open for writing": every such open is refused, as for a
        // read-only file or folder.
        if (kind == QLatin1String("open for writing") && (flags & O_ACCMODE) != O_RDONLY)
            return Fail();
        if (Strikes("open"))
            return Fail();
        return FileCalls::Open(path, flags, mode);
    }
    long Read(int fd, char* buffer, unsigned long count) override {
        if (verrous_.contains(fd))
            return FileCalls::Read(fd, buffer, count);
        if (Strikes("read"))
            return Fail();
        return FileCalls::Read(fd, buffer, count);
    }
    long WriteAt(int fd, const char* buffer, unsigned long count, long long offset) override {
        if (verrous_.contains(fd))
            return FileCalls::WriteAt(fd, buffer, count, offset);
        written_.insert(fd);
        if (failNextWrite_) {
            failNextWrite_ = false;
            return Fail();
        }
        if (Strikes("write")) {
            if (result <= 0)
                return Fail();
            failNextWrite_ = true;
            return FileCalls::WriteAt(fd, buffer, std::min<unsigned long>(count, result), offset);
        }
        return FileCalls::WriteAt(fd, buffer, count, offset);
    }
    int Sync(int fd) override {
        if (verrous_.contains(fd))
            return FileCalls::Sync(fd);
        // "every sync": a file system that never flushes, for every file.
        if (kind == QLatin1String("every sync") || Strikes("sync"))
            return Fail();
        return FileCalls::Sync(fd);
    }
    int Close(int fd) override {
        const int r = FileCalls::Close(fd);
        if (verrous_.remove(fd))
            return r;
        // "close after a write": the close of the file just written, as a
        // network folder reports a write that failed.
        if (kind == QLatin1String("close after a write") && written_.remove(fd))
            return Fail();
        if (Strikes("close"))
            return Fail();
        return r;
    }
    int Rename(const char* from, const char* to) override {
        if (Strikes("rename"))
            return Fail();
        return FileCalls::Rename(from, to);
    }
    int Access(const char* path, int mode) override {
        if (Strikes("access"))
            return Fail();
        return FileCalls::Access(path, mode);
    }

private:
    bool Strikes(const char* call) { return kind == QLatin1String(call) && ++seen_ == nth; }
    int Fail() const {
        errno = error;
        return -1;
    }
    int seen_ = 0;
    bool failNextWrite_ = false;
    QSet<int> verrous_;
    QSet<int> written_;
};

// Copies the folder's files as they stand at one instant: what a program
// killed right after the nth call of one kind would leave on disk. The
// calls on the lock file beside the score file are not counted, nor is it
// copied: a killed holder's lock file is taken over by the next program
// (its own tests show that).
class KillCalls : public FileCalls {
public:
    QString kind;
    int nth = 0;
    QString folder;
    QString snapshot; // where the copy goes
    bool taken = false;

    int Open(const char* path, int flags, int mode) override {
        const int fd = FileCalls::Open(path, flags, mode);
        if (QByteArray(path).endsWith(".lck")) {
            lockFile_ = fd;
            return fd;
        }
        return After("open", fd);
    }
    long WriteAt(int fd, const char* buffer, unsigned long count, long long offset) override {
        const long n = FileCalls::WriteAt(fd, buffer, count, offset);
        return fd == lockFile_ ? n : After("write", n);
    }
    int Sync(int fd) override {
        const int r = FileCalls::Sync(fd);
        return fd == lockFile_ ? r : After("sync", r);
    }
    int Close(int fd) override {
        const int r = FileCalls::Close(fd);
        if (fd == lockFile_) {
            lockFile_ = -1;
            return r;
        }
        return After("close", r);
    }
    int Link(const char* from, const char* to) override {
        return After("link", FileCalls::Link(from, to));
    }
    int RenameNoReplace(const char* from, const char* to) override {
        return After("rename", FileCalls::RenameNoReplace(from, to));
    }
    int Rename(const char* from, const char* to) override {
        return After("rename", FileCalls::Rename(from, to));
    }
    int Unlink(const char* path) override {
        const int r = FileCalls::Unlink(path);
        return QByteArray(path).endsWith(".lck") ? r : After("unlink", r);
    }

private:
    template <typename T> T After(const char* call, T result) {
        const int error = errno;
        if (kind == QLatin1String(call) && ++seen_ == nth) {
            for (const QString& name :
                 QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
                if (!name.endsWith(".lck"))
                    QFile::copy(folder + '/' + name, snapshot + '/' + name);
            taken = true;
        }
        errno = error;
        return result;
    }
    int seen_ = 0;
    int lockFile_ = -1;
};

const QString kDiskFull = "Disque plein";
const QByteArray kNoFile = "<no file>";

} // namespace

class TestScoreFileFaults : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void scoreFiles_data();
    void scoreFiles();
    void settingsFile_data();
    void settingsFile();
    void busyFileIsReported();
    void interruptedLockIsTakenAgain_data();
    void interruptedLockIsTakenAgain();
    void readerWaitsForAWriter_data();
    void readerWaitsForAWriter();
    void registrationKilled_data();
    void registrationKilled();
    void abandonedTemporariesGo_data();
    void abandonedTemporariesGo();

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestScoreFileFaults::init() {
    ResetScoresState();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    SetDossierScores(dir_->path());
}

void TestScoreFileFaults::cleanup() {
    SetFileCalls(nullptr);
    ResetScoresState();
    dir_.reset();
}

// routine: "append" and "update" save one line as the code dialog does
// (lock, read the line, one more attempt, write); "create" registers PAUL.
// before: PIERRE's file ("" for none); after: the file the routine worked
// on, kNoFile when it must not exist.
void TestScoreFileFaults::scoreFiles_data() {
    QTest::addColumn<QString>("routine");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("nth");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("after");

    const QByteArray pierre = Fiche("DUPONT") + Ligne("Lire1", 3, 70);
    const QByteArray appended = pierre + Ligne("Placer2", 1, 90);
    const QByteArray updated = Fiche("DUPONT") + Ligne("Lire1", 4, 90);
    // 183 lines end 17 bytes before the 4 KiB mark: the next line crosses it.
    const QByteArray full = Fiche("DUPONT") + Lignes(183);
    QCOMPARE(full.size() + 17, 4096);
    const QByteArray paul = Fiche("MARTIN");

    QTest::newRow("line appended, full disk part-way")
        << "append" << pierre << "write" << 1 << 10 << ENOSPC << kDiskFull << pierre;
    QTest::newRow("line appended, full disk at the 4 KiB mark")
        << "append" << full << "write" << 1 << 17 << ENOSPC << kDiskFull << full;
    QTest::newRow("line appended, full disk at once")
        << "append" << pierre << "write" << 1 << -1 << ENOSPC << kDiskFull << pierre;
    QTest::newRow("line appended, full disk at the flush")
        << "append" << pierre << "sync" << 1 << -1 << ENOSPC << kDiskFull << pierre;
    // The new line goes over the torn bytes of a line left unfinished:
    // when it fails in turn, those bytes are put back as they were.
    QTest::newRow("line over torn bytes, full disk part-way")
        << "append" << pierre + "\x05Lire" << "write" << 1 << 10 << ENOSPC << kDiskFull
        << pierre + "\x05Lire";
    QTest::newRow("line updated, write fails part-way")
        << "update" << pierre << "write" << 1 << 5 << EDQUOT << kDiskFull << pierre;
    QTest::newRow("line updated, full disk at the flush")
        << "update" << pierre << "sync" << 1 << -1 << ENOSPC << kDiskFull << pierre;
    QTest::newRow("header created, full disk part-way")
        << "create" << QByteArray() << "write" << 1 << 20 << ENOSPC << kDiskFull << kNoFile;
    QTest::newRow("header created, full disk at the flush")
        << "create" << QByteArray() << "sync" << 1 << -1 << ENOSPC << kDiskFull << kNoFile;
    QTest::newRow("file refused for writing")
        << "append" << pierre << "open for writing" << 0 << -1 << EACCES << QString() << pierre;
    QTest::newRow("folder refused for a new file") << "create" << QByteArray() << "open for writing"
                                                   << 0 << -1 << EACCES << QString() << kNoFile;

    // A signal that interrupts a call is no fault: the call is made again.
    QTest::newRow("open interrupted")
        << "append" << pierre << "open" << 1 << -1 << EINTR << QString() << appended;
    QTest::newRow("read interrupted")
        << "update" << pierre << "read" << 1 << -1 << EINTR << QString() << updated;
    QTest::newRow("write interrupted")
        << "append" << pierre << "write" << 1 << -1 << EINTR << QString() << appended;
    QTest::newRow("flush interrupted")
        << "update" << pierre << "sync" << 1 << -1 << EINTR << QString() << updated;
    QTest::newRow("header write interrupted")
        << "create" << QByteArray() << "write" << 1 << -1 << EINTR << QString() << paul;
    // A file system that cannot flush has nothing more to report.
    QTest::newRow("flush not kept by the file system")
        << "append" << pierre << "sync" << 1 << -1 << EINVAL << QString() << appended;
}

void TestScoreFileFaults::scoreFiles() {
    QFETCH(QString, routine);
    QFETCH(QByteArray, before);
    QFETCH(QString, kind);
    QFETCH(int, nth);
    QFETCH(int, result);
    QFETCH(int, error);
    QFETCH(QString, message);
    QFETCH(QByteArray, after);
    const QString pierre = dir_->path() + "/PIERRE.sco";
    if (!before.isEmpty())
        eleves::Ecrire(pierre, before);
    FaultCalls calls;
    calls.kind = kind;
    calls.nth = nth;
    calls.result = result;
    calls.error = error;
    FileCalls* previous = SetFileCalls(&calls);
    QString seen;
    try {
        if (routine == "create") {
            ScoreInit("PAUL", TFicheEleve::FromBytes(Fiche("MARTIN")));
        } else {
            const VerrouScore verrou("PIERRE");
            TLigneScore ligne;
            ligne.Theme.AssignLatin1(routine == "append" ? u"Placer2" : u"Lire1");
            ligne.Programme.AssignLatin1(u"TAVODPR");
            TFicheEleve fiche;
            LireLigne("PIERRE", ligne, fiche);
            ligne.NbEssais = int16_t(ligne.NbEssais + 1);
            ligne.Score = 90;
            EcrireLigne("PIERRE", ligne);
        }
    } catch (const platform::PlatformError& e) {
        seen = e.Message();
    }
    SetFileCalls(previous);
    QCOMPARE(seen, message);
    const QString path = routine == "create" ? dir_->path() + "/PAUL.sco" : pierre;
    if (after == kNoFile)
        QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
    else
        QCOMPARE(eleves::Lire(path), after);
    if (routine != "create")
        QCOMPARE(eleves::Lire(pierre).size() % 22, before.size() % 22);
}

void TestScoreFileFaults::settingsFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("written");
    QTest::newRow("full disk on the first write") << "write" << ENOSPC << false;
    QTest::newRow("full disk at the flush") << "sync" << ENOSPC << false;
    QTest::newRow("full disk at the rename") << "rename" << ENOSPC << false;
    QTest::newRow("failed close") << "close after a write" << EIO << false;
    QTest::newRow("folder refused") << "open for writing" << EACCES << false;
    QTest::newRow("settings file unreadable") << "read" << EIO << false;
    QTest::newRow("read-only file") << "access" << EACCES << false;
    QTest::newRow("write interrupted") << "write" << EINTR << true;
    QTest::newRow("flush interrupted") << "sync" << EINTR << true;
    QTest::newRow("rename interrupted") << "rename" << EINTR << true;
    QTest::newRow("flush not kept by the file system") << "every sync" << EINVAL << true;
}

// The family's comments, keys and other sections survive any failure; the
// failure is reported; no temporary file is left behind.
void TestScoreFileFaults::settingsFile() {
    QFETCH(QString, kind);
    QFETCH(int, error);
    QFETCH(bool, written);
    const QString ini = dir_->path() + "/rodazuve.ini";
    const QByteArray before =
        "; famille\r\n[Installation]\r\nScores=/a\r\nDossier=/d\r\n[Autre]\r\n";
    eleves::Ecrire(ini, before);
    FaultCalls calls;
    calls.kind = kind;
    calls.nth = 1;
    calls.error = error;
    FileCalls* previous = SetFileCalls(&calls);
    QString seen;
    try {
        platform::WriteProfileString(ini, "Installation", "Scores", "/b");
    } catch (const platform::PlatformError& e) {
        seen = e.Message();
    }
    SetFileCalls(previous);
    if (written) {
        QCOMPARE(seen, QString());
        QCOMPARE(
            eleves::Lire(ini),
            QByteArray("; famille\r\n[Installation]\r\nScores=/b\r\nDossier=/d\r\n[Autre]\r\n"));
    } else {
        QCOMPARE(seen, "Ne peut écrire dans " + ini);
        QCOMPARE(eleves::Lire(ini), before);
    }
    // The lock of the settings files stays beside them, empty.
    QStringList left = QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden);
    left.removeOne(".rodazuve.ini.lock");
    QCOMPARE(left, QStringList{"rodazuve.ini"});
}

// Another program that keeps the file locked: after the bounded wait the
// save stops with a message that names the file, and writes nothing.
void TestScoreFileFaults::busyFileIsReported() {
    const QString pierre = dir_->path() + "/PIERRE.sco";
    const QByteArray before = Fiche("DUPONT") + Ligne("Lire1", 3, 70);
    eleves::Ecrire(pierre, before);
    const int other = ::open(QFile::encodeName(pierre).constData(), O_RDWR);
    QVERIFY(other >= 0);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    QCOMPARE(::fcntl(other, F_OFD_SETLK, &lock), 0);
    QString seen;
    try {
        const VerrouScore verrou("PIERRE");
    } catch (const platform::PlatformError& e) {
        seen = e.Message();
    }
    QCOMPARE(seen, platform::FormatMessage(kTexteFichierOccupe, pierre));
    ::close(other);
    QCOMPARE(eleves::Lire(pierre), before);
}

namespace {

// What another program sees of the file's locks: F_UNLCK, F_RDLCK or
// F_WRLCK.
short LockSeenFromOutside(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    const int r = ::fcntl(fd, F_OFD_GETLK, &probe);
    ::close(fd);
    return r == 0 ? probe.l_type : short(-1);
}

// The first lock request is interrupted by a signal; at each read, the
// lock another program would see on the score file is noted.
class InterruptedLockCalls : public FileCalls {
public:
    QString path;
    QList<short> seenAtReads;
    int Lock(int fd, short type) override {
        if (type != F_UNLCK && !interrupted_) {
            interrupted_ = true;
            errno = EINTR;
            return -1;
        }
        return FileCalls::Lock(fd, type);
    }
    long Read(int fd, char* buffer, unsigned long count) override {
        seenAtReads.append(LockSeenFromOutside(path));
        return FileCalls::Read(fd, buffer, count);
    }

private:
    bool interrupted_ = false;
};

} // namespace

// A signal that interrupts the lock request is no reason to go on without
// the lock: the request is made again, and the file is locked, for
// writing through a whole save, shared for a read.
void TestScoreFileFaults::interruptedLockIsTakenAgain_data() {
    QTest::addColumn<QString>("routine");
    QTest::addColumn<int>("lock");
    QTest::newRow("save") << "save" << int(F_WRLCK);
    QTest::newRow("read of the header") << "LireFiche" << int(F_RDLCK);
    QTest::newRow("read of a line") << "LireLigne" << int(F_RDLCK);
}

void TestScoreFileFaults::interruptedLockIsTakenAgain() {
    QFETCH(QString, routine);
    QFETCH(int, lock);
    const QString pierre = dir_->path() + "/PIERRE.sco";
    eleves::Ecrire(pierre, Fiche("DUPONT") + Ligne("Lire1", 3, 70));
    InterruptedLockCalls calls;
    calls.path = pierre;
    FileCalls* previous = SetFileCalls(&calls);
    TFicheEleve fiche;
    TLigneScore ligne;
    ligne.Theme.AssignLatin1(u"Lire1");
    ligne.Programme.AssignLatin1(u"TAVODPR");
    if (routine == "save") {
        const VerrouScore verrou("PIERRE");
        LireLigne("PIERRE", ligne, fiche);
        ligne.NbEssais = int16_t(ligne.NbEssais + 1);
        EcrireLigne("PIERRE", ligne);
    } else if (routine == "LireFiche") {
        LireFiche("PIERRE", fiche);
    } else {
        LireLigne("PIERRE", ligne, fiche);
    }
    SetFileCalls(previous);
    QVERIFY(!calls.seenAtReads.isEmpty());
    for (short seen : calls.seenAtReads)
        QCOMPARE(int(seen), lock);
    QCOMPARE(fiche.Nom.Bytes(), QByteArray("DUPONT"));
}

// Another program holds the file: a writer that is rewriting it makes a
// reader wait until the writing is over (and read what it wrote); another
// reader makes no one wait.
void TestScoreFileFaults::readerWaitsForAWriter_data() {
    QTest::addColumn<int>("held");
    QTest::newRow("a writer holds it") << int(F_WRLCK);
    QTest::newRow("a reader holds it") << int(F_RDLCK);
}

void TestScoreFileFaults::readerWaitsForAWriter() {
    QFETCH(int, held);
    const QString pierre = dir_->path() + "/PIERRE.sco";
    const QByteArray before = Fiche("DUPONT") + Ligne("Lire1", 3, 70);
    const QByteArray after = Fiche("DUPONT") + Ligne("Lire1", 4, 90);
    eleves::Ecrire(pierre, before);
    const int other = ::open(QFile::encodeName(pierre).constData(), O_RDWR);
    QVERIFY(other >= 0);
    struct flock lock {};
    lock.l_type = short(held);
    lock.l_whence = SEEK_SET;
    QCOMPARE(::fcntl(other, F_OFD_SETLK, &lock), 0);
    if (held == F_WRLCK) // half-way through its rewrite
        QCOMPARE(::pwrite(other, "\x05Li", 3, TFicheEleve::kSize), ssize_t(3));
    std::thread writer([&] {
        ::usleep(300 * 1000);
        if (held == F_WRLCK)
            (void)!::pwrite(other, after.constData(), size_t(after.size()), 0);
        ::close(other);
    });
    TFicheEleve fiche;
    TLigneScore ligne;
    ligne.Theme.AssignLatin1(u"Lire1");
    ligne.Programme.AssignLatin1(u"TAVODPR");
    QString seen;
    try {
        LireLigne("PIERRE", ligne, fiche);
    } catch (const platform::PlatformError& e) {
        seen = e.Message();
    }
    writer.join();
    QCOMPARE(seen, QString());
    QCOMPARE(int(ligne.NbEssais), held == F_WRLCK ? 4 : 3);
    QCOMPARE(int(ligne.Score), held == F_WRLCK ? 90 : 70);
}

// where: the call after which the program dies; before: PAUL's file as it
// was (null: none; a header-less file is a registration that an older
// program never finished).
void TestScoreFileFaults::registrationKilled_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("nth");
    QTest::addColumn<QByteArray>("before");
    const struct {
        const char* name;
        const char* kind;
        int nth;
        bool forNew; // the call of a new pupil's registration
        bool forOld; // the call of a registration over a header-less file
    } instants[] = {
        {"temporary file made", "open", 1, true, true},
        {"header written", "write", 1, true, true},
        {"header flushed", "sync", 1, true, true},
        {"temporary file closed", "close", 1, true, true},
        {"file put in place", "link", 1, true, false},
        {"temporary name removed", "unlink", 1, true, false},
        {"old file opened and locked", "open", 2, false, true},
        {"old file replaced", "rename", 1, false, true},
    };
    for (const auto& at : instants) {
        if (at.forNew)
            QTest::addRow("new pupil, killed once %s", at.name)
                << at.kind << at.nth << QByteArray();
        if (at.forOld)
            QTest::addRow("over a header-less file, killed once %s", at.name)
                << at.kind << at.nth << QByteArray("");
    }
}

// At whatever instant the program dies, the code names either nobody (and
// the pupil can register) or the whole pupil: never a file that every later
// start reads as an error.
void TestScoreFileFaults::registrationKilled() {
    QFETCH(QString, kind);
    QFETCH(int, nth);
    QFETCH(QByteArray, before);
    const QString paul = dir_->path() + "/PAUL.sco";
    if (!before.isNull())
        eleves::Ecrire(paul, before);
    QTemporaryDir snapshot;
    QVERIFY(snapshot.isValid());
    KillCalls calls;
    calls.kind = kind;
    calls.nth = nth;
    calls.folder = dir_->path();
    calls.snapshot = snapshot.path();
    FileCalls* previous = SetFileCalls(&calls);
    const bool created = ScoreInit("PAUL", TFicheEleve::FromBytes(Fiche("MARTIN")));
    SetFileCalls(previous);
    QVERIFY(created);
    QCOMPARE(eleves::Lire(paul), Fiche("MARTIN"));
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"PAUL.sco"});
    QVERIFY(calls.taken);

    // What the killed program left, as the next start finds it.
    SetDossierScores(snapshot.path());
    for (const QString& name : QDir(snapshot.path()).entryList({"*.sco"}, QDir::Files)) {
        const QByteArray left = eleves::Lire(snapshot.path() + '/' + name);
        QVERIFY2(left == Fiche("MARTIN") || (!before.isNull() && left == before),
                 qPrintable(name + ": " + left.toHex()));
    }
    TFicheEleve fiche;
    LireFiche("PAUL", fiche);
    if (fiche.Nom.IsEmpty()) {
        QVERIFY(ScoreInit("PAUL", TFicheEleve::FromBytes(Fiche("MARTIN"))));
        LireFiche("PAUL", fiche);
    }
    QCOMPARE(fiche.ToBytes(), Fiche("MARTIN"));
    QCOMPARE(QDir(snapshot.path()).entryList({"*.sco"}, QDir::Files | QDir::Hidden),
             QStringList{"PAUL.sco"});
}

// age: seconds since the file's last change.
void TestScoreFileFaults::abandonedTemporariesGo_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("age");
    QTest::addColumn<bool>("removed");
    QTest::newRow("ours, an hour old") << ".PIERRE.sco.4242.17.tmp" << 3600 << true;
    QTest::newRow("ours, of an older version") << ".PIERRE.sco.4242.tmp" << 3600 << true;
    QTest::newRow("ours, a minute old") << ".PIERRE.sco.4242.17.tmp" << 60 << false;
    QTest::newRow("another pattern") << ".PIERRE.sco.tmp" << 3600 << false;
    QTest::newRow("not hidden") << "PIERRE.sco.4242.17.tmp" << 3600 << false;
    QTest::newRow("not for a score file") << ".notes.txt.4242.17.tmp" << 3600 << false;
    QTest::newRow("letters in the counter") << ".PIERRE.sco.42a.tmp" << 3600 << false;
}

// A program killed while it registered leaves its temporary file behind;
// the next registration in the folder removes it once it is old enough
// that no program can still be writing it.
void TestScoreFileFaults::abandonedTemporariesGo() {
    QFETCH(QString, name);
    QFETCH(int, age);
    QFETCH(bool, removed);
    const QString path = dir_->path() + '/' + name;
    eleves::Ecrire(path, "\x05DUPO");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-age),
                             QFileDevice::FileModificationTime));
    file.close();
    QVERIFY(ScoreInit("PAUL", TFicheEleve::FromBytes(Fiche("MARTIN"))));
    QCOMPARE(QFileInfo::exists(path), !removed);
}

QTEST_MAIN(TestScoreFileFaults)
#include "tst_scorefile_faults.moc"
