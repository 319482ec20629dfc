#pragma once

// The rows shown, handed out: a CSV for French spreadsheets and a printable
// PDF with the summary and the chart.

#include "resultats/impression.h"
#include "resultats/modele.h"
#include "resultats/resume.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>

#include <vector>

namespace resultats {

// UTF-8 with a byte-order mark, ";" between fields, CRLF after every line,
// the header line first; numbers in the locale's form; a field holding ";",
// a quote or a line break is quoted, its quotes doubled. A field that a
// spreadsheet would take for a formula (it starts with "=", "+", "-" or
// "@") gets a leading "'" so that it stays text.
QByteArray TexteCsv(const TModeleResultats& modele, const std::vector<int>& rangees,
                    const QLocale& locale);

// One field of such a CSV, quoted and kept from formulas as above.
QByteArray ChampCsv(QString texte);

// The filters in force, as the PDF's header states them ("aucun" for none).
QString DescriptionFiltres(const TFiltres& filtres);

struct TEnTete {
    QString Dossier;
    QDateTime Date;
    QString Filtres;
};

// An export never replaces a pupil's score file, whatever name the teacher
// picks: the French reason when the path names one (by its extension, in
// any letter case), empty when the export may be written there.
QString RefusExport(const QString& chemin);

// The whole document (header, summary, a chart per exercise and the
// table), as blocks to print.
std::vector<TBloc> BlocsResultats(const TModeleResultats& modele, const std::vector<int>& rangees,
                                  const TEnTete& enTete, const QLocale& locale);

// The formats of the exports, each named by its file's extension; the
// class sheet is a PDF too, asked for as such.
enum class TFormat { Csv, Ods, Xlsx, Pdf, Feuille };
// The format of "x.csv", "x.ods", "x.xlsx", "x.pdf" (in any letter case);
// false for any other name.
bool FormatSelonExtension(const QString& chemin, TFormat& format);
QString ExtensionDe(TFormat format);

// The rows in that format, written whole or not at all; false when the
// file could not be written.
bool EcrireExport(const QString& chemin, TFormat format, const TModeleResultats& modele,
                  const std::vector<int>& rangees, const TEnTete& enTete, const QLocale& locale);

// That document as an A4 PDF. Gives the number of pages written, or 0 when
// the file could not be written.
int EcrirePdf(const QString& chemin, const TModeleResultats& modele,
              const std::vector<int>& rangees, const TEnTete& enTete, const QLocale& locale);

} // namespace resultats
