#pragma once

// The teacher's settings of this program: the section [TAVODPR] of the
// family's rodazuve.ini (the same file as the scores folder's keys). Every
// setting has a default that holds with no file, no section or no key, and
// an unreadable value falls back to that default in the caller's parsing.
// The settings are read when needed and never written back: an
// administrator may keep the file read-only.

#include <QString>

namespace platform {

inline constexpr const char* kSectionReglages = "TAVODPR";

// The trimmed value of key in [TAVODPR]; defaultValue when it is missing or
// empty.
QString Reglage(const QString& key, const QString& defaultValue);

// A yes/no setting written "1" or "0" (also "oui"/"non", "true"/"false",
// whatever the letter case); anything else gives defaultValue.
bool ReglageOuiNon(const QString& key, bool defaultValue);

} // namespace platform
