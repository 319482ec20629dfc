#pragma once

// The width of a table's column is that of its widest text: a school's
// folder has tens of thousands of names, each measured (shaped) once.

#include <QFont>
#include <QStringList>

namespace resultats {

// The greatest advance of the texts in the font, in pixels (0 for none),
// as QFontMetrics::horizontalAdvance gives each. Many texts are measured
// on a few threads, each with its own metrics.
int LargeurMax(const QFont& police, const QStringList& textes);

} // namespace resultats
