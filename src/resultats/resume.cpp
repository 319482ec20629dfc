#include "resultats/resume.h"

#include "resultats/nomsexercices.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLegend>
#include <QValueAxis>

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
    // Scores are counted, not kept: the scores 0 to 100 that the exercise
    // writes in a table of counts, any other (a damaged or foreign line)
    // aside, so that the median needs no sort of all the lines shown.
    struct Compte {
        int premiere = -1;
        std::array<int, 101> parScore{};
        std::vector<int> autres;
    };
    std::vector<Compte> comptes(static_cast<size_t>(modele.NbExercices()));
    for (int row : rangees) {
        const int exercice = modele.ExerciceDenseDe(row);
        if (exercice < 0 || modele.EstDoublon(row))
            continue;
        Compte& c = comptes[static_cast<size_t>(exercice)];
        if (c.premiere < 0)
            c.premiere = row;
        const int score = modele.ScoreDeRangee(row);
        if (score >= 0 && score <= 100)
            ++c.parScore[static_cast<size_t>(score)];
        else
            c.autres.push_back(score);
    }
    std::vector<TResumeTheme> resumes;
    for (Compte& c : comptes) {
        if (c.premiere < 0)
            continue;
        TResumeTheme r;
        const TScoreLu* s = modele.ScoreDe(c.premiere);
        r.Programme = s->Programme;
        r.Theme = s->Theme;
        // All the scores in order: those below 0, the table, those above 100.
        std::sort(c.autres.begin(), c.autres.end());
        const auto dessous = std::lower_bound(c.autres.begin(), c.autres.end(), 0);
        const int nbDessous = static_cast<int>(dessous - c.autres.begin());
        int n = static_cast<int>(c.autres.size());
        double somme = 0;
        for (int score : c.autres) {
            somme += score;
            r.AuDessus += score >= kScoreBravo ? 1 : 0;
            ++r.Repartition[static_cast<size_t>(TrancheDe(score))];
        }
        for (int score = 0; score <= 100; ++score) {
            const int k = c.parScore[static_cast<size_t>(score)];
            n += k;
            somme += double(score) * k;
            r.AuDessus += score >= kScoreBravo ? k : 0;
            r.Repartition[static_cast<size_t>(TrancheDe(score))] += k;
        }
        const auto rang = [&](int i) {
            if (i < nbDessous)
                return c.autres[static_cast<size_t>(i)];
            i -= nbDessous;
            for (int score = 0; score <= 100; ++score) {
                if (i < c.parScore[static_cast<size_t>(score)])
                    return score;
                i -= c.parScore[static_cast<size_t>(score)];
            }
            return c.autres[static_cast<size_t>(nbDessous + i)];
        };
        r.Eleves = n;
        r.Moyenne = somme / n;
        r.Mediane = n % 2 ? rang(n / 2) : (rang(n / 2 - 1) + rang(n / 2)) / 2.0;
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
    return NomExerciceEtProgramme(resume.Theme, resume.Programme);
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
    // One exercise at a time: its name is the title, the bars need no key.
    // Hidden before the series comes, the key lays out no marker for it.
    chart->legend()->setVisible(false);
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
