#pragma once

// The class per exercise and precision case, from the journals of the rows
// shown: per exercise the pupils, the mean and median last score, the mean
// estimation error (PAE) and the kind of mistake met most often; the mean
// PAE per case and mode; the class's progress week by week.

#include "resultats/resume.h"

#include <QDialog>

#include <vector>

class QChartView;
class QTableWidget;

namespace resultats {

struct TResumeCas {
    TResumeTheme Scores; // pupils, mean and median of the last scores
    TCumul Reponses;     // the answers of those pupils to this exercise
};

struct TPaeCas {
    bool Lire = false;
    int Cas = 0;
    TCumul Reponses;
};

struct TSemaineClasse {
    QDate Lundi;
    TCumul Reponses;
};

struct TClasseParCas {
    std::vector<TResumeCas> Exercices;    // in the summary's order
    std::vector<TPaeCas> ParCas;          // read mode first, then by case
    std::vector<TSemaineClasse> Semaines; // in the order of the weeks
};

// The figures of the rows shown: each pupil's answers to the exercises of
// their rows shown (all of them for a pupil's row without any line).
TClasseParCas ResumerParCas(const TModeleResultats& modele, const std::vector<int>& rangees);

// The bars of the mean PAE per case, one set per mode. The caller owns it.
QChart* CreerGraphiquePae(const TClasseParCas& classe);

// The window « Classe par cas de précision », following the main window's
// rows.
class TFenetreClasseCas : public QDialog {
    Q_OBJECT
public:
    explicit TFenetreClasseCas(QWidget* parent = nullptr);

    void Montrer(const TModeleResultats& modele, const std::vector<int>& rangees);

    const TClasseParCas& Classe() const { return classe_; }
    QTableWidget* TableExercices() const { return exercices_; }
    QTableWidget* TableSemaines() const { return semaines_; }

private:
    TClasseParCas classe_;
    QTableWidget* exercices_;
    QTableWidget* semaines_;
    QChartView* graphique_;
};

} // namespace resultats
