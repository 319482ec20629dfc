// The lock file beside a score file, as two stations on a share without
// record locks meet it: when it means busy, when a dead station's file is
// taken over (and when it must not be), and that a save leaves none behind
// whichever way it ends.

#include "common/appels.h"
#include "common/eleves.h"
#include "platform/errors.h"
#include "scores/scorefile.h"
#include "scores/verroufichier.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace scores;

namespace {

QByteArray Hote() {
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    return QByteArray(name);
}

// A process id that ran and has ended.
long long PidMort() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

long long Maintenant() {
    return QDateTime::currentSecsSinceEpoch();
}

// Calls that can refuse the lock file's exclusive create with an error of
// their choice, as SFTP gives EPERM for a file that is there, and that can
// act before a score file's write.
class Appels : public FileCalls {
public:
    int refusCreation = 0; // errno for every O_EXCL create of a lock file
    int refusLecture = 0;  // errno for every read of a score file
    int refusEcriture = 0; // errno for every write of a score file
    std::function<void()> avantEcriture;

    int Open(const char* path, int flags, int mode) override {
        const bool verrou = QByteArrayView(path).endsWith(".lck");
        if (verrou && (flags & O_EXCL) && refusCreation) {
            errno = refusCreation;
            return -1;
        }
        const int fd = FileCalls::Open(path, flags, mode);
        if (!verrou && fd >= 0)
            scores_.insert(fd);
        return fd;
    }
    long Read(int fd, char* buffer, unsigned long count) override {
        if (scores_.contains(fd) && refusLecture) {
            errno = refusLecture;
            return -1;
        }
        return FileCalls::Read(fd, buffer, count);
    }
    long WriteAt(int fd, const char* buffer, unsigned long count, long long offset) override {
        if (scores_.contains(fd) && avantEcriture)
            avantEcriture();
        if (scores_.contains(fd) && refusEcriture) {
            errno = refusEcriture;
            return -1;
        }
        return FileCalls::WriteAt(fd, buffer, count, offset);
    }
    int Close(int fd) override {
        scores_.remove(fd);
        return FileCalls::Close(fd);
    }

private:
    QSet<int> scores_;
};

// What stands beside the score file before the take.
enum class Deja {
    Rien,
    AutrePosteRecent,   // another station's, written a minute ago
    AutrePosteAncien,   // another station's, written beyond the limit
    MemeHoteVivant,     // this station, another process that runs
    CeProcessusSansLeTenir, // this process, that no longer holds it
    MemeHoteMort,       // this station, a process that has ended
    AutrePostePidMort,  // another station whose id is dead here: proves nothing
    RecentVieuxParDate, // written a minute ago, its file times an hour old
    SansTexteRecent,    // empty, just made
    SansTexteAncien,    // empty, its file an hour old
};

} // namespace

Q_DECLARE_METATYPE(Deja)

class TestVerrouFichier : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void prise_data();
    void prise();
    void sortieSansVerrou_data();
    void sortieSansVerrou();
    void retireSansLecture();
    void tenuAilleursDansCeProcessus();

private:
    QString Score() const { return dir_->path() + "/PIERRE.sco"; }
    QString Verrou() const { return dir_->path() + "/PIERRE.lck"; }
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestVerrouFichier::init() {
    ResetScoresState();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    SetDossierScores(dir_->path());
    eleves::Ecrire(Score(), eleves::Fiche("DUPONT", "Jean", "CM2") +
                                eleves::Ligne("Lire1", "TAVODPR", 3, 70));
}

void TestVerrouFichier::cleanup() {
    SetFileCalls(nullptr);
    ResetScoresState();
    dir_.reset();
}

// pris: the lock file is ours once the constructor returns (else the busy
// error). tenu: a lock file stands for us (false: the folder took none).
void TestVerrouFichier::prise_data() {
    QTest::addColumn<Deja>("deja");
    QTest::addColumn<int>("refus");
    QTest::addColumn<bool>("pris");
    QTest::addColumn<bool>("tenu");

    QTest::newRow("no lock file") << Deja::Rien << 0 << true << true;
    QTest::newRow("another station's, EEXIST")
        << Deja::AutrePosteRecent << 0 << false << false;
    QTest::newRow("another station's, EPERM as over SFTP")
        << Deja::AutrePosteRecent << EPERM << false << false;
    QTest::newRow("another station's, EACCES") << Deja::AutrePosteRecent << EACCES << false << false;
    QTest::newRow("a live process of this station")
        << Deja::MemeHoteVivant << 0 << false << false;
    // Left by an earlier save of this process whose end could not remove it.
    QTest::newRow("this process's, no longer held, taken over")
        << Deja::CeProcessusSansLeTenir << 0 << true << true;
    QTest::newRow("a dead process of this station, taken over")
        << Deja::MemeHoteMort << 0 << true << true;
    QTest::newRow("a dead process id of another station")
        << Deja::AutrePostePidMort << 0 << false << false;
    QTest::newRow("older than the limit by its text, taken over")
        << Deja::AutrePosteAncien << 0 << true << true;
    QTest::newRow("old by its file times only") << Deja::RecentVieuxParDate << 0 << false << false;
    QTest::newRow("without text, just made") << Deja::SansTexteRecent << 0 << false << false;
    QTest::newRow("without text, old and staying so, taken over")
        << Deja::SansTexteAncien << 0 << true << true;
    // No file there and the create refused all the same: a folder that takes
    // no new file. The save goes on with the record lock alone.
    QTest::newRow("EPERM with no lock file there") << Deja::Rien << EPERM << true << false;
    QTest::newRow("read-only folder") << Deja::Rien << EROFS << true << false;
}

void TestVerrouFichier::prise() {
    QFETCH(Deja, deja);
    QFETCH(int, refus);
    QFETCH(bool, pris);
    QFETCH(bool, tenu);
    const long long maintenant = Maintenant();
    QByteArray avant;
    switch (deja) {
    case Deja::Rien:
        break;
    case Deja::AutrePosteRecent:
    case Deja::RecentVieuxParDate:
        avant = TexteVerrou("poste-b", 4242, maintenant - 60, "00000000000000bb");
        break;
    case Deja::AutrePosteAncien:
        avant = TexteVerrou("poste-b", 4242, maintenant - kVerrouPerimeS - 60, "00000000000000bb");
        break;
    case Deja::MemeHoteVivant:
        avant = TexteVerrou(Hote(), ::getppid(), maintenant - 60, "00000000000000aa");
        break;
    case Deja::CeProcessusSansLeTenir:
        avant = TexteVerrou(Hote(), ::getpid(), maintenant - 60, "00000000000000aa");
        break;
    case Deja::MemeHoteMort:
        avant = TexteVerrou(Hote(), PidMort(), maintenant - 60, "00000000000000aa");
        break;
    case Deja::AutrePostePidMort:
        avant = TexteVerrou("poste-b", PidMort(), maintenant - 60, "00000000000000bb");
        break;
    case Deja::SansTexteRecent:
    case Deja::SansTexteAncien:
        avant = "";
        break;
    }
    if (deja != Deja::Rien) {
        eleves::Ecrire(Verrou(), avant);
        if (deja == Deja::RecentVieuxParDate || deja == Deja::SansTexteAncien) {
            const timespec heure{time_t(maintenant - 3600), 0};
            const timespec heures[2] = {heure, heure};
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(Verrou()).constData(), heures, 0), 0);
        }
    }
    Appels appels;
    appels.refusCreation = refus;
    std::unique_ptr<eleves::AppelsInstalles> installe = std::make_unique<eleves::AppelsInstalles>(&appels);
    QString erreur;
    std::unique_ptr<VerrouFichier> verrou;
    try {
        // A file without text is judged twice, a second apart.
        const int attente = deja == Deja::SansTexteAncien ? 1600 : 300;
        verrou = std::make_unique<VerrouFichier>(Score(), QDeadlineTimer(attente));
    } catch (const platform::PlatformError& e) {
        erreur = e.Message();
    }
    installe.reset();
    QCOMPARE(erreur, pris ? QString() : platform::FormatMessage(kTexteFichierOccupe, Score()));
    if (!pris) {
        QCOMPARE(eleves::Lire(Verrou()), avant);
        return;
    }
    QCOMPARE(verrou->Tenu(), tenu);
    if (tenu) {
        const QByteArray texte = eleves::Lire(Verrou());
        const QList<QByteArray> lignes = texte.split('\n');
        QCOMPARE(lignes.value(0), QByteArray("tavodpr-verrou 1 hote pid debut jeton"));
        const QList<QByteArray> champs = lignes.value(1).split('\t');
        QCOMPARE(champs.value(0), Hote());
        QCOMPARE(champs.value(1), QByteArray::number(::getpid()));
    } else {
        QVERIFY(!QFileInfo::exists(Verrou()));
    }
    verrou.reset();
    // Nothing of ours stays: neither the lock file nor a stale one moved
    // aside.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"PIERRE.sco"});
}

// A save ends in one of many ways; the lock file goes in every one, after
// the score file, and stood while the score file was written.
void TestVerrouFichier::sortieSansVerrou_data() {
    QTest::addColumn<QString>("fin");
    QTest::addColumn<QString>("message");
    QTest::newRow("saved") << "saved" << QString();
    QTest::newRow("full disk") << "full disk" << QString::fromUtf8(platform::texts::DiskFull);
    QTest::newRow("connection lost at the read") << "lost" << QString("connexion");
    QTest::newRow("record lock kept by another program") << "busy" << QString("occupé");
}

void TestVerrouFichier::sortieSansVerrou() {
    QFETCH(QString, fin);
    QFETCH(QString, message);
    int autre = -1;
    if (fin == "busy") {
        autre = ::open(QFile::encodeName(Score()).constData(), O_RDWR);
        QVERIFY(autre >= 0);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        QCOMPARE(::fcntl(autre, F_OFD_SETLK, &lock), 0);
    }
    Appels appels;
    bool verrouPendantEcriture = false;
    appels.avantEcriture = [&] { verrouPendantEcriture = QFileInfo::exists(Verrou()); };
    if (fin == "lost")
        appels.refusLecture = ENOTCONN;
    if (fin == "full disk")
        appels.refusEcriture = ENOSPC;
    eleves::AppelsInstalles installe(&appels);
    QString seen;
    try {
        const VerrouScore verrou("PIERRE");
        QVERIFY(QFileInfo::exists(Verrou()));
        TLigneScore ligne;
        ligne.Theme.AssignLatin1(u"Lire1");
        ligne.Programme.AssignLatin1(u"TAVODPR");
        TFicheEleve fiche;
        LireLigne("PIERRE", ligne, fiche);
        ligne.NbEssais = int16_t(ligne.NbEssais + 1);
        EcrireLigne("PIERRE", ligne);
    } catch (const platform::PlatformError& e) {
        seen = e.Message();
    }
    if (autre >= 0)
        ::close(autre);
    if (message.isEmpty())
        QCOMPARE(seen, QString());
    else
        QVERIFY2(seen.contains(message), qPrintable(seen));
    if (fin == "saved")
        QVERIFY(verrouPendantEcriture);
    QVERIFY(!QFileInfo::exists(Verrou()));
}

// A save's end removes its lock file without opening it first: on sshfs a
// file opened just before its removal is kept as a hidden ".fuse_hidden"
// file in the pupils' folder.
void TestVerrouFichier::retireSansLecture() {
    auto verrou = std::make_unique<VerrouFichier>(Score(), QDeadlineTimer(500));
    QVERIFY(verrou->Tenu());
    struct Ouvertures : FileCalls {
        int verrous = 0;
        int Open(const char* path, int flags, int mode) override {
            verrous += QByteArrayView(path).endsWith(".lck");
            return FileCalls::Open(path, flags, mode);
        }
    } ouvertures;
    {
        eleves::AppelsInstalles installe(&ouvertures);
        verrou.reset();
    }
    QCOMPARE(ouvertures.verrous, 0);
    QVERIFY(!QFileInfo::exists(Verrou()));
}

// Another thread of this process holds it (a save given up at its bound):
// it is no leftover.
void TestVerrouFichier::tenuAilleursDansCeProcessus() {
    const VerrouFichier premier(Score(), QDeadlineTimer(500));
    QVERIFY(premier.Tenu());
    QString erreur;
    try {
        const VerrouFichier second(Score(), QDeadlineTimer(200));
    } catch (const platform::PlatformError& e) {
        erreur = e.Message();
    }
    QCOMPARE(erreur, platform::FormatMessage(kTexteFichierOccupe, Score()));
}

QTEST_GUILESS_MAIN(TestVerrouFichier)
#include "tst_verroufichier.moc"
