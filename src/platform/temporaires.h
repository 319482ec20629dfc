#pragma once

// Temporary files of ours beside a file that must be put in place whole:
// each is made under a fresh name (never reused, so it always starts
// empty), and those that a killed program left behind are removed later.
//
// The names are "." + the final file's name + "." + digits and dots +
// ".tmp" (".rodazuve.ini.1234.5.tmp", ".PIERRE.sco.1234.6.tmp"): hidden,
// and never taken for a settings or a score file by any program of the
// family.

#include <QByteArray>
#include <QString>

namespace platform {

// A temporary file in folder for the file named finalName there, created
// empty (O_EXCL under a name no other program uses), opened for writing,
// through the file-call seam. Gives its descriptor and sets path, or -1
// with errno.
int CreateTemporaryFor(const QString& folder, const QString& finalName, QByteArray& path);

// How old a temporary file must be before it counts as left behind: a
// rewrite takes milliseconds, even on a slow share.
inline constexpr int kAgeTemporaireAbandonne = 5 * 60; // seconds

// Removes the temporary files of ours in folder, older than
// kAgeTemporaireAbandonne, made for a file whose name ends with
// finalNameEnd (letter case ignored): "rodazuve.ini" for the settings, ".sco"
// for the score files. Only regular files of exactly our pattern go.
void RemoveAbandonedTemporaries(const QString& folder, const QString& finalNameEnd);

// Whether name is one of our temporary files for a file whose name ends
// with finalNameEnd.
bool IsOurTemporary(const QByteArray& name, const QByteArray& finalNameEnd);

} // namespace platform
