/*
 * Runs the import of a class list and the printing of code cards without a window, each from
 * reading the folder to an exit code. Either one stops at the first obstacle, with a message on
 * erreurs. The import shows its whole preview, then writes, then reports the pupils it failed on.
 */
#include "resultats/commandesclasse.h"

#include "resultats/cartescode.h"
#include "resultats/exportation.h"

#include <QTextStream>

namespace resultats {

namespace {

int DossierIllisible(const QString& dossier, QTextStream& erreurs) {
    erreurs << QStringLiteral("Le dossier des scores « %1 » ne peut pas être lu.\n").arg(dossier);
    erreurs.flush();
    return kSortieDossierIllisible;
}

} // namespace

QString LigneApercu(const TEleveImporte& e) {
    QString ligne = QStringLiteral("ligne %1 : ").arg(e.Ligne);
    // A line set aside shows the names as the list has them, not as stored. simplified removes the
    // blanks a missing name leaves: without a first name, "Durand  - ignoré" becomes "Durand -
    // ignoré".
    if (e.Etat == TEtatImport::Inutilisable)
        ligne += QStringLiteral("%1 %2 - ignoré").arg(e.Nom, e.Prenom).simplified();
    else
        ligne += QStringLiteral("%1 %2 %3 (%4) - %5")
                     .arg(e.Code.leftJustified(8), e.NomStocke, e.PrenomStocke, e.ClasseStockee,
                          TexteEtat(e.Etat));
    if (!e.Remarques.isEmpty())
        ligne += QStringLiteral(" : ") + e.Remarques.join(QStringLiteral(" ; "));
    return ligne;
}

QString BilanApercu(const QList<TEleveImporte>& eleves) {
    int nouveaux = 0, inscrits = 0, ignores = 0;
    for (const TEleveImporte& e : eleves) {
        nouveaux += e.Etat == TEtatImport::Nouveau;
        inscrits += e.Etat == TEtatImport::DejaInscrit;
        ignores += e.Etat == TEtatImport::Inutilisable;
    }
    return QStringLiteral("%1 élève(s) à inscrire, %2 déjà inscrit(s), %3 ligne(s) ignorée(s)")
        .arg(nouveaux)
        .arg(inscrits)
        .arg(ignores);
}

int ExecuterImport(const TOptions& options, QTextStream& sortie, QTextStream& erreurs) {
    const QString dossier = DossierDe(options);
    const TDossierLu lu = LireDossier(dossier);
    if (!lu.Lisible)
        return DossierIllisible(dossier, erreurs);
    const TListeEleves liste = LireFichierListe(options.Importer);
    if (!liste.Erreur.isEmpty()) {
        erreurs << liste.Erreur << QLatin1Char('\n');
        erreurs.flush();
        return kSortieErreur;
    }
    QList<TEleveImporte> eleves = ProposerImport(liste, lu, options.Classe);
    for (const TEleveImporte& e : eleves)
        sortie << LigneApercu(e) << QLatin1Char('\n');
    sortie << BilanApercu(eleves) << QLatin1Char('\n');
    // A trial ends here, before Importer is called.
    if (options.Essai) {
        sortie << QStringLiteral("Essai : rien n'a été écrit.\n");
        sortie.flush();
        return kSortieOk;
    }
    const int crees = Importer(dossier, eleves);
    sortie << QStringLiteral("%1 élève(s) inscrit(s) dans %2\n").arg(crees).arg(dossier);
    // Flushed before the failures are written, so that the count comes first when both streams
    // share a terminal.
    sortie.flush();
    bool echec = false;
    for (const TEleveImporte& e : eleves)
        if (!e.Echec.isEmpty()) {
            // The three texts go in with one call, so a "%4" inside a name stays as it is; chained
            // calls would replace it.
            erreurs << QStringLiteral("ligne %1 (%2 %3) : %4\n")
                           .arg(e.Ligne)
                           .arg(e.NomStocke, e.PrenomStocke, e.Echec);
            echec = true;
        }
    erreurs.flush();
    // One failure is enough for the incomplete code, even when other pupils were enrolled.
    return echec ? kSortieImportIncomplet : kSortieOk;
}

int ExecuterCartes(const TOptions& options, QTextStream& erreurs) {
    const QString dossier = DossierDe(options);
    const TDossierLu lu = LireDossier(dossier);
    if (!lu.Lisible)
        return DossierIllisible(dossier, erreurs);
    // An empty text means the file name is accepted; asked before any card is drawn.
    if (const QString refus = RefusExport(options.Cartes); !refus.isEmpty()) {
        erreurs << refus << QLatin1Char('\n');
        erreurs.flush();
        return kSortieErreur;
    }
    const QList<TCarte> cartes = CartesDe(lu, options.Classe);
    // 0 pages is the failure. A class without any card still gives a page of cutting lines and
    // ends with kSortieOk.
    if (EcrireCartesPdf(options.Cartes, cartes, options.ParPage) == 0) {
        erreurs
            << QStringLiteral("Le fichier « %1 » ne peut pas être écrit.\n").arg(options.Cartes);
        erreurs.flush();
        return kSortieErreur;
    }
    return kSortieOk;
}

} // namespace resultats
