#pragma once

// Why an answer was wrong, in words a pupil of nine reads: the value of one
// graduation and where the right answer lies from a labelled graduation,
// then, when the answer shows a known kind of mistake, one sentence that
// names it. Pure functions of the question and the answer, so that the
// main window, the review and the journal say the same.

#include <QChar>
#include <QString>

#include <functional>
#include <optional>

class TSerieExercice;

// The kinds of mistake the explanation and the journal know.
enum class GenreErreur {
    Aucune,              // a right answer
    Virgule,             // the decimal mark misplaced or dropped: 22 or 0,22 for 2,2
    UneGraduation,       // off by exactly one graduation
    GraduationCompteeUn, // each graduation counted as 1, or as the previous case's unit
    Signe,               // the sign lost: 3 for -3
    NonNombre,           // a text that is not a number
    Autre,
};

// What the explanation needs of the question.
struct QuestionExpliquee {
    bool ModeLire = false;
    long double Demande = 0; // the right value
    long double Pas = 1;     // the value of one graduation
    long double Valeur1 = 0; // the values written under the labelled graduations
    long double Valeur2 = 1;
    // The unit a pupil may still count with from the case before this one
    // (10 for a line in halves, 0,01 for one in thousandths); 0 for none.
    long double UniteCasPrecedent = 0;
    // How a number is written for the pupil; empty: the general number
    // format with the system's decimal mark. A line in fractions writes
    // its own.
    std::function<QString(long double)> EcrireNombre;
};

// The question the exercise shows now (its current question's value).
QuestionExpliquee QuestionDeLExercice(const TSerieExercice& exercice);
// The unit of the case before a precision digit's ("2" -> 1, "3" -> 10,
// "4" -> 0,5, "5" -> 0,01), 0 when there is none.
long double UniteDuCasPrecedent(QChar chiffre);

// The kind of a wrong answer (nullopt: the text was not a number). Read
// mode's typed numbers are taken as exact; a click in place mode counts
// within a quarter of a graduation.
GenreErreur GenreDeLErreur(const QuestionExpliquee& q, std::optional<long double> reponse);
// The kind's word in the journal ("virgule", ...); empty for Aucune.
QString MotDuJournal(GenreErreur genre);

// "Une graduation vaut 0,1. A est à 3 graduations à droite de 1,5 : son
// abscisse est 1,8." (read mode) or "Une graduation vaut 0,1. 1,8 est à 3
// graduations à droite de 1,5." (place mode).
QString PhraseDeLaBonneReponse(const QuestionExpliquee& q);
// The sentence that names the kind of mistake; empty when there is none to
// name (Aucune, Autre, NonNombre).
QString PhraseDuGenre(const QuestionExpliquee& q, GenreErreur genre, long double reponse);
// Both, separated by `entre`: what the window shows after a mistake, and
// what a screen reader says.
QString ExplicationDeLErreur(const QuestionExpliquee& q, std::optional<long double> reponse,
                             const QString& entre = QStringLiteral(" "));

// A number as the explanation writes it (q.EcrireNombre, or the general
// number format).
QString NombreExplique(const QuestionExpliquee& q, long double valeur);
