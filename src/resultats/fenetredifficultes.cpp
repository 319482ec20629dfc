/*
 * Shows a list of reasons for concern about pupils, one reason to a table row, and exports it as
 * CSV. Montrer computes liste_ and fills the table from it, so a table row number is also an index
 * in liste_; the history request relies on this, and sorting the table on its own would break it.
 * Montrer also keeps the model's address for the later CSV, so the model has to outlive its use by
 * this window. Opening a history is left to whoever receives HistoriqueDemande.
 */
#include "resultats/fenetredifficultes.h"

#include "resultats/exportation.h"
#include "resultats/nomsexercices.h"

#include "platform/messagebox.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QVBoxLayout>

namespace resultats {

namespace {

const QString kTitre = QStringLiteral("Élèves en difficulté");

} // namespace

// Builds the window empty: the thresholds, the rows and the count come with the first call of
// Montrer. The table gets the stretch factor, so it takes the extra height when the window grows.
TFenetreDifficultes::TFenetreDifficultes(QWidget* parent)
    : QDialog(parent), seuils_(new QLabel(this)), compte_(new QLabel(this)),
      table_(new QTableWidget(this)) {
    setObjectName(QStringLiteral("FenetreDifficultes"));
    setWindowTitle(kTitre);
    resize(980, 560);
    auto* layout = new QVBoxLayout(this);
    seuils_->setWordWrap(true);
    seuils_->setObjectName(QStringLiteral("LabelSeuils"));
    layout->addWidget(seuils_);
    table_->setObjectName(QStringLiteral("TableDifficultes"));
    table_->setAccessibleName(kTitre);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setAlternatingRowColors(true);
    table_->verticalHeader()->setVisible(false);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setWordWrap(false);
    layout->addWidget(table_, 1);
    layout->addWidget(compte_);
    auto* boutons = new QDialogButtonBox(this);
    // Buttons with the action role do not close the dialog; the closing one has the reject role,
    // which the box reports as rejected.
    QPushButton* historique =
        boutons->addButton(QStringLiteral("&Historique de l'élève…"), QDialogButtonBox::ActionRole);
    QPushButton* csv =
        boutons->addButton(QStringLiteral("&Exporter en CSV…"), QDialogButtonBox::ActionRole);
    boutons->addButton(QStringLiteral("&Fermer"), QDialogButtonBox::RejectRole);
    layout->addWidget(boutons);
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::close);
    connect(csv, &QPushButton::clicked, this, &TFenetreDifficultes::DemanderCsv);
    // Shared by the button and the double click. currentRow is -1 when no cell is current, hence
    // the lower bound. What is emitted is the pupil's index, not the row's: a pupil with three
    // reasons has three rows that ask for the same history.
    const auto demander = [this] {
        const int row = table_->currentRow();
        if (row >= 0 && row < static_cast<int>(liste_.size()))
            emit HistoriqueDemande(liste_[static_cast<size_t>(row)].Eleve);
    };
    connect(historique, &QPushButton::clicked, this, demander);
    connect(table_, &QTableWidget::cellDoubleClicked, this, demander);
}

// Can be called again at will: it replaces the list and the table as a whole. The thresholds are
// read from the settings at each call, and the same values serve the label and the list.
void TFenetreDifficultes::Montrer(const TModeleResultats& modele, const TFiltres& filtres,
                                  const QDateTime& maintenant) {
    modele_ = &modele;
    const TSeuils seuils = SeuilsReglages();
    seuils_->setText(TexteSeuils(seuils) +
                     QStringLiteral(" (réglages de la section [TAVODPR] de rodazuve.ini)"));
    liste_ = Difficultes(modele, filtres, seuils, maintenant);

    const QStringList titres{TitreColonne(ColClasse),    TitreColonne(ColNom),
                             TitreColonne(ColPrenom),    TitreColonne(ColCode),
                             QStringLiteral("Exercice"), QStringLiteral("Raison"),
                             TitreColonne(ColEtat)};
    // Read before the table is emptied, to be put back at the end. It is kept by row number, so
    // after a change of the list it may rest on another reason.
    const int courant = table_->currentRow();
    // Also removes the headings, which is why the labels are set again after the column count.
    table_->clear();
    table_->setColumnCount(static_cast<int>(titres.size()));
    table_->setHorizontalHeaderLabels(titres);
    table_->setRowCount(static_cast<int>(liste_.size()));
    // One flag per pupil of the folder, to count distinct pupils: rows for pupils 4, 4 and 7 give
    // 2 pupils and 3 reasons.
    std::vector<bool> vu(static_cast<size_t>(modele.Dossier().Eleves.size()));
    int eleves = 0;
    for (int r = 0; r < static_cast<int>(liste_.size()); ++r) {
        const TDifficulte& d = liste_[static_cast<size_t>(r)];
        const TEleveLu& e = modele.Dossier().Eleves[d.Eleve];
        eleves += vu[static_cast<size_t>(d.Eleve)] ? 0 : 1;
        vu[static_cast<size_t>(d.Eleve)] = true;
        // In the order of titres above, which sets how many cells are read: a title without its
        // cell would read past the end. A reason tied to no exercise leaves the exercise's cell
        // empty.
        const QString cells[] = {e.Classe,
                                 e.Nom,
                                 e.Prenom,
                                 e.Code,
                                 d.Theme.isEmpty() ? QString()
                                                   : NomExercice(d.Theme, d.Programme),
                                 d.Raison,
                                 e.Etat()};
        for (int c = 0; c < static_cast<int>(titres.size()); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Column 6 is the state, the last of the titles; this number has to follow if a column
            // is inserted before it.
            if (c == 6 && !e.Journal.Detail().isEmpty())
                item->setToolTip(e.Journal.Detail());
            // The table takes ownership of the item, and deletes it at the next clear.
            table_->setItem(r, c, item);
        }
    }
    table_->resizeColumnsToContents();
    // Skipped when there was no current row or when the list has become too short to hold it.
    if (courant >= 0 && courant < table_->rowCount())
        table_->setCurrentCell(courant, 0);
    compte_->setText(liste_.empty()
                         ? QStringLiteral("Aucun élève en difficulté parmi les élèves montrés.")
                         : QStringLiteral("%1 élève(s) à regarder, %2 raison(s).")
                               .arg(eleves)
                               .arg(liste_.size()));
}

// Exports liste_ as last shown, without computing it again. Refusal, opening, writing and commit
// are tested in that order and the first failure ends the chain, so a refused path is never opened
// and a failed write leaves the existing file as it was.
bool TFenetreDifficultes::ExporterCsv(const QString& chemin) {
    const QString refus = RefusExport(chemin);
    QSaveFile fichier(chemin);
    // modele_ is null until Montrer has run.
    const QByteArray csv = modele_ ? CsvDifficultes(*modele_, liste_) : QByteArray();
    if (!refus.isEmpty() || !fichier.open(QIODevice::WriteOnly) ||
        fichier.write(csv) != csv.size() || !fichier.commit()) {
        // One box for both cases: the refusal has its own reason, the other failures share the
        // general message.
        platform::SystemMessageBox(
            this,
            !refus.isEmpty()
                ? refus
                : QStringLiteral("Le fichier « %1 » ne peut pas être écrit.").arg(chemin),
            QStringLiteral("Résultats des élèves"), platform::BoxIcon::Warning);
        return false;
    }
    return true;
}

// The result of ExporterCsv can be dropped, because it has already warned of a failure.
void TFenetreDifficultes::DemanderCsv() {
    const QString chemin =
        QFileDialog::getSaveFileName(this, QStringLiteral("Exporter en CSV"),
                                     QDir::homePath() + QStringLiteral("/difficultes.csv"),
                                     QStringLiteral("Fichiers CSV (*.csv)"));
    if (!chemin.isEmpty())
        ExporterCsv(chemin);
}

} // namespace resultats
