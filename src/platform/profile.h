#pragma once

// Private profile files (INI): "[section]" lines, "key=value" lines and ";"
// comments, read and written one key at a time like the old platform's
// private-profile calls. Section and key names are compared without regard to
// letter case; values come back trimmed, and a missing key gives the default
// (the empty string unless told). Writing one key keeps every other byte of
// the file as it was, line endings included. Files are UTF-8.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

namespace platform {

// The value of key in section, from the file's bytes.
QString ProfileValue(const QByteArray& content, const QString& section, const QString& key,
                     const QString& defaultValue = QString());

// The file's bytes with key set to value in section: the key's first line in
// the first such section is rewritten after its "=", or a line is added at
// the end of that section, or the section is added at the end of the file,
// with the file's own line ending. A value is one line: it is cut at its
// first line break so that it can never add keys or sections.
QByteArray ProfileWithValue(const QByteArray& content, const QString& section, const QString& key,
                            const QString& value);

// The same on a file. A missing or unreadable file reads as empty, and so
// does anything that is not a regular file (a pipe is never waited on).
QString ReadProfileString(const QString& path, const QString& section, const QString& key,
                          const QString& defaultValue = QString());

// What a rewrite makes of a settings file: given its bytes (nullopt when
// there is no file), the new bytes, or nullopt to leave the file as it is.
// It is asked first without the lock, and when it changes something, again
// on the bytes read under the lock: it must depend on them alone.
using SettingsChange =
    std::function<std::optional<QByteArray>(const std::optional<QByteArray>& content)>;

// The safe rewrite of a settings file, for every settings file of ours and
// of the family that several programs may rewrite at once (the machines of
// a class share one network home): under the lock of the settings files,
// the file is read from what open gives (never after a separate existence
// check), change is made on what was read, and the result goes to a fresh
// temporary file in the same folder, flushed, that then replaces the file
// by a rename. So no writer ever loses another's lines, and a crash never
// leaves the file half-written.
//
// The lock of the settings files: an exclusive open-file lock on the
// companion file "." + name + ".lock" beside the file (kept there for
// good; the file itself is replaced, so it cannot carry the lock), waited
// for at most kAttenteVerrouReglagesMs. A file system that keeps no locks is used
// unlocked. Temporary files that a killed writer left behind (our pattern,
// older than five minutes, see temporaires.h) are removed at the next
// rewrite. The folder is made when missing; a link to the file is followed.
// A file that exists but cannot be read, or is not a regular file, is
// never replaced. Throws PlatformError "Ne peut écrire dans %s" (the path
// in place of %s) when it cannot write, or when another writer keeps the
// lock beyond the wait.
void ReplaceSettingsFile(const QString& path, const SettingsChange& change);
inline constexpr int kAttenteVerrouReglagesMs = 5000;

// One key set in section through ReplaceSettingsFile. A value that is
// already there leaves the file untouched.
void WriteProfileString(const QString& path, const QString& section, const QString& key,
                        const QString& value);

// Several keys of one section set in one replacement of the file, through
// ReplaceSettingsFile (so under the lock of the settings files). Throws as
// WriteProfileString does, also when the lock stays taken. A file that does
// not exist yet starts with firstLines (comments that say what the file
// is).
void WriteProfileStrings(const QString& path, const QString& section,
                         const QList<QPair<QString, QString>>& values,
                         const QByteArray& firstLines = QByteArray());

} // namespace platform
