#pragma once

// The figures of each exercise for the rows shown, and their chart.

#include "resultats/modele.h"

#include <QLocale>

#include <array>
#include <vector>

class QChart;

namespace resultats {

// Bars of the distribution: 0-9, 10-19, ..., 90-99, then 100 alone, each
// named after its lowest score ("0", "10", ..., "100").
inline constexpr int kNbTranches = 11;
QString TitreTranche(int tranche);
int TrancheDe(int score);

struct TResumeTheme {
    QString Theme;
    QString Programme;
    int Eleves = 0;     // pupils with a line for it among the rows shown
    double Moyenne = 0; // of their last scores
    double Mediane = 0;
    int AuDessus = 0; // last score of kScoreBravo or more
    std::array<int, kNbTranches> Repartition{};
};

// One summary per (programme, theme) present among the rows, in the order of
// programme then theme.
std::vector<TResumeTheme> Resumer(const TModeleResultats& modele, const std::vector<int>& rangees);

// "12,5": one decimal at most, with the locale's decimal mark.
QString TexteNombre(double valeur, const QLocale& locale);

// The name of an exercise in the summary and the chart: "Lire1 (TAVODPR)".
QString NomExercice(const TResumeTheme& resume);

// The stacked bar chart of the distribution of last scores, one colour per
// exercise. The caller owns it.
QChart* CreerGraphique(const std::vector<TResumeTheme>& resumes);

// Gives a chart made by CreerGraphique the figures of these summaries, when
// they name the same exercises in the same order (the legend, whose layout
// is most of a chart's cost, then stays as it is). False, and the chart
// untouched, when they do not.
bool MettreAJourGraphique(QChart* chart, const std::vector<TResumeTheme>& resumes);

} // namespace resultats
