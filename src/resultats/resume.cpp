#include "resultats/resume.h"

#include "resultats/nomsexercices.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLegend>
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
        if (exercice < 0 || modele.EstDoublon(row))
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
    const QString nom = resultats::NomExercice(resume.Theme, resume.Programme);
    if (nom != resume.Theme)
        return nom;
    return QStringLiteral("%1 (%2)").arg(resume.Theme, resume.Programme);
}

QString CleExercice(const TResumeTheme& resume) {
    return resume.Programme + QChar(0) + resume.Theme;
}

TGraduation GraduationEleves(int plusHaut) {
    plusHaut = std::max(plusHaut, 1);
    long long puissance = 1;
    for (;;) {
        for (const int facteur : {1, 2, 5}) {
            const long long pas = facteur * puissance;
            if (pas * 10 >= plusHaut)
                return {static_cast<int>(pas), static_cast<int>((plusHaut + pas - 1) / pas * pas)};
        }
        puissance *= 10;
    }
}

namespace {

// The exercise's name is in the box beside the chart (and over it on
// paper): a title that long would be cut in a narrow window.
QString TitreGraphique(const TResumeTheme* resume) {
    return resume ? QStringLiteral("Élèves par dernier score")
                  : QStringLiteral("Aucun exercice montré");
}

// The axis keeps a tick per step over its range at every moment: given a
// range a thousand times its old step, it would make a thousand ticks before
// the new step came. The step is changed first when it grows, last when it
// shrinks, so that no moment holds more ticks than before or after.
void Graduer(QValueAxis* axeY, const TResumeTheme* resume) {
    int plusHaut = 1;
    if (resume)
        for (int n : resume->Repartition)
            plusHaut = std::max(plusHaut, n);
    const TGraduation g = GraduationEleves(plusHaut);
    if (g.Pas >= axeY->tickInterval()) {
        axeY->setTickInterval(g.Pas);
        axeY->setRange(0, g.Haut);
    } else {
        axeY->setRange(0, g.Haut);
        axeY->setTickInterval(g.Pas);
    }
}

} // namespace

QChart* CreerGraphique(const TResumeTheme* resume) {
    auto* chart = new QChart;
    chart->setTitle(TitreGraphique(resume));
    auto* series = new QBarSeries;
    auto* set = new QBarSet(QStringLiteral("Élèves"));
    for (int t = 0; t < kNbTranches; ++t)
        *set << (resume ? resume->Repartition[static_cast<size_t>(t)] : 0);
    series->append(set);
    series->setBarWidth(0.8);
    chart->addSeries(series);
    auto* axeX = new QBarCategoryAxis;
    for (int t = 0; t < kNbTranches; ++t)
        axeX->append(TitreTranche(t));
    axeX->setTitleText(QStringLiteral("Dernier score, par dizaine"));
    // "100" must fit in a bar's width in the narrowest zone the window
    // gives the chart.
    QFont petite = axeX->labelsFont();
    petite.setPointSizeF(petite.pointSizeF() * 0.85);
    axeX->setLabelsFont(petite);
    chart->addAxis(axeX, Qt::AlignBottom);
    series->attachAxis(axeX);
    auto* axeY = new QValueAxis;
    axeY->setLabelFormat(QStringLiteral("%d"));
    axeY->setTickType(QValueAxis::TicksDynamic);
    axeY->setTickAnchor(0);
    axeY->setTickInterval(1);
    axeY->setRange(0, 1);
    Graduer(axeY, resume);
    axeY->setTitleText(QStringLiteral("Élèves"));
    chart->addAxis(axeY, Qt::AlignLeft);
    series->attachAxis(axeY);
    // One exercise at a time: its name is the title, the bars need no key.
    chart->legend()->setVisible(false);
    chart->setMargins(QMargins(4, 4, 4, 4));
    return chart;
}

void MettreAJourGraphique(QChart* chart, const TResumeTheme* resume) {
    const QList<QAbstractSeries*> series = chart->series();
    const QList<QAbstractAxis*> axes = chart->axes(Qt::Vertical);
    auto* barres = series.size() == 1 ? qobject_cast<QBarSeries*>(series.first()) : nullptr;
    auto* axeY = axes.size() == 1 ? qobject_cast<QValueAxis*>(axes.first()) : nullptr;
    if (!barres || !axeY || barres->count() != 1)
        return;
    const QString titre = TitreGraphique(resume);
    if (chart->title() != titre)
        chart->setTitle(titre);
    QBarSet* set = barres->barSets().first();
    for (int t = 0; t < kNbTranches; ++t) {
        const int n = resume ? resume->Repartition[static_cast<size_t>(t)] : 0;
        if (set->at(t) != n)
            set->replace(t, n);
    }
    Graduer(axeY, resume);
}

} // namespace resultats
