#pragma once

// « Élèves en difficulté »: the pupils a teacher should look at, each with
// the reason in words. The rules are plain functions of a pupil's figures
// (score lines, journal sums), of the figures of the pupil's class and of
// the teacher's thresholds, so that a table of situations tests them.

#include "resultats/modele.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace resultats {

// The teacher's thresholds, from [TAVODPR] of rodazuve.ini (read, never
// written), each with a default that needs no file.
struct TSeuils {
    int Score = 50;          // DifficulteScore: a last score under this ...
    int Essais = 2;          // DifficulteEssais: ... after this many attempts or more
    int Jours = 14;          // DifficulteJours: no answer for this many days or more
    double RapportPae = 1.5; // DifficultePAE: the pupil's mean PAE at least this many
                             // times the class's, in the same case and mode ...
    int ReponsesPae = 10;    // DifficulteReponses: ... over this many answers or more
};

// The thresholds as the settings file gives them; a value missing or not a
// number (or out of its range) keeps its default.
TSeuils SeuilsReglages();

// The thresholds in words, as the view shows them.
QString TexteSeuils(const TSeuils& seuils);

enum class Motif { ScoreBas, JamaisFait, SansReponse, ErreurForte };

struct TDifficulte {
    int Eleve = -1; // index in the folder's pupils
    Motif Quoi = Motif::ScoreBas;
    QString Programme; // the exercise (empty for SansReponse)
    QString Theme;
    QString Raison; // in words
};

// The figures of a class that a pupil is compared with.
struct TFiguresClasse {
    // The exercises done by at least one pupil of the class (programme, theme).
    std::vector<std::pair<QString, QString>> Exercices;
    // The class's sums per mode and case, over all its pupils' answers.
    struct Cas {
        QString Programme;
        bool Lire = false;
        int Cas = 0;
        TCumul Cumul;
    };
    std::vector<Cas> ParCas;
};

// Whether an exercise passes the programme and theme filters.
bool ExerciceRetenu(const QString& programme, const QString& theme, const TFiltres& filtres);

// The figures of the class of the given pupils (all of them, whatever the
// search), for the exercises the filters keep.
TFiguresClasse FiguresClasse(const TDossierLu& dossier, const std::vector<int>& eleves,
                             const TFiltres& filtres);

// One pupil's reasons, in the order score, never done, no answer, error.
std::vector<TDifficulte> MotifsEleve(const TEleveLu& eleve, int indexEleve,
                                     const TFiguresClasse& classe, const TFiltres& filtres,
                                     const TSeuils& seuils, const QDateTime& maintenant);

// The reasons of every pupil among the model's rows that the class and
// search filters keep, in the model's order; the exercises are those that
// the programme and theme filters keep.
std::vector<TDifficulte> Difficultes(const TModeleResultats& modele, const TFiltres& filtres,
                                     const TSeuils& seuils, const QDateTime& maintenant);

// The CSV of the list (as TexteCsv writes its table): code, names, class,
// exercise, reason.
QByteArray CsvDifficultes(const TModeleResultats& modele,
                          const std::vector<TDifficulte>& difficultes);

} // namespace resultats
