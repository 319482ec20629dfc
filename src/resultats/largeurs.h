#pragma once

// The width of a table's column is that of its widest text: a school's
// folder has tens of thousands of names, each measured (shaped) once.

#include <QFont>
#include <QStringList>

#include <vector>

namespace resultats {

// For each list of texts, the greatest advance of its texts in the font, in
// pixels (0 for none), as QFontMetrics::horizontalAdvance gives each. Many
// texts are measured on a few threads, each with its own metrics.
std::vector<int> LargeursMax(const QFont& police, const std::vector<QStringList>& colonnes);

} // namespace resultats
