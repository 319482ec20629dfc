#pragma once

// The width of a table's column is that of its widest text: a school's
// folder has tens of thousands of names, each measured (shaped) once.

#include <QFont>
#include <QStringList>

class QTableView;

#include <vector>

namespace resultats {

// For each list of texts, the greatest advance of its texts in the font, in
// pixels (0 for none), as QFontMetrics::horizontalAdvance gives each. Many
// texts are measured on a few threads, each with its own metrics.
std::vector<int> LargeursMax(const QFont& police, const std::vector<QStringList>& colonnes);
// Below this many texts LargeursMax measures on the calling thread alone.
inline constexpr qsizetype kTextesParFil = 256;

// Gives the table's columns the widths resizeColumnsToContents() gives
// them when each cell holds one line of text in the table's font, drawn by
// the style, and `colonnes` holds the distinct texts of each column (a
// column without any gets its header's width). The view would lay every
// cell out through the style: a summary repeats its programmes and counts
// in every row, and laying a text out costs far more than measuring it.
void AjusterAuxTextes(QTableView* table, const std::vector<QStringList>& colonnes);

} // namespace resultats
