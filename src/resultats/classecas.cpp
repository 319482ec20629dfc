/*
 * Sums the journals' answers of the rows shown by exercise, by precision case and by week, and
 * shows them in a window of two tables and a bar chart. ResumerParCas does the sums and
 * CreerGraphiquePae draws the cases; Montrer calls both and fills the tables. The window keeps the
 * last result in classe_, which starts empty, and nothing here refreshes it between two calls of
 * Montrer.
 */
#include "resultats/classecas.h"

#include "resultats/journaux.h"
#include "resultats/reponses.h"
#include "resultats/tailleecran.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <map>

namespace resultats {

TClasseParCas ResumerParCas(const TModeleResultats& modele, const std::vector<int>& rangees) {
    TClasseParCas classe;
    const std::vector<TResumeTheme> resumes = Resumer(modele, rangees);
    // Holds positions and not pointers, since Exercices may move its elements as it grows. The
    // size taken before each push_back is the index of the entry about to be added.
    std::map<std::pair<QString, QString>, size_t> place; // (programme, theme)
    for (const TResumeTheme& r : resumes) {
        place.emplace(std::make_pair(r.Programme, r.Theme), classe.Exercices.size());
        classe.Exercices.push_back(TResumeCas{r, {}});
    }
    // The mode is negated in the key because false sorts before true: the map then runs through
    // read mode first, and the loop that fills ParCas turns it back.
    std::map<std::pair<bool, int>, TCumul> parCas; // (not read mode, case)
    std::map<QDate, TCumul> semaines;
    PourChaqueEleveMontre(modele, rangees, [&](int e, const TExerciceMontre& montre) {
        const TBilanJournal& j = modele.Dossier().Eleves[e].Journal;
        for (const TCumulCas& c : j.ParCas) {
            if (!montre(c.Programme, c.Theme))
                continue;
            parCas[{!c.Lire, c.Cas}].Ajouter(c.Cumul);
            // An exercise without a summary has no place: its answers still count in the cases
            // above, but in no exercise.
            const auto it = place.find({c.Programme, c.Theme});
            if (it != place.end())
                classe.Exercices[it->second].Reponses.Ajouter(c.Cumul);
        }
        // The weeks have totals of their own in the journal, so they are summed apart from the
        // cases. The map's key, a date, puts them in order.
        for (const TCumulSemaine& s : j.ParSemaine)
            if (montre(s.Programme, s.Theme))
                semaines[s.Lundi].Ajouter(s.Cumul);
    });
    for (const auto& [cle, cumul] : parCas)
        classe.ParCas.push_back(TPaeCas{!cle.first, cle.second, cumul});
    for (const auto& [lundi, cumul] : semaines)
        classe.Semaines.push_back(TSemaineClasse{lundi, cumul});
    return classe;
}

QChart* CreerGraphiquePae(const TClasseParCas& classe) {
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Erreur moyenne (PAE) par cas de précision"));
    chart->setAnimationOptions(QChart::NoAnimation);
    // The categories run from 1 to the highest case met: with cases 1 and 4 alone there are four,
    // and cases 2 and 3 get bars of no height.
    int casMax = 0;
    for (const TPaeCas& c : classe.ParCas)
        casMax = std::max(casMax, c.Cas);
    QStringList categories;
    for (int cas = 1; cas <= casMax; ++cas)
        categories << QStringLiteral("cas %1").arg(cas);
    auto* barres = new QBarSeries;
    double haut = 1;
    for (const bool lire : {true, false}) {
        auto* set = new QBarSet(lire ? QStringLiteral("Lire") : QStringLiteral("Placer"));
        for (int cas = 1; cas <= casMax; ++cas) {
            const auto it =
                std::find_if(classe.ParCas.begin(), classe.ParCas.end(),
                             [&](const TPaeCas& c) { return c.Lire == lire && c.Cas == cas; });
            // A bar finds its category by its position in the set, so a case without answers must
            // still add a value. A negative mean, which Montrer leaves blank, becomes 0 here.
            const double pae =
                it == classe.ParCas.end() ? 0 : std::max(0.0, it->Reponses.PaeMoyenne());
            haut = std::max(haut, pae);
            *set << pae;
        }
        barres->append(set);
    }
    chart->addSeries(barres);
    auto* axeX = new QBarCategoryAxis;
    axeX->append(categories);
    auto* axeY = new QValueAxis;
    // haut starts at 1, so the axis keeps a height without any data (0 to 2). A highest mean of
    // 12.4 gives 13.64, rounded up to 14.
    axeY->setRange(0, std::ceil(haut * 1.1));
    axeY->setLabelFormat(QStringLiteral("%.1f"));
    axeY->setTitleText(QStringLiteral("% de la droite"));
    chart->addAxis(axeX, Qt::AlignBottom);
    chart->addAxis(axeY, Qt::AlignLeft);
    // An axis can be attached only once it and the series both belong to the chart.
    barres->attachAxis(axeX);
    barres->attachAxis(axeY);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

namespace {

void Remplir(QTableWidget* table, const QStringList& titres,
             const std::vector<QStringList>& lignes) {
    // clear drops the items and titles but keeps the row and column counts, so these are set
    // again. The column count comes before the titles, which only reach columns that exist.
    table->clear();
    table->setColumnCount(static_cast<int>(titres.size()));
    table->setHorizontalHeaderLabels(titres);
    table->setRowCount(static_cast<int>(lignes.size()));
    for (int r = 0; r < static_cast<int>(lignes.size()); ++r)
        for (int c = 0; c < lignes[static_cast<size_t>(r)].size(); ++c) {
            auto* item = new QTableWidgetItem(lignes[static_cast<size_t>(r)][c]);
            if (c > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(r, c, item);
        }
    table->resizeColumnsToContents();
}

QTableWidget* Table(QWidget* parent, const QString& nom) {
    auto* table = new QTableWidget(parent);
    table->setObjectName(nom);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

} // namespace

// classe_ is declared before graphique_, so it is already an empty result when the first chart is
// made from it. Declared after, it would be read before it exists.
TFenetreClasseCas::TFenetreClasseCas(QWidget* parent)
    : QDialog(parent), exercices_(Table(this, QStringLiteral("TableExercices"))),
      semaines_(Table(this, QStringLiteral("TableSemaines"))),
      // Made with its chart: a view made without one makes a chart of its
      // own, which the chart given later would replace and leave behind.
      graphique_(new QChartView(CreerGraphiquePae(classe_))) {
    setObjectName(QStringLiteral("FenetreClasseCas"));
    setWindowTitle(QStringLiteral("Classe par cas de précision"));
    TaillerPourLEcran(this, QSize(1000, 760));
    auto* layout = new QVBoxLayout(this);
    auto* partage = new QSplitter(Qt::Vertical, this);
    exercices_->setAccessibleName(QStringLiteral("Par exercice"));
    semaines_->setAccessibleName(QStringLiteral("Semaine après semaine"));
    graphique_->setRenderHint(QPainter::Antialiasing);
    graphique_->setAccessibleName(QStringLiteral("Erreur moyenne par cas de précision"));
    // The order of these calls is the order from top to bottom. The splitter becomes the parent of
    // the view, which had none until now.
    partage->addWidget(exercices_);
    partage->addWidget(graphique_);
    partage->addWidget(semaines_);
    layout->addWidget(new QLabel(QStringLiteral("Les élèves et les exercices des lignes montrées, "
                                                "d'après leurs journaux de réponses."),
                                 this));
    layout->addWidget(partage, 1);
}

void TFenetreClasseCas::Montrer(const TModeleResultats& modele, const std::vector<int>& rangees) {
    classe_ = ResumerParCas(modele, rangees);
    const QLocale locale;
    const auto pae = [&](const TCumul& c) {
        return c.PaeMoyenne() < 0 ? QString()
                                  : TexteNombre(c.PaeMoyenne(), locale) + QStringLiteral(" %");
    };
    std::vector<QStringList> lignes;
    for (const TResumeCas& r : classe_.Exercices)
        lignes.push_back({NomExercice(r.Scores), QString::number(r.Scores.Eleves),
                          TexteNombre(r.Scores.Moyenne, locale),
                          TexteNombre(r.Scores.Mediane, locale),
                          QString::number(r.Reponses.Reponses), pae(r.Reponses),
                          TexteTypeErreur(r.Reponses.ErreurFrequente())});
    Remplir(exercices_,
            {QStringLiteral("Exercice"), QStringLiteral("Élèves"), QStringLiteral("Moyenne"),
             QStringLiteral("Médiane"), QStringLiteral("Réponses"), QStringLiteral("PAE moyenne"),
             QStringLiteral("Erreur la plus fréquente")},
            lignes);
    lignes.clear();
    // A week without answers leaves its share blank instead of dividing by zero. 7 right answers
    // out of 8 give 100.0 * 7 / 8 = 87.5; the 100.0 keeps the division out of whole numbers.
    for (const TSemaineClasse& s : classe_.Semaines)
        lignes.push_back(
            {QStringLiteral("semaine du %1").arg(s.Lundi.toString(QStringLiteral("dd/MM/yyyy"))),
             QString::number(s.Reponses.Reponses),
             s.Reponses.Reponses > 0
                 ? TexteNombre(100.0 * s.Reponses.Justes / s.Reponses.Reponses, locale) +
                       QStringLiteral(" %")
                 : QString(),
             pae(s.Reponses), TexteTypeErreur(s.Reponses.ErreurFrequente())});
    Remplir(semaines_,
            {QStringLiteral("Semaine"), QStringLiteral("Réponses"), QStringLiteral("Justes"),
             QStringLiteral("PAE moyenne"), QStringLiteral("Erreur la plus fréquente")},
            lignes);
    // setChart gives the new chart to the view and leaves the old one to the caller, so it is
    // deleted here, once it has been replaced.
    QChart* ancien = graphique_->chart();
    graphique_->setChart(CreerGraphiquePae(classe_));
    delete ancien;
}

} // namespace resultats
