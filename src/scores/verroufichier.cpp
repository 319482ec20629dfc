#include "scores/verroufichier.h"

#include "platform/errors.h"
#include "platform/filecalls.h"
#include "scores/scorefile.h"

#include <QDateTime>
#include <QFile>
#include <QList>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

namespace scores {

using platform::Calls;

namespace {

constexpr const char* kEntete = "tavodpr-verrou 1 hote pid debut jeton\n";
// A create refused with EPERM (or another error that does not say why)
// while no lock file is there, for this long without a sighting of one:
// the folder takes no new file. Not at the first refusal: over SFTP a
// create that meets a lock file fails with EPERM, and a station saving
// again and again removes and makes its lock file between our create and
// our look, many times running.
constexpr int kRefusSansVerrouMs = 1000;

// Errors that say the folder itself refuses a new file.
bool DossierRefuse(int erreur) {
    return erreur == EACCES || erreur == EROFS || erreur == ENOSPC || erreur == EDQUOT;
}
constexpr qsizetype kTexteMax = 512;

QByteArray HostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return QByteArrayLiteral("?");
    return QByteArray(name);
}

struct Contenu {
    QByteArray hote;
    long long pid = 0;
    long long debut = 0; // seconds since the epoch
};

std::optional<Contenu> Lire(const QByteArray& texte) {
    if (!texte.startsWith(kEntete) || !texte.endsWith('\n'))
        return std::nullopt;
    const QList<QByteArray> champs =
        texte.mid(qstrlen(kEntete)).chopped(1).split('\t');
    if (champs.size() != 4 || champs.at(0).isEmpty())
        return std::nullopt;
    Contenu c;
    bool pidLu = false;
    c.hote = champs.at(0);
    c.pid = champs.at(1).toLongLong(&pidLu);
    const QDateTime debut = QDateTime::fromString(QString::fromLatin1(champs.at(2)), Qt::ISODate);
    if (!pidLu || c.pid <= 0 || !debut.isValid())
        return std::nullopt;
    c.debut = debut.toSecsSinceEpoch();
    return c;
}

int Ouvrir(const QByteArray& nom, int flags) {
    int fd;
    do
        fd = Calls().Open(nom.constData(), flags | O_CLOEXEC | O_NOCTTY, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// What a lock file holds, read through a fresh open: null when it is gone
// (ENOENT); errno tells the rest.
struct Lecture {
    bool present = false;
    bool lu = false;
    QByteArray texte;
    long long modifie = 0;
};

Lecture LireVerrou(const QByteArray& nom) {
    Lecture l;
    const int fd = Ouvrir(nom, O_RDONLY);
    if (fd < 0) {
        l.present = errno != ENOENT;
        return l;
    }
    l.present = true;
    platform::RefreshAttributes(fd);
    struct stat st {};
    if (::fstat(fd, &st) == 0)
        l.modifie = st.st_mtim.tv_sec;
    QByteArray texte(kTexteMax, '\0');
    qsizetype n = 0;
    for (;;) {
        const long r = Calls().Read(fd, texte.data() + n, static_cast<unsigned long>(kTexteMax - n));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0) {
            l.lu = r == 0;
            break;
        }
        n += r;
        if (n == kTexteMax) {
            l.lu = true;
            break;
        }
    }
    Calls().Close(fd);
    texte.truncate(n);
    l.texte = texte;
    return l;
}

bool ProcessusMort(long long pid) {
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// The texts of the lock files this process holds now. One of ours that is
// not among them was left by an earlier save of this very process that
// could not remove it (the connection was lost at its end).
QMutex& VerrousTenusLock() {
    static QMutex lock;
    return lock;
}
QSet<QByteArray>& VerrousTenus() {
    static QSet<QByteArray> tenus;
    return tenus;
}
bool TenuIci(const QByteArray& texte) {
    const QMutexLocker locker(&VerrousTenusLock());
    return VerrousTenus().contains(texte);
}

[[noreturn]] void Occupe(const QString& cheminScore) {
    throw platform::PlatformError(platform::FormatMessage(kTexteFichierOccupe, cheminScore));
}

[[noreturn]] void ConnexionPerdue() {
    throw platform::PlatformError(TexteConnexionPerdue());
}

} // namespace

QString CheminVerrou(const QString& cheminScore) {
    QString chemin = cheminScore;
    if (chemin.endsWith(QLatin1String(".sco"), Qt::CaseInsensitive))
        chemin.chop(4);
    return chemin + QStringLiteral(".lck");
}

QByteArray TexteVerrou(const QByteArray& hote, long long pid, long long when,
                       const QByteArray& jeton) {
    return QByteArray(kEntete) + hote + '\t' + QByteArray::number(pid) + '\t' +
           QDateTime::fromSecsSinceEpoch(when, Qt::UTC).toString(Qt::ISODate).toLatin1() +
           '\t' + jeton + '\n';
}

namespace {

// Whether the lock file that stands in the way may be taken over, and what
// it held when judged so.
struct Jugement {
    bool parti = false; // removed meanwhile: try again at once
    bool perime = false;
    QByteArray texte;
};

class Juge {
public:
    explicit Juge(QByteArray hote) : hote_(std::move(hote)) {}

    Jugement Juger(const QByteArray& nom) {
        const Lecture l = LireVerrou(nom);
        Jugement j;
        if (!l.present) {
            j.parti = true;
            return j;
        }
        if (!l.lu)
            return j; // unreadable: never a reason to take it
        j.texte = l.texte;
        const long long maintenant = QDateTime::currentSecsSinceEpoch();
        if (const std::optional<Contenu> c = Lire(l.texte)) {
            const bool ici = c->hote == hote_;
            j.perime = (ici && ProcessusMort(c->pid)) ||
                       (ici && c->pid == ::getpid() && !TenuIci(l.texte)) ||
                       maintenant - c->debut > kVerrouPerimeS;
            return j;
        }
        // No text of ours: a holder that died between its create and its
        // write, or one that is writing it this instant. Only a file that
        // is old and stays without text for a second, read afresh each
        // time, is taken for the first.
        if (maintenant - l.modifie <= kVerrouPerimeS) {
            sansTexte_.reset();
            return j;
        }
        if (!sansTexte_ || *sansTexte_ != l.texte) {
            sansTexte_ = l.texte;
            depuis_ = QDeadlineTimer(1000);
            return j;
        }
        j.perime = depuis_.hasExpired();
        return j;
    }

private:
    QByteArray hote_;
    std::optional<QByteArray> sansTexte_;
    QDeadlineTimer depuis_;
};

// Moves the stale lock file out of the way under a name of our own, then
// checks that what was moved is the file judged: two stations may judge the
// same file at once, and the second must not remove the lock file the first
// has made since. A live one moved by mistake is put back.
// Gives false when nothing could be moved (someone else did it, or the
// share refuses renames).
bool Reprendre(const QByteArray& nom, const Jugement& j, const QByteArray& jeton) {
    const QByteArray ecarte = nom + ".perime-" + jeton;
    if (Calls().Rename(nom.constData(), ecarte.constData()) != 0)
        return false;
    const Lecture l = LireVerrou(ecarte);
    if (l.lu && l.texte != j.texte)
        Calls().Link(ecarte.constData(), nom.constData());
    Calls().Unlink(ecarte.constData());
    return true;
}

} // namespace

VerrouFichier::VerrouFichier(const QString& cheminScore, QDeadlineTimer limite)
    : chemin_(CheminVerrou(cheminScore)) {
    const QByteArray nom = QFile::encodeName(chemin_);
    const QByteArray hote = HostName();
    const QByteArray jeton =
        QByteArray::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, '0');
    texte_ = TexteVerrou(hote, ::getpid(), QDateTime::currentSecsSinceEpoch(), jeton);
    Juge juge(hote);
    std::optional<QDeadlineTimer> refusDepuis;
    for (;;) {
        const int fd = Ouvrir(nom, O_WRONLY | O_CREAT | O_EXCL);
        if (fd >= 0) {
            long n;
            do
                n = Calls().WriteAt(fd, texte_.constData(),
                                    static_cast<unsigned long>(texte_.size()), 0);
            while (n < 0 && errno == EINTR);
            const int erreurEcriture = n < 0 ? errno : 0;
            const bool ecrit = n == texte_.size() && Calls().Close(fd) == 0;
            if (n != texte_.size())
                Calls().Close(fd);
            if (ecrit) {
                tenu_ = true;
                tenuDepuis_.start();
                const QMutexLocker locker(&VerrousTenusLock());
                VerrousTenus().insert(texte_);
                return;
            }
            // A lock file without its text could only be taken over after
            // minutes: better none at all for this one save.
            Calls().Unlink(nom.constData());
            if (platform::IsLostConnection(erreurEcriture))
                ConnexionPerdue();
            return;
        }
        const int erreur = errno;
        if (platform::IsLostConnection(erreur))
            ConnexionPerdue();
        // Over SFTP a create that meets a file fails with EPERM, not EEXIST:
        // whatever the error, a lock file that is there means busy.
        bool present = erreur == EEXIST;
        if (!present && Calls().Access(nom.constData(), F_OK) != 0) {
            if (platform::IsLostConnection(errno))
                ConnexionPerdue();
            present = errno != ENOENT;
        } else {
            present = true;
        }
        if (!present) {
            if (DossierRefuse(erreur))
                return;
            if (!refusDepuis)
                refusDepuis = QDeadlineTimer(kRefusSansVerrouMs);
            if (refusDepuis->hasExpired() || limite.hasExpired())
                return;
            ::usleep(2000 + QRandomGenerator::global()->bounded(4000));
            continue;
        }
        refusDepuis.reset();
        const Jugement j = juge.Juger(nom);
        if (j.parti)
            continue;
        if (j.perime && Reprendre(nom, j, jeton))
            continue;
        if (limite.hasExpired())
            Occupe(cheminScore);
        ::usleep(2000 + QRandomGenerator::global()->bounded(4000));
    }
}

VerrouFichier::~VerrouFichier() {
    Liberer();
}

// Only our own: a file judged stale by another station and made again by it
// holds another text. That can only happen to a lock held for longer than
// the limit, so only then is its text read first: on sshfs a file opened
// just before its removal is renamed to a hidden ".fuse_hidden" file
// instead (the close reaches the mount's daemon after the removal), which
// would stay in the pupils' folder.
void VerrouFichier::Liberer() {
    if (!tenu_)
        return;
    tenu_ = false;
    {
        const QMutexLocker locker(&VerrousTenusLock());
        VerrousTenus().remove(texte_);
    }
    const QByteArray nom = QFile::encodeName(chemin_);
    if (tenuDepuis_.elapsed() > kVerrouPerimeS * 1000LL / 2) {
        const Lecture l = LireVerrou(nom);
        if (!l.present || (l.lu && l.texte != texte_))
            return;
    }
    Calls().Unlink(nom.constData());
}

} // namespace scores
