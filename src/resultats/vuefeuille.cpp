/*
 * Shows the class sheets in a dialog, one read-only table per tab. The constructor sets up the
 * tabs' frame and the buttons once; Montrer then replaces all the tabs at each call. Printing and
 * PDF are not done here: their buttons emit signals for other code to act on.
 */
#include "resultats/vuefeuille.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace resultats {

TVueFeuille::TVueFeuille(QWidget* parent) : QDialog(parent), onglets_(new QTabWidget(this)) {
    setWindowTitle(QStringLiteral("Feuille de classe"));
    auto* disposition = new QVBoxLayout(this);
    auto* note = new QLabel(QStringLiteral("Dans chaque case : le dernier score et le nombre "
                                           "d'essais ; « — » : pas encore fait."),
                            this);
    disposition->addWidget(note);
    disposition->addWidget(onglets_, 1);
    auto* boutons = new QDialogButtonBox(this);
    QPushButton* imprimer =
        boutons->addButton(QStringLiteral("&Imprimer…"), QDialogButtonBox::ActionRole);
    QPushButton* pdf = boutons->addButton(QStringLiteral("En P&DF…"), QDialogButtonBox::ActionRole);
    QPushButton* fermer =
        boutons->addButton(QStringLiteral("&Fermer"), QDialogButtonBox::RejectRole);
    // Has to follow the text, since setting a button's text resets its shortcut.
    imprimer->setShortcut(QKeySequence::Print);
    connect(imprimer, &QPushButton::clicked, this, &TVueFeuille::ImprimerDemande);
    connect(pdf, &QPushButton::clicked, this, &TVueFeuille::PdfDemande);
    connect(fermer, &QPushButton::clicked, this, &QDialog::reject);
    disposition->addWidget(boutons);
    resize(1100, 650);
}

void TVueFeuille::Montrer(const std::vector<TFeuilleClasse>& feuilles) {
    // Read before the tabs are removed, as that changes the current index; it is -1 when there are
    // none yet.
    const int ouvert = onglets_->currentIndex();
    while (onglets_->count() > 0) {
        QWidget* page = onglets_->widget(0);
        // removeTab only detaches the page, hence the delete that follows.
        onglets_->removeTab(0);
        delete page;
    }
    for (const TFeuilleClasse& f : feuilles) {
        // The first three columns are the pupil's, so exercise k stands in column 3 + k. Cases and
        // Exercices are matched by position alone and must be in the same order.
        auto* table = new QTableWidget(static_cast<int>(f.Eleves.size()),
                                       3 + static_cast<int>(f.Exercices.size()));
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setAlternatingRowColors(true);
        table->verticalHeader()->setVisible(false);
        QStringList entetes{QStringLiteral("Nom"), QStringLiteral("Prénom"),
                            QStringLiteral("Code")};
        // The mode over the graduation: a name in words keeps the column
        // narrow on two lines.
        for (const TExerciceFeuille& e : f.Exercices)
            entetes << QString(e.Nom).replace(QStringLiteral(" — "), QStringLiteral("\n"));
        table->setHorizontalHeaderLabels(entetes);
        for (int r = 0; r < static_cast<int>(f.Eleves.size()); ++r) {
            const TEleveFeuille& e = f.Eleves[static_cast<size_t>(r)];
            table->setItem(r, 0, new QTableWidgetItem(e.Nom));
            table->setItem(r, 1, new QTableWidgetItem(e.Prenom));
            table->setItem(r, 2, new QTableWidgetItem(e.Code));
            for (size_t k = 0; k < e.Cases.size(); ++k) {
                auto* cas = new QTableWidgetItem(TexteCase(e.Cases[k]));
                cas->setTextAlignment(Qt::AlignCenter);
                table->setItem(r, 3 + static_cast<int>(k), cas);
            }
        }
        // Sizes are measured from the contents, so this comes after the headers and cells are
        // filled.
        table->resizeColumnsToContents();
        table->resizeRowsToContents();
        onglets_->addTab(table, f.Classe.isEmpty() ? QStringLiteral("(sans classe)") : f.Classe);
    }
    // The tab is put back by position. If the third of three was open, ouvert is 2; with two
    // classes left the test fails and the first tab stays current.
    if (ouvert >= 0 && ouvert < onglets_->count())
        onglets_->setCurrentIndex(ouvert);
}

} // namespace resultats
