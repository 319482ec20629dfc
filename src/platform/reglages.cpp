#include "platform/reglages.h"

#include "platform/disquelocal.h"

#include "platform/filecalls.h"
#include "platform/folders.h"
#include "platform/profile.h"

#include <QFile>
#include <QStringDecoder>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

namespace {

// A settings file is a few hundred bytes: a bigger one is no settings file
// of ours, and reading it whole at every setting would cost.
constexpr qint64 kLongueurMaxClasse = 64 * 1024;

// The class file's text, or nothing when it is missing, unreadable or not
// a text file. Plain calls through the seam, on any thread: a read given
// up may still run while the program ends.
QByteArray LireFichierClasse(const QByteArray& path) {
    FileCalls& calls = Calls();
    int fd;
    do
        fd = calls.Open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return {};
    QByteArray content;
    struct stat st {};
    bool lu = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    char buffer[4096];
    while (lu) {
        const long n = calls.Read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            lu = n == 0;
            break;
        }
        content.append(buffer, n);
        if (content.size() > kLongueurMaxClasse)
            lu = false;
    }
    calls.Close(fd);
    if (!lu || content.contains('\0'))
        return {};
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8(content); // decoded here, where the errors are seen
    return utf8.hasError() ? QByteArray() : content;
}

// One read of the class file on its thread.
struct LectureClasse {
    QByteArray chemin;
    bool commencee = false;
    bool finie = false;
    QByteArray contenu;
};

// The class file is in the scores folder, often on a school's share whose
// server may stop answering: the window's thread never reads it itself.
// Each setting has the file read afresh on a thread and waits for it a
// short while; a read that takes longer is given up, and until it ends the
// settings take what the file said at the last read that ended (nothing
// before the first: the account's settings and the defaults), with no
// wait at all. A stalled server thus costs one short wait, and holds one
// thread however many settings are read meanwhile.
struct EtatClasse {
    std::mutex mutex;
    std::condition_variable signal;
    QString chemin;
    QByteArray cheminConnu; // the file the last read that ended read
    QByteArray connu;
    std::shared_ptr<LectureClasse> pendante; // the read given up, if any
};

// Never destroyed: a read given up may end while the program's statics go.
EtatClasse& TheClassState() {
    static auto* etat = new EtatClasse;
    return *etat;
}

std::atomic<int> lecturesClasse{0};

// How long a setting waits for the class file once its read has begun
// (a local disk or a share that answers takes a few milliseconds), and,
// on a loaded machine, for the read to begin.
constexpr auto kAttenteClasse = std::chrono::milliseconds(250);
constexpr auto kAttenteDebutClasse = std::chrono::seconds(5);

QByteArray ClassFileContent() {
    EtatClasse& etat = TheClassState();
    std::unique_lock<std::mutex> verrou(etat.mutex);
    if (etat.chemin.isEmpty())
        return {};
    const QByteArray chemin = QFile::encodeName(etat.chemin);
    const auto connu = [&] { return etat.cheminConnu == chemin ? etat.connu : QByteArray(); };
    if (etat.pendante) {
        if (!etat.pendante->finie)
            return connu();
        etat.pendante.reset();
    }
    // On the machine's own disks a read does not stall as a share's can:
    // read here, with no thread to be scheduled and waited for (which, on
    // a loaded machine, costs milliseconds each).
    if (RealFileCalls() && SurDisqueLocal(etat.chemin)) {
        verrou.unlock();
        QByteArray contenu = LireFichierClasse(chemin);
        const std::lock_guard<std::mutex> fin(etat.mutex);
        etat.cheminConnu = chemin;
        etat.connu = contenu;
        return contenu;
    }
    auto lecture = std::make_shared<LectureClasse>();
    lecture->chemin = chemin;
    ++lecturesClasse;
    try {
        std::thread([lecture, &etat] {
            {
                const std::lock_guard<std::mutex> debut(etat.mutex);
                lecture->commencee = true;
            }
            etat.signal.notify_all();
            QByteArray contenu = LireFichierClasse(lecture->chemin);
            {
                const std::lock_guard<std::mutex> fin(etat.mutex);
                lecture->contenu = contenu;
                lecture->finie = true;
                etat.cheminConnu = lecture->chemin;
                etat.connu = std::move(contenu);
            }
            --lecturesClasse;
            etat.signal.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: read here, as before there were threads.
        --lecturesClasse;
        verrou.unlock();
        return LireFichierClasse(chemin);
    }
    etat.signal.wait_for(verrou, kAttenteDebutClasse, [&] { return lecture->commencee; });
    etat.signal.wait_for(verrou, kAttenteClasse, [&] { return lecture->finie; });
    if (lecture->finie)
        return lecture->contenu;
    etat.pendante = lecture;
    return connu();
}

} // namespace

void SetFichierReglagesClasse(const QString& path) {
    EtatClasse& etat = TheClassState();
    const std::lock_guard<std::mutex> verrou(etat.mutex);
    etat.chemin = path;
}

QString FichierReglagesClasse() {
    EtatClasse& etat = TheClassState();
    const std::lock_guard<std::mutex> verrou(etat.mutex);
    return etat.chemin;
}

bool LectureReglagesClasseEnCours() {
    return lecturesClasse.load() > 0;
}

QString Reglage(const QString& key, const QString& defaultValue) {
    const QString section = QLatin1String(kSectionReglages);
    const QString account =
        ReadProfileString(SettingsFilePath(QStringLiteral("rodazuve.ini")), section, key);
    const QByteArray classContent = ClassFileContent();
    const QString classValue = ProfileValue(classContent, section, key);
    const bool imposed =
        LireOuiNon(ProfileValue(classContent, section, QLatin1String(kCleImposer))) == 1;
    if (!classValue.isEmpty() && (imposed || account.isEmpty()))
        return classValue;
    return account.isEmpty() ? defaultValue : account;
}

int LireOuiNon(const QString& text) {
    const QString value = text.trimmed().toLower();
    if (value == QLatin1String("1") || value == QLatin1String("oui") ||
        value == QLatin1String("true"))
        return 1;
    if (value == QLatin1String("0") || value == QLatin1String("non") ||
        value == QLatin1String("false"))
        return 0;
    return -1;
}

bool ReglageOuiNon(const QString& key, bool defaultValue) {
    const int value = LireOuiNon(Reglage(key, QString()));
    return value < 0 ? defaultValue : value == 1;
}

} // namespace platform
