// The command-line runs over the answer journals: --difficultes and
// --historique, both as CSV on the standard output.

#include "resultats/difficultes.h"
#include "resultats/historique.h"
#include "resultats/lignecommande.h"

#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace resultats {

namespace {

// Succeeds only if every byte was accepted and flushed, so a script that redirects the output can
// rely on the exit code. Messages go to erreurs, never into the CSV.
int Sortir(const QByteArray& csv, QTextStream& erreurs) {
    QFile sortie;
    if (sortie.open(stdout, QIODevice::WriteOnly) && sortie.write(csv) == csv.size() &&
        sortie.flush())
        return kSortieOk;
    erreurs << QStringLiteral("La sortie standard ne peut pas être écrite.\n");
    erreurs.flush();
    return kSortieErreur;
}

} // namespace

// An empty list is still written and gives kSortieOk: unlike an export, this run has no code for
// "no row".
int ExecuterDifficultes(const TOptions& options, QTextStream& erreurs) {
    TModeleResultats modele;
    if (!ChargerPourCommande(options, modele, erreurs))
        return kSortieDossierIllisible;
    const std::vector<TDifficulte> liste =
        Difficultes(modele, FiltresDe(options), SeuilsReglages(), QDateTime::currentDateTime());
    return Sortir(CsvDifficultes(modele, liste), erreurs);
}

int ExecuterHistorique(const TOptions& options, QTextStream& erreurs) {
    TModeleResultats modele;
    if (!ChargerPourCommande(options, modele, erreurs))
        return kSortieDossierIllisible;
    const TFiltres filtres = FiltresDe(options);
    // The code as typed first, then in any letter case, as the exercise
    // finds a pupil's file; the class filter must keep the pupil.
    const auto& eleves = modele.Dossier().Eleves;
    // The exact pass covers the whole list before the other begins: with files Ab12 and AB12,
    // typing AB12 finds the second, while ab12 takes whichever comes first. The class is tested in
    // both passes, so an exact code in another class is passed over.
    int trouve = -1;
    for (int passe = 0; passe < 2 && trouve < 0; ++passe)
        for (int e = 0; e < eleves.size() && trouve < 0; ++e)
            if (eleves[e].Code.compare(options.Historique,
                                       passe == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0 &&
                (filtres.Classe.isEmpty() ||
                 eleves[e].Classe.compare(filtres.Classe, filtres.SansCasse
                                                              ? Qt::CaseInsensitive
                                                              : Qt::CaseSensitive) == 0))
                trouve = e;
    // Also reached when the code exists but its pupil is in another class than the one asked for.
    if (trouve < 0) {
        erreurs << QStringLiteral("Aucun élève de code « %1 » dans le dossier des scores.\n")
                       .arg(options.Historique);
        erreurs.flush();
        return kSortieErreur;
    }
    const QString dossier = DossierDe(options);
    // The same filters go to the reading and to the CSV, so both work from one choice of programme
    // and theme.
    const THistoriqueEleve h = LireHistorique(dossier, eleves[trouve], &filtres);
    return Sortir(CsvHistorique(dossier, h, QLocale(), &filtres), erreurs);
}

} // namespace resultats
