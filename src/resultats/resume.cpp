#include "resultats/resume.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QCollator>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <map>

#include <algorithm>
#include <cmath>

namespace resultats {

QString TitreTranche(int tranche) {
    return QString::number(std::clamp(tranche, 0, kNbTranches - 1) * 10);
}

int TrancheDe(int score) {
    return std::clamp(score, 0, 100) / 10;
}

std::vector<TResumeTheme> Resumer(const TModeleResultats& modele, const std::vector<int>& rangees) {
    // Exercise ids grow with programme then theme: an ordered map of them
    // gives the summaries in that order.
    std::map<int, std::vector<int>> scores;
    std::map<int, int> premiere;
    for (int row : rangees) {
        const int exercice = modele.ExerciceDe(row);
        if (exercice < 0)
            continue;
        auto [it, nouveau] = scores.try_emplace(exercice);
        if (nouveau)
            premiere[exercice] = row;
        it->second.push_back(modele.ScoreDe(row)->Score);
    }
    std::vector<TResumeTheme> resumes;
    for (auto& [exercice, v] : scores) {
        TResumeTheme r;
        const TScoreLu* s = modele.ScoreDe(premiere[exercice]);
        r.Programme = s->Programme;
        r.Theme = s->Theme;
        std::sort(v.begin(), v.end());
        r.Eleves = static_cast<int>(v.size());
        double somme = 0;
        for (int score : v) {
            somme += score;
            if (score >= kScoreBravo)
                ++r.AuDessus;
            ++r.Repartition[static_cast<size_t>(TrancheDe(score))];
        }
        r.Moyenne = somme / r.Eleves;
        const size_t n = v.size();
        r.Mediane = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
        resumes.push_back(r);
    }
    return resumes;
}

QString TexteNombre(double valeur, const QLocale& locale) {
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    const double arrondi = std::round(valeur * 10) / 10;
    return l.toString(arrondi, 'f', arrondi == std::floor(arrondi) ? 0 : 1);
}

QString NomExercice(const TResumeTheme& resume) {
    return QStringLiteral("%1 (%2)").arg(resume.Theme, resume.Programme);
}

namespace {

// Whole numbers of pupils only: a tick every step, ten at most.
void Graduer(QValueAxis* axeY, const std::vector<TResumeTheme>& resumes) {
    int plusHaut = 1;
    for (int t = 0; t < kNbTranches; ++t) {
        int total = 0;
        for (const TResumeTheme& r : resumes)
            total += r.Repartition[static_cast<size_t>(t)];
        plusHaut = std::max(plusHaut, total);
    }
    const int pas = (plusHaut + 9) / 10;
    axeY->setRange(0, (plusHaut + pas - 1) / pas * pas);
    axeY->setTickInterval(pas);
}

} // namespace

QChart* CreerGraphique(const std::vector<TResumeTheme>& resumes) {
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Répartition des derniers scores"));
    auto* series = new QStackedBarSeries;
    for (const TResumeTheme& r : resumes) {
        auto* set = new QBarSet(NomExercice(r));
        for (int n : r.Repartition)
            *set << n;
        series->append(set);
    }
    chart->addSeries(series);
    auto* axeX = new QBarCategoryAxis;
    for (int t = 0; t < kNbTranches; ++t)
        axeX->append(TitreTranche(t));
    axeX->setTitleText(QStringLiteral("Dernier score, par dizaine"));
    chart->addAxis(axeX, Qt::AlignBottom);
    series->attachAxis(axeX);
    auto* axeY = new QValueAxis;
    Graduer(axeY, resumes);
    axeY->setLabelFormat(QStringLiteral("%d"));
    axeY->setTickType(QValueAxis::TicksDynamic);
    axeY->setTickAnchor(0);
    axeY->setTitleText(QStringLiteral("Élèves"));
    chart->addAxis(axeY, Qt::AlignLeft);
    series->attachAxis(axeY);
    chart->legend()->setVisible(!resumes.empty());
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

bool MettreAJourGraphique(QChart* chart, const std::vector<TResumeTheme>& resumes) {
    const QList<QAbstractSeries*> series = chart->series();
    const QList<QAbstractAxis*> axes = chart->axes(Qt::Vertical);
    if (series.size() != 1 || axes.size() != 1)
        return false;
    auto* barres = qobject_cast<QStackedBarSeries*>(series.first());
    auto* axeY = qobject_cast<QValueAxis*>(axes.first());
    if (!barres || !axeY || barres->count() != static_cast<int>(resumes.size()) || resumes.empty())
        return false;
    const QList<QBarSet*> sets = barres->barSets();
    for (size_t i = 0; i < resumes.size(); ++i)
        if (sets[static_cast<qsizetype>(i)]->label() != NomExercice(resumes[i]))
            return false;
    for (size_t i = 0; i < resumes.size(); ++i) {
        QBarSet* set = sets[static_cast<qsizetype>(i)];
        for (int t = 0; t < kNbTranches; ++t) {
            const int n = resumes[i].Repartition[static_cast<size_t>(t)];
            if (set->at(t) != n)
                set->replace(t, n);
        }
    }
    Graduer(axeY, resumes);
    return true;
}

} // namespace resultats
