/*
 * Creates hidden temporary files beside a final file and later sweeps away old ones, recognised by
 * their name alone. The code that builds a name and the code that matches it must keep the same
 * pattern, or leftovers would no longer be found. Threads share one counter, hence atomic.
 */
#include "platform/temporaires.h"

#include "platform/filecalls.h"

#include <QFile>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::atomic<unsigned> madeSoFar{0};

} // namespace

int CreateTemporaryFor(const QString& folder, const QString& finalName, QByteArray& path) {
    const QByteArray stem =
        QFile::encodeName(folder + QLatin1String("/.") + finalName) + '.' +
        QByteArray::number(static_cast<qlonglong>(::getpid())) + '.';
    // Only a name already taken (EEXIST) leads to another try, under a new counter value; any
    // other error goes back at once, with errno still set for the caller.
    for (int tries = 0; tries < 100; ++tries) {
        // The clock's nanoseconds keep apart the processes of two machines
        // that share a folder and happen to have the same process number.
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        path = stem + QByteArray::number(madeSoFar++) +
               QByteArray::number(static_cast<qlonglong>(now.tv_nsec % 1000)) + ".tmp";
        int fd;
        // An open interrupted by a signal is repeated under the same name and uses up no try.
        do
            fd = Calls().Open(path.constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
        while (fd < 0 && errno == EINTR);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

bool IsOurTemporary(const QByteArray& name, const QByteArray& finalNameEnd) {
    if (!name.startsWith('.') || !name.endsWith(".tmp"))
        return false;
    // ".<final name>.<digits and dots>.tmp", the final name ending as asked.
    const QByteArray middle = name.mid(1, name.size() - 1 - 4);
    // Walks back over digits and dots: "a.ini.1234.57" splits into the final name "a.ini" and the
    // counter ".1234.57".
    qsizetype at = middle.size();
    while (at > 0 && (std::isdigit(static_cast<unsigned char>(middle[at - 1])) ||
                      middle[at - 1] == '.'))
        --at;
    const QByteArray counter = middle.mid(at);
    const QByteArray finalName = middle.left(at);
    if (counter.size() < 2 || !counter.startsWith('.') ||
        !std::isdigit(static_cast<unsigned char>(counter.back())))
        return false;
    // The length is compared first, so that the pointer never falls before the start of the name.
    return finalName.size() >= finalNameEnd.size() &&
           qstrnicmp(finalName.constData() + finalName.size() - finalNameEnd.size(),
                     finalNameEnd.constData(), finalNameEnd.size()) == 0 &&
           finalName.size() > 0;
}

void RemoveAbandonedTemporaries(const QString& folder, const QString& finalNameEnd) {
    const QByteArray end = QFile::encodeName(finalNameEnd);
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return;
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!IsOurTemporary(name, end))
            continue;
        // A symbolic link is judged itself, not its target, and so stays. A modification time in
        // the future gives a negative age, which also keeps the file.
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || now - st.st_mtime < kAgeTemporaireAbandonne)
            continue;
        Calls().Unlink(QFile::encodeName(folder + QLatin1Char('/')).append(name).constData());
    }
    ::closedir(dir);
}

} // namespace platform
