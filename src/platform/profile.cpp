#include "platform/profile.h"

#include "platform/errors.h"
#include "platform/filecalls.h"
#include "platform/temporaires.h"

#include <QDir>
#include <QElapsedTimer>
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
// are kept. target is the file itself (a link already followed); old, its
// state as read under the lock, if there was one.
void ReplaceFile(const QString& path, const QString& target, const QByteArray& content,
                 const struct stat* old) {
    const QByteArray finalName = QFile::encodeName(target);
    FileCalls& calls = Calls();
    const QFileInfo info(target);
    // A fresh name each time: a temporary file is never reused, so no tail
    // of an older one can end up in the settings.
    QByteArray temporary;
    const int fd = CreateTemporaryFor(info.absolutePath(), info.fileName(), temporary);
    if (fd < 0)
        CannotWriteTo(path);
    bool ok = true;
    if (old) {
        // The account and group it belonged to, as far as we may give them:
        // a class's shared file stays within its group's reach.
        if (::fchown(fd, old->st_uid, old->st_gid) != 0)
            (void)!::fchown(fd, static_cast<uid_t>(-1), old->st_gid);
        ::fchmod(fd, old->st_mode & 07777);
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
        calls.Unlink(temporary.constData());
        CannotWriteTo(path);
    }
}

// The largest settings file read whole: the family's are a few hundred
// bytes. A bigger one is not ours to rewrite.
constexpr qsizetype kLongueurReglagesMax = 1 << 20;

enum class Lu { Absent, Lu, Refuse };

// The file's bytes as open gives them, never after a separate existence
// check (the file can be renamed over between the two). Only a regular
// file is read, opened without waiting: a pipe or a device in its place is
// refused, never waited on.
Lu ReadSettingsBytes(const QString& path, QByteArray& content, struct stat* info) {
    content.clear();
    FileCalls& calls = Calls();
    int fd;
    do
        fd = calls.Open(QFile::encodeName(path).constData(),
                        O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno == ENOENT ? Lu::Absent : Lu::Refuse;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        calls.Close(fd);
        return Lu::Refuse;
    }
    if (info)
        *info = st;
    char buffer[4096];
    for (;;) {
        const long n = calls.Read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || content.size() + n > kLongueurReglagesMax) {
            calls.Close(fd);
            return Lu::Refuse;
        }
        if (n == 0)
            break;
        content.append(buffer, n);
    }
    calls.Close(fd);
    return Lu::Lu;
}

// The lock of the settings files, held while it lives (see
// ReplaceSettingsFile).
class SettingsLock {
public:
    explicit SettingsLock(const QString& target) {
        const QFileInfo info(target);
        const QByteArray name =
            QFile::encodeName(info.absolutePath() + QLatin1String("/.") + info.fileName() +
                              QLatin1String(".lock"));
        FileCalls& calls = Calls();
        do
            fd_ = calls.Open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
        while (fd_ < 0 && errno == EINTR);
        // A folder where no file can be made: nothing can be rewritten
        // there either, and the replace says so.
        if (fd_ < 0)
            return;
        struct stat st {};
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
            calls.Close(fd_);
            fd_ = -1;
            return;
        }
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            if (calls.Lock(fd_, F_WRLCK) == 0)
                return;
            const int error = errno;
            if (error == EINTR)
                continue;
            // A file system that keeps no locks is used unlocked, as the
            // family's older programs use it.
            if (error != EAGAIN && error != EACCES)
                return;
            if (clock.elapsed() >= kAttenteVerrouReglagesMs) {
                calls.Close(fd_);
                fd_ = -1;
                busy_ = true;
                return;
            }
            ::usleep(1000);
        }
    }
    ~SettingsLock() {
        if (fd_ >= 0)
            Calls().Close(fd_); // the last descriptor of the open file: the lock goes
    }
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;
    bool Busy() const { return busy_; }

private:
    int fd_ = -1;
    bool busy_ = false;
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
    QByteArray content;
    if (ReadSettingsBytes(path, content, nullptr) != Lu::Lu)
        return defaultValue;
    return ProfileValue(content, section, key, defaultValue);
}

void ReplaceSettingsFile(const QString& path, const SettingsChange& change) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        CannotWriteTo(path);
    // A link to the settings is followed, so that the link stays; the lock
    // and the temporary files are beside the file itself.
    QString target = path;
    const QFileInfo info(path);
    if (info.isSymLink() && info.exists())
        target = info.canonicalFilePath();
    QByteArray content;
    struct stat old {};
    // Most rewrites change nothing (each start writes the scores folder
    // back as it was read): those cost no lock and leave the folder as it
    // is, a read-only one included.
    // A file that is there but cannot be read (or is no file at all) must
    // not be replaced by one that holds only the change.
    {
        const Lu before = ReadSettingsBytes(target, content, &old);
        if (before == Lu::Refuse)
            CannotWriteTo(path);
        if (!change(before == Lu::Lu ? std::optional<QByteArray>(content) : std::nullopt))
            return;
        // A file the administrator made read-only stays as it is, though
        // the folder would let another file take its place.
        if (before == Lu::Lu && Calls().Access(QFile::encodeName(target).constData(), W_OK) != 0)
            CannotWriteTo(path);
    }
    const SettingsLock lock(target);
    if (lock.Busy())
        CannotWriteTo(path);
    const Lu lu = ReadSettingsBytes(target, content, &old);
    if (lu == Lu::Refuse)
        CannotWriteTo(path);
    const std::optional<QByteArray> updated =
        change(lu == Lu::Lu ? std::optional<QByteArray>(content) : std::nullopt);
    if (!updated)
        return;
    RemoveAbandonedTemporaries(QFileInfo(target).absolutePath(), QFileInfo(target).fileName());
    ReplaceFile(path, target, *updated, lu == Lu::Lu ? &old : nullptr);
}

void WriteProfileString(const QString& path, const QString& section, const QString& key,
                        const QString& value) {
    ReplaceSettingsFile(path, [&](const std::optional<QByteArray>& content)
                                  -> std::optional<QByteArray> {
        const QByteArray before = content.value_or(QByteArray());
        const QByteArray updated = ProfileWithValue(before, section, key, value);
        // A value written back as it was read (each start-up does so) leaves
        // the file as it is: replacing it would cost a flush to the disk. A
        // file that could not be replaced is still reported.
        const QString folder = QFileInfo(path).absolutePath();
        if (content && updated == before && QFileInfo(path).isWritable() &&
            QFileInfo(folder).isWritable())
            return std::nullopt;
        return updated;
    });
}

void WriteProfileStrings(const QString& path, const QString& section,
                         const QList<QPair<QString, QString>>& values,
                         const QByteArray& firstLines) {
    ReplaceSettingsFile(path, [&](const std::optional<QByteArray>& content)
                                  -> std::optional<QByteArray> {
        QByteArray updated = content.value_or(firstLines);
        for (const auto& [key, value] : values)
            updated = ProfileWithValue(updated, section, key, value);
        if (content && updated == *content && QFileInfo(path).isWritable())
            return std::nullopt;
        return updated;
    });
}

} // namespace platform
