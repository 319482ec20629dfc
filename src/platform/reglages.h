#pragma once

// The teacher's settings of this program: the section [TAVODPR] of the
// family's rodazuve.ini (the same file as the scores folder's keys), then
// the class's settings file of ours in the scores folder, which the
// results program writes. Every setting has a default that holds with no
// file, no section or no key, and an unreadable value falls back to that
// default in the caller's parsing. The program itself never writes them
// back: an administrator may keep the files read-only.
//
// Order of precedence for a key: the account's rodazuve.ini, else the
// class's file, else the default; but when the class's file says
// Imposer=1, its own keys come first, the account's filling only what the
// class leaves unset. A class file that cannot be read, or that is no text
// (NUL bytes, not UTF-8), counts as absent; so does one whose folder does
// not answer before its first read ends (see LectureReglagesClasseEnCours).

#include <QString>

namespace platform {

inline constexpr const char* kSectionReglages = "TAVODPR";
inline constexpr const char* kCleImposer = "Imposer";

// The trimmed value of key in [TAVODPR]; defaultValue when it is missing or
// empty in both files.
QString Reglage(const QString& key, const QString& defaultValue);

// A yes/no setting written "1" or "0" (also "oui"/"non", "true"/"false",
// whatever the letter case); anything else gives defaultValue.
bool ReglageOuiNon(const QString& key, bool defaultValue);
// The same reading of a yes/no value; -1 when it is neither.
int LireOuiNon(const QString& value);

// The class's settings file, which the platform cannot find by itself: the
// pupil layer names it once the scores folder is known (and again when the
// folder changes); empty for none, the state at start.
void SetFichierReglagesClasse(const QString& path);
QString FichierReglagesClasse();

// The class file is read on a thread of its own, which each setting waits
// for a quarter of a second at most: on a share whose server stopped
// answering, the settings then take what the file said the last time it
// could be read, and the read given up goes on. True while one runs: the
// program's end must not tear down anything under it.
bool LectureReglagesClasseEnCours();

} // namespace platform
