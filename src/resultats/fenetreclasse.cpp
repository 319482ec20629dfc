// The class's set-up in the results window: the menu entries of the import
// and of the code cards, kept apart from the window's reading and showing.

#include "resultats/cartescode.h"
#include "resultats/dialogueimport.h"
#include "resultats/exportation.h"
#include "resultats/fenetreresultats.h"
#include "resultats/reglagesexercice.h"
#include "ui_fenetreresultats.h"

#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>

namespace resultats {

// Adds to the menus of the .ui form the entries that are made in code. The actions and the new
// menu have the window as parent, which deletes them with itself, and their object names let them
// be found by findChild.
void TFenetreResultats::AjouterActionsClasse() {
    QMenu* fichier = ui_->MenuFichier;
    auto* importer = new QAction(QStringLiteral("&Importer une liste d'élèves…"), this);
    importer->setObjectName(QStringLiteral("ActionImporter"));
    auto* cartes = new QAction(QStringLiteral("Cartes de co&de en PDF…"), this);
    cartes->setObjectName(QStringLiteral("ActionCartes"));
    auto* imprimer = new QAction(QStringLiteral("Imprimer les car&tes de code…"), this);
    imprimer->setObjectName(QStringLiteral("ActionImprimerCartes"));
    // Each insertion goes right before this same action, so the entries end up in the order of the
    // calls: import, cards as PDF, print cards, separator, then the CSV entry.
    QAction* avant = ui_->ActionCsv;
    fichier->insertAction(avant, importer);
    fichier->insertAction(avant, cartes);
    fichier->insertAction(avant, imprimer);
    fichier->insertSeparator(avant);
    connect(importer, &QAction::triggered, this, &TFenetreResultats::DemanderImport);
    connect(cartes, &QAction::triggered, this, &TFenetreResultats::DemanderCartes);
    connect(imprimer, &QAction::triggered, this, &TFenetreResultats::ImprimerCartes);

    auto* outils = new QMenu(QStringLiteral("&Outils"), this);
    outils->setObjectName(QStringLiteral("MenuOutils"));
    auto* reglages = outils->addAction(QStringLiteral("&Réglages de l'exercice…"));
    reglages->setObjectName(QStringLiteral("ActionReglages"));
    // Placed before the help menu, so that help stays to its right. insertMenu does not take
    // ownership of the menu, hence its parent above.
    menuBar()->insertMenu(ui_->MenuAide->menuAction(), outils);
    connect(reglages, &QAction::triggered, this, &TFenetreResultats::ReglerExercice);
}

// The folder is tested at each call, since it may have become unreadable after the window read it,
// for instance on a network drive. The dialog's result is not used: nothing is read again here
// afterwards.
void TFenetreResultats::ReglerExercice() {
    if (!DossierLisible(dossier_)) {
        Avertir(QStringLiteral("Le dossier des scores « %1 » ne peut pas être lu.").arg(dossier_));
        return;
    }
    TDialogueReglages dialogue(dossier_, this);
    dialogue.setObjectName(QStringLiteral("DialogueReglages"));
    dialogue.exec();
}

// Just asks for the path; a cancelled dialog gives an empty one and ends there. The work is in
// ImporterListe, which can thus run on a known path with no file dialog.
void TFenetreResultats::DemanderImport() {
    const QString chemin = QFileDialog::getOpenFileName(
        this, QStringLiteral("Importer une liste d'élèves"), QDir::homePath(),
        QStringLiteral("Listes d'élèves (*.csv *.txt *.tsv);;Tous les fichiers (*)"));
    if (!chemin.isEmpty())
        ImporterListe(chemin);
}

// Reads the list first, then tests the scores folder, and warns and stops at the first of the two
// that fails. The import dialog therefore opens with a list read without error and a folder that
// could be read a moment before.
void TFenetreResultats::ImporterListe(const QString& chemin) {
    const TListeEleves liste = LireFichierListe(chemin);
    if (!liste.Erreur.isEmpty()) {
        Avertir(liste.Erreur);
        return;
    }
    if (!DossierLisible(dossier_)) {
        Avertir(QStringLiteral("Le dossier des scores « %1 » ne peut pas être lu.").arg(dossier_));
        return;
    }
    TDialogueImport dialogue(dossier_, chemin, liste, this);
    dialogue.setObjectName(QStringLiteral("DialogueImport"));
    // A cancelled import leaves the window as it is; an accepted one refreshes it, so that it
    // shows what the import changed.
    if (dialogue.exec() == QDialog::Accepted)
        Actualiser(true);
}

// Writes the cards of the class picked in the combo box, parPage to a page. On false the teacher
// has already been told why, so a caller needs no message of its own.
bool TFenetreResultats::ExporterCartes(const QString& chemin, int parPage) {
    if (const QString refus = RefusExport(chemin); !refus.isEmpty()) {
        Avertir(refus);
        return false;
    }
    // The class comes from the entry's data, not from its visible text. The cards are made from
    // the folder as the model holds it, so the window's other filters play no part.
    const QList<TCarte> cartes =
        CartesDe(modele_->Dossier(), ui_->ComboClasse->currentData().toString());
    if (EcrireCartesPdf(chemin, cartes, parPage) == 0) {
        Avertir(QStringLiteral("Le fichier « %1 » ne peut pas être écrit.").arg(chemin));
        return false;
    }
    return true;
}

namespace {

// 8 or 10 cards on a page, as the teacher picks; 0 when he cancels.
int DemanderParPage(QWidget* parent) {
    bool ok = false;
    const QStringList choix{QStringLiteral("8 cartes par page"),
                            QStringLiteral("10 cartes par page (plus petites)")};
    // The list is not editable, so the answer is one of the two texts and comparing it with the
    // second is enough. Entry 0, 8 cards, is the one selected at first.
    const QString pris =
        QInputDialog::getItem(parent, QStringLiteral("Cartes de code"),
                              QStringLiteral("Cartes par page A4 :"), choix, 0, false, &ok);
    if (!ok)
        return 0;
    return pris == choix[1] ? 10 : 8;
}

// A file name from a class's name: a class such as "CM1/CM2" must not
// name a folder.
QString NomDeFichier(const QString& classe) {
    // Replaces what is neither a letter nor a digit by a dash: "CM1/CM2" gives "CM1-CM2" and "CE2
    // A" gives "CE2-A". Accented letters are kept. Two classes may give the same name, which
    // matters little as it is just a suggestion.
    QString nom;
    for (QChar c : classe)
        nom += c.isLetterOrNumber() ? c : QChar(u'-');
    return nom;
}

} // namespace

// Asks for the cards per page, then for the file; cancelling either one writes nothing. With no
// class in the combo box's data the suggested name is the general one.
void TFenetreResultats::DemanderCartes() {
    const int parPage = DemanderParPage(this);
    if (parPage == 0)
        return;
    const QString classe = ui_->ComboClasse->currentData().toString();
    const QString nom = classe.isEmpty()
                            ? QStringLiteral("cartes-de-code.pdf")
                            : QStringLiteral("cartes-%1.pdf").arg(NomDeFichier(classe));
    const QString chemin = QFileDialog::getSaveFileName(
        this, QStringLiteral("Cartes de code en PDF"), QDir::homePath() + QLatin1Char('/') + nom,
        QStringLiteral("Documents PDF (*.pdf)"));
    if (!chemin.isEmpty())
        ExporterCartes(chemin, parPage);
}

// Prints the same cards as ExporterCartes would write, taken before the dialogs open. Both the
// cards per page and the print dialog can be cancelled without a message; a warning comes only
// when drawing gives 0.
void TFenetreResultats::ImprimerCartes() {
    const QList<TCarte> cartes =
        CartesDe(modele_->Dossier(), ui_->ComboClasse->currentData().toString());
    const int parPage = DemanderParPage(this);
    if (parPage == 0)
        return;
    QPrinter imprimante(QPrinter::HighResolution);
    // Set before the dialog opens, so that it starts from A4, the paper that the cards per page
    // are stated for.
    imprimante.setPageSize(QPageSize(QPageSize::A4));
    QPrintDialog dialogue(&imprimante, this);
    dialogue.setWindowTitle(QStringLiteral("Imprimer les cartes de code"));
    if (dialogue.exec() != QDialog::Accepted)
        return;
    if (DessinerCartes(imprimante, cartes, parPage) == 0)
        Avertir(QStringLiteral("Les cartes n'ont pas pu être imprimées."));
}

} // namespace resultats
