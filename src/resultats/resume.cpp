#include "resultats/resume.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QCollator>
#include <QMap>
#include <QStackedBarSeries>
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
    QMap<std::pair<QString, QString>, std::vector<int>> scores; // (programme, theme)
    for (int row : rangees)
        if (const TScoreLu* s = modele.ScoreDe(row))
            scores[{s->Programme, s->Theme}].push_back(s->Score);
    std::vector<TResumeTheme> resumes;
    for (auto it = scores.begin(); it != scores.end(); ++it) {
        TResumeTheme r;
        r.Programme = it.key().first;
        r.Theme = it.key().second;
        std::vector<int>& v = it.value();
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
    QCollator collator(QLocale(QLocale::French, QLocale::France));
    collator.setNumericMode(true);
    std::stable_sort(resumes.begin(), resumes.end(),
                     [&](const TResumeTheme& a, const TResumeTheme& b) {
                         if (const int c = collator.compare(a.Programme, b.Programme))
                             return c < 0;
                         return collator.compare(a.Theme, b.Theme) < 0;
                     });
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
    int plusHaut = 1;
    for (int t = 0; t < kNbTranches; ++t) {
        int total = 0;
        for (const TResumeTheme& r : resumes)
            total += r.Repartition[static_cast<size_t>(t)];
        plusHaut = std::max(plusHaut, total);
    }
    auto* axeY = new QValueAxis;
    // Whole numbers of pupils only: a tick every step, ten at most.
    const int pas = (plusHaut + 9) / 10;
    axeY->setRange(0, (plusHaut + pas - 1) / pas * pas);
    axeY->setLabelFormat(QStringLiteral("%d"));
    axeY->setTickType(QValueAxis::TicksDynamic);
    axeY->setTickAnchor(0);
    axeY->setTickInterval(pas);
    axeY->setTitleText(QStringLiteral("Élèves"));
    chart->addAxis(axeY, Qt::AlignLeft);
    series->attachAxis(axeY);
    chart->legend()->setVisible(!resumes.empty());
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

} // namespace resultats
