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
    int Eleves = 0;     // pupils with a line for it among the rows shown (each once)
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

// The name of an exercise in the summary and the chart: its name in words
// for the exercise's own themes ("Lire une abscisse — graduation 1
// (Lire1)"), the theme and its programme for another's ("Lire1 (AUTRE)").
QString NomExercice(const TResumeTheme& resume);
// What identifies an exercise across readings: programme and theme.
QString CleExercice(const TResumeTheme& resume);

// The steps of the pupil axis: whole numbers, 1, 2 or 5 times a power of
// ten, ten intervals at most over 0 to the highest count (at least 1).
struct TGraduation {
    int Pas = 1;
    int Haut = 1;
};
TGraduation GraduationEleves(int plusHaut);

// The bar chart of one exercise's pupils by last score (nullptr: no
// exercise, an empty chart). The caller owns it.
QChart* CreerGraphique(const TResumeTheme* resume);

// Gives the chart the figures of another exercise or of the same one with
// new figures: eleven bars and an axis, whatever the number of pupils.
void MettreAJourGraphique(QChart* chart, const TResumeTheme* resume);

} // namespace resultats
