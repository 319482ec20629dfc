#include "platform/profile.h"

#include "platform/errors.h"
#include "platform/filecalls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace platform {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// One line of the file: [start, end) is its text without the line ending,
// next is where the following line starts.
struct Line {
    qsizetype start;
    qsizetype end;
    qsizetype next;
};

std::vector<Line> SplitLines(const QByteArray& content) {
    std::vector<Line> lines;
    // Editors that save UTF-8 often put a byte order mark first; it must not
    // hide the first section, and it stays in the file untouched.
    qsizetype at = content.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (at < content.size()) {
        qsizetype nl = content.indexOf('\n', at);
        const qsizetype next = nl < 0 ? content.size() : nl + 1;
        qsizetype end = nl < 0 ? content.size() : nl;
        if (end > at && content[end - 1] == '\r')
            --end;
        lines.push_back({at, end, next});
        at = next;
    }
    return lines;
}

// [from, to) without the blanks at both ends.
void Trim(const QByteArray& content, qsizetype& from, qsizetype& to) {
    while (from < to && IsBlank(content[from]))
        ++from;
    while (to > from && IsBlank(content[to - 1]))
        --to;
}

bool SameName(const QByteArray& content, qsizetype from, qsizetype to, const QString& name) {
    Trim(content, from, to);
    return QString::fromUtf8(content.constData() + from, to - from)
               .compare(name, Qt::CaseInsensitive) == 0;
}

enum class Kind { Blank, Section, Key, Other };

struct Parsed {
    Kind kind = Kind::Other;
    qsizetype nameFrom = 0, nameTo = 0;   // section or key name
    qsizetype valueFrom = 0, valueTo = 0; // key value, trimmed
};

Parsed Parse(const QByteArray& content, const Line& line) {
    Parsed p;
    qsizetype from = line.start, to = line.end;
    Trim(content, from, to);
    if (from == to) {
        p.kind = Kind::Blank;
        return p;
    }
    if (content[from] == '[') {
        p.kind = Kind::Section;
        p.nameFrom = from + 1;
        const qsizetype close = content.indexOf(']', from + 1);
        p.nameTo = (close < 0 || close > to) ? to : close;
        return p;
    }
    if (content[from] == ';')
        return p;
    const qsizetype eq = content.indexOf('=', from);
    if (eq < 0 || eq >= to)
        return p;
    p.kind = Kind::Key;
    p.nameFrom = from;
    p.nameTo = eq;
    p.valueFrom = eq + 1;
    p.valueTo = to;
    Trim(content, p.valueFrom, p.valueTo);
    return p;
}

// Where the key stands: its line's index, or -1; and the last line of the
// first matching section that is not blank (the section's own line when it
// holds nothing), or -1 when there is no such section.
struct Place {
    int keyLine = -1;
    Parsed key;
    int sectionEnd = -1;
};

Place Find(const QByteArray& content, const std::vector<Line>& lines, const QString& section,
           const QString& key) {
    Place place;
    bool inSection = false;
    bool firstSection = false;
    for (int i = 0; i < int(lines.size()); ++i) {
        const Parsed p = Parse(content, lines[size_t(i)]);
        if (p.kind == Kind::Section) {
            inSection = SameName(content, p.nameFrom, p.nameTo, section);
            firstSection = inSection && place.sectionEnd < 0;
            if (firstSection)
                place.sectionEnd = i;
            continue;
        }
        if (!inSection)
            continue;
        if (p.kind == Kind::Key && SameName(content, p.nameFrom, p.nameTo, key)) {
            place.keyLine = i;
            place.key = p;
            return place;
        }
        if (firstSection && p.kind != Kind::Blank)
            place.sectionEnd = i;
    }
    return place;
}

QByteArray LineEnding(const QByteArray& content) {
    const qsizetype nl = content.indexOf('\n');
    return (nl > 0 && content[nl - 1] == '\r') ? QByteArrayLiteral("\r\n")
                                               : QByteArrayLiteral("\n");
}

QByteArray OneLine(const QString& value) {
    QByteArray bytes = value.toUtf8();
    const qsizetype cr = bytes.indexOf('\r');
    const qsizetype lf = bytes.indexOf('\n');
    qsizetype cut = cr < 0 ? lf : (lf < 0 ? cr : std::min(cr, lf));
    if (cut >= 0)
        bytes.truncate(cut);
    return bytes;
}

[[noreturn]] void CannotWriteTo(const QString& path) {
    throw PlatformError(FormatMessage(texts::CannotWrite, path));
}

// The new content goes to a file of its own beside the old one, which it
// replaces only once every byte of it is on disk: a full disk, a crash or a
// cut network leaves the old file as it was, comments, keys and other
// sections of the family included. The old file's owner and permissions
// are kept.
void ReplaceFile(const QString& path, const QByteArray& content) {
    // A link to the settings is followed, so that the link stays.
    QString target = path;
    const QFileInfo info(path);
    if (info.isSymLink() && info.exists())
        target = info.canonicalFilePath();
    const QByteArray finalName = QFile::encodeName(target);
    const QByteArray temporary = QFile::encodeName(
        QFileInfo(target).absolutePath() +
        QStringLiteral("/.%1.%2.tmp").arg(QFileInfo(target).fileName()).arg(::getpid()));
    FileCalls& calls = Calls();
    struct stat old {};
    const bool hadOld = ::stat(finalName.constData(), &old) == 0;
    // A file the administrator made read-only stays as it is, though the
    // folder would let another file take its place.
    if (hadOld && calls.Access(finalName.constData(), W_OK) != 0)
        CannotWriteTo(path);
    int fd;
    do
        fd = calls.Open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        CannotWriteTo(path);
    bool ok = true;
    if (hadOld) {
        // The account and group it belonged to, as far as we may give them:
        // a class's shared file stays within its group's reach.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0)
            (void)!::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        ::fchmod(fd, old.st_mode & 07777);
    }
    qsizetype done = 0;
    while (ok && done < content.size()) {
        const long n = calls.WriteAt(fd, content.constData() + done,
                                     static_cast<unsigned long>(content.size() - done), done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ok = false;
        else
            done += n;
    }
    while (ok && calls.Sync(fd) != 0) {
        if (errno == EINTR)
            continue;
        ok = errno == EINVAL || errno == EROFS; // nothing more to flush there
        break;
    }
    if (calls.Close(fd) != 0 && errno != EINTR)
        ok = false;
    int renamed = -1;
    if (ok)
        do
            renamed = calls.Rename(temporary.constData(), finalName.constData());
        while (renamed != 0 && errno == EINTR);
    if (renamed != 0) {
        ::unlink(temporary.constData());
        CannotWriteTo(path);
    }
}

// The settings lock: held while the object lives. A file system that does
// not know record locks is used unlocked, as the score files are.
class SettingsLock {
public:
    explicit SettingsLock(const QString& path) {
        const QFileInfo info(path);
        const QByteArray name = QFile::encodeName(
            info.absolutePath() + QStringLiteral("/.%1.lock").arg(info.fileName()));
        FileCalls& calls = Calls();
        do
            fd_ = calls.Open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
        while (fd_ < 0 && errno == EINTR);
        if (fd_ < 0)
            return; // a folder we may not write: the replacement will say so
        for (int waited = 0;; waited += kPauseMs) {
            if (calls.Lock(fd_, F_WRLCK) == 0)
                return;
            if (errno != EAGAIN && errno != EACCES && errno != EINTR)
                return; // no record locks here
            if (waited >= kAttenteVerrouReglagesMs) {
                calls.Close(fd_);
                fd_ = -1;
                CannotWriteTo(path);
            }
            ::usleep(kPauseMs * 1000);
        }
    }
    ~SettingsLock() {
        if (fd_ >= 0)
            Calls().Close(fd_);
    }
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;

private:
    static constexpr int kPauseMs = 20;
    int fd_ = -1;
};

} // namespace

QString ProfileValue(const QByteArray& content, const QString& section, const QString& key,
                     const QString& defaultValue) {
    const std::vector<Line> lines = SplitLines(content);
    const Place place = Find(content, lines, section, key);
    if (place.keyLine < 0)
        return defaultValue;
    return QString::fromUtf8(content.constData() + place.key.valueFrom,
                             place.key.valueTo - place.key.valueFrom);
}

QByteArray ProfileWithValue(const QByteArray& content, const QString& section, const QString& key,
                            const QString& value) {
    const std::vector<Line> lines = SplitLines(content);
    const Place place = Find(content, lines, section, key);
    const QByteArray bytes = OneLine(value);
    QByteArray result = content;
    if (place.keyLine >= 0) {
        // Keep the key and the blanks after "=" as they were written, unless
        // the value brings blanks of its own (they would pile up otherwise).
        const Line& line = lines[size_t(place.keyLine)];
        qsizetype from = place.key.nameTo + 1;
        if (bytes.isEmpty() || !IsBlank(bytes[0]))
            while (from < line.end && IsBlank(content[from]))
                ++from;
        result.replace(from, line.end - from, bytes);
        return result;
    }
    const QByteArray eol = LineEnding(content);
    const QByteArray keyLine = key.toUtf8() + '=' + bytes + eol;
    if (place.sectionEnd >= 0) {
        const Line& last = lines[size_t(place.sectionEnd)];
        QByteArray insert = keyLine;
        if (content[last.next - 1] != '\n') // the file's last line, without its ending
            insert.prepend(eol);
        result.insert(last.next, insert);
        return result;
    }
    if (!result.isEmpty() && !result.endsWith('\n'))
        result.append(eol);
    result.append('[' + section.toUtf8() + ']' + eol + keyLine);
    return result;
}

QString ReadProfileString(const QString& path, const QString& section, const QString& key,
                          const QString& defaultValue) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return defaultValue;
    return ProfileValue(file.readAll(), section, key, defaultValue);
}

void WriteProfileString(const QString& path, const QString& section, const QString& key,
                        const QString& value) {
    QByteArray content;
    QFile old(path);
    if (old.exists()) {
        // A file that exists but cannot be read must not be replaced by one
        // that holds only this key.
        if (!old.open(QIODevice::ReadOnly))
            CannotWriteTo(path);
        content = old.readAll();
        if (old.error() != QFileDevice::NoError)
            CannotWriteTo(path);
        old.close();
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        CannotWriteTo(path);
    const QByteArray updated = ProfileWithValue(content, section, key, value);
    // A value written back as it was read (each start-up does so) leaves
    // the file as it is: replacing it would cost a flush to the disk. A
    // file that could not be replaced is still reported.
    if (old.exists() && updated == content && QFileInfo(path).isWritable() &&
        QFileInfo(folder).isWritable())
        return;
    ReplaceFile(path, updated);
}

void WriteProfileStrings(const QString& path, const QString& section,
                         const QList<QPair<QString, QString>>& values,
                         const QByteArray& firstLines) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        CannotWriteTo(path);
    const SettingsLock lock(path);
    QByteArray content;
    QFile old(path);
    if (old.exists()) {
        if (!old.open(QIODevice::ReadOnly))
            CannotWriteTo(path);
        content = old.readAll();
        if (old.error() != QFileDevice::NoError)
            CannotWriteTo(path);
        old.close();
    }
    QByteArray updated = old.exists() ? content : firstLines;
    for (const auto& [key, value] : values)
        updated = ProfileWithValue(updated, section, key, value);
    if (old.exists() && updated == content && QFileInfo(path).isWritable())
        return;
    ReplaceFile(path, updated);
}

} // namespace platform
