/*
 * Adds the pupils' menu to the results window and opens what stands behind it: two list windows, a
 * pupil's history and the export of the answers. The lists and the export take their rows or
 * filters from the window's filter, so they match what the table shows. Each list window exists
 * once per main window, is found again by object name, and is refilled rather than remade.
 * InstallerVuesJournaux connects the actions, the double click and a timer that refills the
 * visible lists after the filter changes.
 */
#include "resultats/vuesjournaux.h"

#include "resultats/classecas.h"
#include "resultats/exportation.h"
#include "resultats/fenetredifficultes.h"
#include "resultats/fenetrehistorique.h"
#include "resultats/fenetreresultats.h"
#include "resultats/reponses.h"

#include "platform/messagebox.h"

#include "ui_fenetreresultats.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QMenuBar>
#include <QPointer>
#include <QSaveFile>
#include <QTableView>
#include <QTimer>

namespace resultats {

namespace {

// Null until the window is made. The search needs both this object name and a direct child: if
// either changed, MontrerDifficultes would make another window at each call.
TFenetreDifficultes* Difficultes(TFenetreResultats* fenetre) {
    return fenetre->findChild<TFenetreDifficultes*>(QStringLiteral("FenetreDifficultes"),
                                                    Qt::FindDirectChildrenOnly);
}

TFenetreClasseCas* ClasseCas(TFenetreResultats* fenetre) {
    return fenetre->findChild<TFenetreClasseCas*>(QStringLiteral("FenetreClasseCas"),
                                                  Qt::FindDirectChildrenOnly);
}

void Avertir(QWidget* parent, const QString& texte) {
    platform::SystemMessageBox(parent, texte, QStringLiteral("Résultats des élèves"),
                               platform::BoxIcon::Warning);
}

// The pupil of the table's current row, -1 without one.
int EleveCourant(TFenetreResultats* fenetre) {
    const QModelIndex courant = fenetre->Formulaire()->TableResultats->currentIndex();
    if (!courant.isValid())
        return -1;
    // The current index belongs to the filter, so it is mapped back first: with rows hidden or
    // sorted, row 0 on the screen may be row 5 of the model.
    return fenetre->Modele()->IndexEleve(fenetre->Filtre()->mapToSource(courant).row());
}

} // namespace

// eleve is an index into Dossier().Eleves, not a row of the table. Out of range, as with -1,
// nothing opens.
void MontrerHistorique(TFenetreResultats* fenetre, int eleve) {
    const auto& eleves = fenetre->Modele()->Dossier().Eleves;
    if (eleve < 0 || eleve >= eleves.size())
        return;
    // No search for an open one, unlike the two lists: several histories can stand side by side.
    auto* h = new TFenetreHistorique(fenetre->Dossier(), eleves[eleve], fenetre);
    h->show();
}

TFenetreClasseCas* MontrerClasseCas(TFenetreResultats* fenetre) {
    TFenetreClasseCas* c = ClasseCas(fenetre);
    if (!c)
        c = new TFenetreClasseCas(fenetre);
    // Refilled even when the window already existed, since the timer of InstallerVuesJournaux
    // skips it while it is hidden.
    c->Montrer(*fenetre->Modele(), fenetre->Filtre()->RangeesMontrees());
    c->show();
    c->raise();
    return c;
}

TFenetreDifficultes* MontrerDifficultes(TFenetreResultats* fenetre) {
    TFenetreDifficultes* d = Difficultes(fenetre);
    if (!d) {
        d = new TFenetreDifficultes(fenetre);
        // Connected only when the window is made. Connecting at each call would open one more
        // history per request each time.
        QObject::connect(d, &TFenetreDifficultes::HistoriqueDemande, fenetre,
                         [fenetre](int eleve) { MontrerHistorique(fenetre, eleve); });
    }
    d->Montrer(*fenetre->Modele(), fenetre->Filtre()->Filtres());
    d->show();
    d->raise();
    return d;
}

bool ExporterReponses(TFenetreResultats* fenetre, const QString& chemin) {
    // A non-empty text is the reason for refusing. It is checked before the file is opened, so a
    // refused path is left untouched.
    if (const QString refus = RefusExport(chemin); !refus.isEmpty()) {
        Avertir(fenetre, refus);
        return false;
    }
    // CSV holds unless FormatSelonExtension sets another format; its result is not looked at.
    TFormat format = TFormat::Csv;
    FormatSelonExtension(chemin, format);
    const std::vector<int> rangees = fenetre->Filtre()->RangeesMontrees();
    bool ecrit = false;
    if (format == TFormat::Ods || format == TFormat::Xlsx) {
        const TTableur t = TableurReponses(*fenetre->Modele(), rangees, fenetre->Dossier());
        ecrit = format == TFormat::Ods ? EcrireOds(chemin, t) : EcrireXlsx(chemin, t);
    } else {
        // QSaveFile writes beside the target and replaces it only at commit(). If any step of the
        // chain fails, commit() is not reached and an earlier file of that name survives.
        QSaveFile fichier(chemin);
        ecrit = fichier.open(QIODevice::WriteOnly) &&
                ExporterCsvReponses(fichier, *fenetre->Modele(), rangees, fenetre->Dossier(),
                                    QLocale()) &&
                fichier.commit();
    }
    if (!ecrit)
        Avertir(fenetre, QStringLiteral("Le fichier « %1 » ne peut pas être écrit.").arg(chemin));
    return ecrit;
}

// To be called once per window: a second call would add a second menu and open two histories for
// one double click.
void InstallerVuesJournaux(TFenetreResultats* fenetre) {
    QMenu* menu = new QMenu(QStringLiteral("É&lèves"), fenetre);
    menu->setObjectName(QStringLiteral("MenuEleves"));
    QAction* aide = fenetre->Formulaire()->MenuAide->menuAction();
    // insertMenu places the menu before the given action, which keeps the help menu after it.
    fenetre->menuBar()->insertMenu(aide, menu);

    QAction* difficultes = menu->addAction(QStringLiteral("Élèves en &difficulté…"));
    difficultes->setObjectName(QStringLiteral("ActionDifficultes"));
    difficultes->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    QObject::connect(difficultes, &QAction::triggered, fenetre,
                     [fenetre] { MontrerDifficultes(fenetre); });

    QAction* historique = menu->addAction(QStringLiteral("&Historique de l'élève…"));
    historique->setObjectName(QStringLiteral("ActionHistorique"));
    historique->setShortcut(QKeySequence(QStringLiteral("Ctrl+H")));
    QObject::connect(historique, &QAction::triggered, fenetre, [fenetre] {
        const int eleve = EleveCourant(fenetre);
        if (eleve < 0)
            Avertir(fenetre, QStringLiteral("Choisissez d'abord un élève dans le tableau."));
        else
            MontrerHistorique(fenetre, eleve);
    });
    // Uses the index clicked, not the current row. No test for a missing pupil is needed here, as
    // MontrerHistorique ignores an index out of range.
    QObject::connect(fenetre->Formulaire()->TableResultats, &QAbstractItemView::doubleClicked,
                     fenetre, [fenetre](const QModelIndex& index) {
                         MontrerHistorique(fenetre,
                                           fenetre->Modele()->IndexEleve(
                                               fenetre->Filtre()->mapToSource(index).row()));
                     });

    QAction* cas = menu->addAction(QStringLiteral("Classe par &cas de précision…"));
    cas->setObjectName(QStringLiteral("ActionClasseCas"));
    QObject::connect(cas, &QAction::triggered, fenetre, [fenetre] { MontrerClasseCas(fenetre); });

    menu->addSeparator();
    QAction* reponses = menu->addAction(QStringLiteral("Exporter les &réponses…"));
    reponses->setObjectName(QStringLiteral("ActionReponsesCsv"));
    QObject::connect(reponses, &QAction::triggered, fenetre, [fenetre] {
        const QString chemin =
            QFileDialog::getSaveFileName(fenetre, QStringLiteral("Exporter les réponses en CSV"),
                                         QDir::homePath() + QStringLiteral("/reponses.csv"),
                                         QStringLiteral("Fichiers CSV (*.csv)"));
        // The path is empty when the dialog was cancelled, which is no error and gets no message.
        if (!chemin.isEmpty())
            ExporterReponses(fenetre, chemin);
    });

    // The open list follows the rows shown, once per event.
    auto* suivre = new QTimer(fenetre);
    // Starting a running timer only restarts it. A filter change that sends three rowsRemoved and
    // two rowsInserted thus gives one refill, once control is back in the event loop and the
    // filter has settled.
    suivre->setSingleShot(true);
    suivre->setInterval(0);
    QObject::connect(suivre, &QTimer::timeout, fenetre, [fenetre] {
        // Looked up at each timeout rather than captured, because the windows are usually not made
        // yet when the menu is installed.
        if (TFenetreDifficultes* d = Difficultes(fenetre); d && d->isVisible())
            d->Montrer(*fenetre->Modele(), fenetre->Filtre()->Filtres());
        if (auto* c = ClasseCas(fenetre); c && c->isVisible())
            c->Montrer(*fenetre->Modele(), fenetre->Filtre()->RangeesMontrees());
    });
    const auto plusTard = [suivre] { suivre->start(); };
    // With suivre as context, these connections end with the timer, so the lambda cannot start a
    // deleted one.
    QObject::connect(fenetre->Filtre(), &QAbstractItemModel::modelReset, suivre, plusTard);
    QObject::connect(fenetre->Filtre(), &QAbstractItemModel::layoutChanged, suivre, plusTard);
    QObject::connect(fenetre->Filtre(), &QAbstractItemModel::rowsInserted, suivre, plusTard);
    QObject::connect(fenetre->Filtre(), &QAbstractItemModel::rowsRemoved, suivre, plusTard);
}

} // namespace resultats
