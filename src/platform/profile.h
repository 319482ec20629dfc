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

// The same on a file. A missing or unreadable file reads as empty.
QString ReadProfileString(const QString& path, const QString& section, const QString& key,
                          const QString& defaultValue = QString());

// Creates the file's folder when missing; the new content goes to a temporary
// file in the same folder that then replaces the file, so that a crash never
// leaves it half-written. Throws PlatformError "Ne peut écrire dans %s" (the
// path in place of %s) when it cannot.
void WriteProfileString(const QString& path, const QString& section, const QString& key,
                        const QString& value);

// Several keys of one section set in one replacement of the file, which is
// read, changed and replaced while this program holds the settings lock:
// a record lock on the companion file "." + name + ".lock" beside it (the
// file itself cannot carry the lock, since it is replaced), waited for at
// most kAttenteVerrouReglagesMs. Another writer that takes the same lock
// can then never have its keys lost between our reading and our writing.
// Throws as WriteProfileString does, also when the lock stays taken.
// A file that does not exist yet starts with firstLines (comments that say
// what the file is).
void WriteProfileStrings(const QString& path, const QString& section,
                         const QList<QPair<QString, QString>>& values,
                         const QByteArray& firstLines = QByteArray());
inline constexpr int kAttenteVerrouReglagesMs = 5000;

} // namespace platform
