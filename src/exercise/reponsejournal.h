#pragma once

// One judged answer of the exercise, as the journal keeps it and as the
// review and the explanation use it.

#include "exercise/explication.h"
#include "scores/journal.h"

#include <QDateTime>
#include <QString>

#include <optional>

class TSerieExercice;

// How the pupil gave the answer, and what: the typed text or the value under
// the clicked column, as shown, and its value (none for a text that is not
// a number).
struct ReponseDonnee {
    QString Texte;
    std::optional<long double> Valeur;
    bool Juste = false;
    qint64 DureeMs = 0;
    QString Saisie; // scores::journal::kSouris, kClavier, kTactile, kPave
};

// The value of the first and of the last column of the visible line, in the
// line's own values, apart: what the percent absolute error is taken over.
long double EtendueVisible(const TSerieExercice& exercice, double xmin, double xmax);

// The value of an answer's text for the current question: a fraction or a
// decimal on the fractions line, a decimal with either mark elsewhere;
// nullopt for a text that is not a number.
std::optional<long double> ValeurDeLaReponse(const TSerieExercice& exercice, const QString& texte);

// A wrong answer's distance from the right one in graduation steps, as the
// review shows it: "+1", "-3", "+0,5" (one decimal at most, the system's
// mark); empty without a value.
QString EcartEnGraduations(const TSerieExercice& exercice, std::optional<long double> valeur);

// The journal line of the current question's answer: the error in
// graduation steps and the percent absolute error over `etendue`, the kind
// of mistake of a wrong answer.
scores::LigneJournal LigneDeJournal(const TSerieExercice& exercice, const ReponseDonnee& reponse,
                                    long double etendue, const QString& programme,
                                    const QDateTime& quand);
