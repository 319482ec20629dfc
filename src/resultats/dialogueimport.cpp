/*
 * Shows what importing a class list would do and then registers its pupils. The proposal is
 * computed from the list, the folder as read at that moment and the class typed, and it fills the
 * table, the summary and the state of the button together. It is computed once when the dialog
 * opens, again at each change of the class field, and a last time on acceptance, just before the
 * import. The rows kept in eleves_ are thus both what the table shows and what the import
 * receives.
 */
#include "resultats/dialogueimport.h"

#include "resultats/commandesclasse.h"

#include "platform/messagebox.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace resultats {

namespace {

// The order here is the order of the header labels and of the cells built in Proposer(), so a
// column added or moved must change in all three. NbCol stays last, since it sizes the table and
// the array of cells.
enum { ColLigne, ColCode, ColNom, ColPrenom, ColClasse, ColEtat, ColRemarques, NbCol };

QString NomSeparateur(QChar sep) {
    // A tab between the quotation marks would look like a blank, so it is named in words.
    if (sep == u'\t')
        return QStringLiteral("tabulation");
    return QStringLiteral("« %1 »").arg(sep);
}

} // namespace

// The field, the table and the summary label are created without a parent; the layouts hand them
// to the dialog, which deletes them with itself.
TDialogueImport::TDialogueImport(const QString& dossier, const QString& chemin,
                                 const TListeEleves& liste, QWidget* parent)
    : QDialog(parent), dossier_(dossier), liste_(liste), classe_(new QLineEdit),
      table_(new QTableWidget(0, NbCol)), bilan_(new QLabel) {
    setWindowTitle(QStringLiteral("Importer une liste d'élèves"));
    auto* layout = new QVBoxLayout(this);
    QStringList colonnes{QStringLiteral("« %1 »").arg(liste.TitreNom)};
    if (!liste.TitrePrenom.isEmpty())
        colonnes << QStringLiteral("« %1 »").arg(liste.TitrePrenom);
    if (!liste.TitreClasse.isEmpty())
        colonnes << QStringLiteral("« %1 »").arg(liste.TitreClasse);
    auto* source = new QLabel(
        QStringLiteral(
            "Liste : %1\nCodage %2, séparateur %3, colonnes %4 (en-tête à la ligne %5).\n"
            "Dossier des scores : %6")
            .arg(chemin, liste.Codage, NomSeparateur(liste.Separateur),
                 colonnes.join(QStringLiteral(", ")))
            .arg(liste.LigneEnTete)
            .arg(dossier));
    source->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(source);

    auto* formulaire = new QFormLayout;
    classe_->setPlaceholderText(QStringLiteral("celle de la liste"));
    classe_->setAccessibleName(QStringLiteral("Classe pour tous les élèves importés"));
    // The form layout makes the field the buddy of its label, so the mnemonic of "&Classe" moves
    // the focus to the field.
    formulaire->addRow(QStringLiteral("&Classe pour tous :"), classe_);
    layout->addLayout(formulaire);

    table_->setHorizontalHeaderLabels({QStringLiteral("Ligne"), QStringLiteral("Code"),
                                       QStringLiteral("Nom"), QStringLiteral("Prénom"),
                                       QStringLiteral("Classe"), QStringLiteral("État"),
                                       QStringLiteral("Remarques")});
    table_->verticalHeader()->setVisible(false);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setAccessibleName(QStringLiteral("Élèves de la liste"));
    layout->addWidget(table_, 1);
    layout->addWidget(bilan_);

    auto* boutons = new QDialogButtonBox;
    inscrire_ =
        boutons->addButton(QStringLiteral("&Inscrire les élèves"), QDialogButtonBox::AcceptRole);
    boutons->addButton(QStringLiteral("&Annuler"), QDialogButtonBox::RejectRole);
    connect(boutons, &QDialogButtonBox::accepted, this, &TDialogueImport::accept);
    connect(boutons, &QDialogButtonBox::rejected, this, &TDialogueImport::reject);
    layout->addWidget(boutons);
    connect(classe_, &QLineEdit::textChanged, this, &TDialogueImport::Proposer);
    resize(900, 560);
    // Runs last because it uses the button as well as the table and the label: inscrire_ has no
    // value before the button box is filled.
    Proposer();
}

void TDialogueImport::ChoisirClasse(const QString& classe) {
    // A text that differs from the current one emits textChanged, which refreshes the preview;
    // setting the same text again recomputes nothing.
    classe_->setText(classe);
}

void TDialogueImport::Proposer() {
    // The folder is read again on each call, hence at each letter typed in the class field.
    eleves_ = ProposerImport(liste_, LireDossier(dossier_), classe_->text());
    table_->setRowCount(int(eleves_.size()));
    int nouveaux = 0;
    for (int r = 0; r < eleves_.size(); ++r) {
        const TEleveImporte& e = eleves_[r];
        const bool ignore = e.Etat == TEtatImport::Inutilisable;
        nouveaux += e.Etat == TEtatImport::Nouveau;
        // An unusable row shows the names and class as the list gives them; the others show the
        // form that will be stored.
        const QString cellules[NbCol] = {QString::number(e.Ligne),
                                         e.Code,
                                         ignore ? e.Nom : e.NomStocke,
                                         ignore ? e.Prenom : e.PrenomStocke,
                                         ignore ? e.Classe : e.ClasseStockee,
                                         TexteEtat(e.Etat),
                                         e.Remarques.join(QStringLiteral(" ; "))};
        // Ignored rows in red, those that will change as written in orange:
        // the teacher sees at once what needs a look.
        QColor fond;
        // The order of the tests sets the priority: unusable, then remarks, then already
        // registered. A new pupil without remarks leaves the colour invalid, and the cell keeps
        // the table's own background.
        if (ignore)
            fond = QColor(255, 215, 215);
        else if (!e.Remarques.isEmpty())
            fond = QColor(255, 236, 200);
        else if (e.Etat == TEtatImport::DejaInscrit)
            fond = QColor(225, 235, 250);
        for (int c = 0; c < NbCol; ++c) {
            auto* item = new QTableWidgetItem(cellules[c]);
            if (fond.isValid())
                item->setBackground(fond);
            if (c == ColCode) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
            }
            // The table takes ownership of the item and deletes the one it replaces, so the rows
            // can be refilled in place.
            table_->setItem(r, c, item);
        }
    }
    table_->resizeColumnsToContents();
    bilan_->setText(BilanApercu(eleves_));
    inscrire_->setEnabled(nouveaux > 0);
}

void TDialogueImport::accept() {
    // The folder may have changed since the preview: what is made is what
    // it holds now, and the preview shows it.
    Proposer();
    // The failures are collected after this call, from the same rows, each with its line number in
    // the list.
    const int crees = Importer(dossier_, eleves_);
    QStringList echecs;
    for (const TEleveImporte& e : eleves_)
        if (!e.Echec.isEmpty())
            echecs << QStringLiteral("ligne %1 (%2 %3) : %4")
                          .arg(e.Ligne)
                          .arg(e.NomStocke, e.PrenomStocke, e.Echec);
    compte_ = QStringLiteral("%1 élève(s) inscrit(s).").arg(crees);
    if (!echecs.isEmpty())
        compte_ += QStringLiteral("\rNon inscrits :\r") + echecs.join(QLatin1Char('\r'));
    platform::SystemMessageBox(this, compte_, QStringLiteral("Importer une liste d'élèves"),
                               echecs.isEmpty() ? platform::BoxIcon::Information
                                                : platform::BoxIcon::Warning);
    // The dialog closes as accepted even when some pupils failed, and only once the message box,
    // whose parent it is, has been dismissed.
    QDialog::accept();
}

} // namespace resultats
