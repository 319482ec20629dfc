#pragma once

// One pupil's history, from their answer journal: each series with its
// date, exercise, score and mean error; the kinds of mistakes counted; the
// wrong answers given most often with the right ones. Built while the
// journal streams by, within bounds whatever its length.

#include "resultats/impression.h"
#include "resultats/journaux.h"
#include "resultats/lecture.h"

#include <QLocale>
#include <QSizeF>

#include <vector>

class QChart;
class QPagedPaintDevice;

namespace resultats {

struct TSerieHistorique {
    QDateTime Debut; // the first answer's date
    QString Programme;
    QString Theme;
    int Questions = 0;
    int Justes = 0;
    int AvecPae = 0;
    double SommePae = 0;

    // As the exercise counts it: 10 points for each right answer.
    int Score() const { return Justes * 10; }
    double PaeMoyenne() const { return AvecPae > 0 ? SommePae / AvecPae : -1; }
};

struct TErreurFrequente {
    QString Theme;
    QString Demande; // the right value, as the journal writes it
    QString Reponse; // what the pupil gave
    int Fois = 0;
};

// The most series a history keeps (the latest ones) and the most distinct
// wrong answers it counts: a journal that is far longer than any school
// year stays within bounds.
inline constexpr int kSeriesGardees = 5000;
inline constexpr int kErreursComptees = 20000;

class THistorique {
public:
    // Takes the answers in the journal's order: a series ends when the
    // exercise changes or the question number does not grow.
    void Ajouter(const TReponse& r);

    const std::vector<TSerieHistorique>& Series() const { return series_; }
    qint64 SeriesOubliees() const { return oubliees_; } // older series not kept
    const TCumul& Total() const { return total_; }
    // The wrong answers given most often, at most n, the most frequent
    // first (then in the order first met).
    std::vector<TErreurFrequente> Frequentes(int n = 5) const;

private:
    std::vector<TSerieHistorique> series_;
    qint64 oubliees_ = 0;
    int derniereQuestion_ = 0;
    TCumul total_;
    std::vector<TErreurFrequente> erreurs_;
    QHash<QString, int> indexErreurs_;
};

struct THistoriqueEleve {
    TEleveLu Eleve;
    THistorique Historique;
    TBilanJournal Bilan; // what the reading met
};

struct TFiltres;

// Reads the pupil's journal in the folder: the answers of the exercises
// that the filters keep (all without them).
THistoriqueEleve LireHistorique(const QString& dossier, const TEleveLu& eleve,
                                const TFiltres* filtres = nullptr);

// A value of the journal ("2.5", "-3", "7/4") as the teacher reads it, with
// the locale's decimal mark.
QString TexteValeur(const QString& valeur, const QLocale& locale);

// The series and the answers, for a spreadsheet: the series first, then
// one row per answer, each part under its own header.
QByteArray CsvHistorique(const QString& dossier, const THistoriqueEleve& h, const QLocale& locale,
                         const TFiltres* filtres = nullptr);

// The chart of score (left axis) and mean error (right axis) over time,
// one line of each per exercise. The caller owns it.
QChart* CreerGraphiqueHistorique(const THistorique& h);

// The chart's size on the sheet, at the page's width.
inline constexpr QSizeF kTailleGraphiqueFeuille(760, 330);

// The sheet as HTML, for the window (its chart is a widget of its own
// beside it).
QString HtmlHistorique(const THistoriqueEleve& h, const QLocale& locale);

// The sheet for paper, through the page setter every document goes
// through: the names, the totals, the chart at the page's width, the kinds
// of mistakes, the frequent wrong answers and the latest seriesMax series
// (all when negative).
std::vector<TBloc> BlocsHistorique(const THistoriqueEleve& h, const QLocale& locale,
                                   int seriesMax = -1);

// The sheet on one page of a printer or a PDF, with as many of the latest
// series as the page holds. 1, or 0 when the device could not be painted on.
int ImprimerHistorique(QPagedPaintDevice* page, const THistoriqueEleve& h, const QLocale& locale);

// The sheet on one A4 page with the margins of every document. The number
// of pages written (1), or 0 when the file could not be written; mise gets
// where things went.
int EcrirePdfHistorique(const QString& chemin, const THistoriqueEleve& h, const QLocale& locale,
                        TMiseEnPage* mise = nullptr);

} // namespace resultats
