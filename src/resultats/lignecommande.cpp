#include "resultats/lignecommande.h"

#include "resultats/exportation.h"
#include "resultats/modele.h"
#include "scores/dossierlecture.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

namespace resultats {

TOptions LireOptions(const QStringList& arguments) {
    TOptions options;
    QString parPage;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        QString* valeur = nullptr;
        if (a == QLatin1String("--dossier"))
            valeur = &options.Dossier;
        else if (a == QLatin1String("--classe"))
            valeur = &options.Classe;
        else if (a == QLatin1String("--theme"))
            valeur = &options.Theme;
        else if (a == QLatin1String("--programme"))
            valeur = &options.Programme;
        else if (a == QLatin1String("--csv"))
            valeur = &options.Csv;
        else if (a == QLatin1String("--historique"))
            valeur = &options.Historique;
        else if (a == QLatin1String("--difficultes")) {
            options.Difficultes = true;
            continue;
        } else if (a == QLatin1String("--importer"))
            valeur = &options.Importer;
        else if (a == QLatin1String("--cartes"))
            valeur = &options.Cartes;
        else if (a == QLatin1String("--par-page"))
            valeur = &parPage;
        else if (a == QLatin1String("--essai")) {
            options.Essai = true;
            continue;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            options.Aide = true;
            continue;
        } else {
            options.Erreur = QStringLiteral("Option inconnue : %1").arg(a);
            return options;
        }
        if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
            options.Erreur = QStringLiteral("Il manque la valeur de %1.").arg(a);
            return options;
        }
        *valeur = arguments[++i];
    }
    if (!parPage.isEmpty()) {
        options.ParPage = parPage.toInt();
        if (options.ParPage != 8 && options.ParPage != 10)
            options.Erreur = QStringLiteral("--par-page vaut 8 ou 10.");
    }
    const int actions = int(!options.Csv.isEmpty()) + int(!options.Importer.isEmpty()) +
                        int(!options.Cartes.isEmpty()) + int(options.Difficultes) +
                        int(!options.Historique.isEmpty());
    if (options.Erreur.isEmpty() && actions > 1)
        options.Erreur = QStringLiteral(
            "--csv, --importer, --cartes, --difficultes et --historique ne vont pas ensemble.");
    return options;
}

QString TexteUsage() {
    return QStringLiteral(
        "Usage : rodazuve-resultats [--dossier DOSSIER] [--classe CLASSE] [--theme THEME]\n"
        "                           [--programme PROGRAMME]\n"
        "                           [--csv FICHIER | --difficultes | --historique CODE]\n"
        "       rodazuve-resultats [--dossier DOSSIER] --importer LISTE [--classe CLASSE] [--essai]\n"
        "       rodazuve-resultats [--dossier DOSSIER] --cartes FICHIER.pdf [--classe CLASSE]\n"
        "                           [--par-page 8|10]\n"
        "Montre les résultats des élèves du dossier des scores (par défaut celui de\n"
        "rodazuve.ini). Avec --csv, écrit le CSV des lignes retenues par les filtres\n"
        "(« - » : la sortie standard) sans ouvrir de fenêtre.\n"
        "Avec --difficultes, écrit sur la sortie standard le CSV des « Élèves en\n"
        "difficulté » retenus par les filtres (code, noms, classe, exercice, raison).\n"
        "Avec --historique CODE, écrit sur la sortie standard le CSV des séries et des\n"
        "réponses de cet élève (les filtres de programme et de thème choisissent les\n"
        "exercices).\n"
        "Seuils des élèves en difficulté, section [TAVODPR] de rodazuve.ini :\n"
        "  DifficulteScore=50 (un dernier score sous ce seuil ...)\n"
        "  DifficulteEssais=2 (... après ce nombre d'essais ou plus)\n"
        "  DifficulteJours=14 (aucune réponse depuis ce nombre de jours ou plus)\n"
        "  DifficultePAE=1,5 (erreur moyenne au moins tant de fois celle de la classe ...)\n"
        "  DifficulteReponses=10 (... sur ce nombre de réponses ou plus)\n"
        "Avec --importer, inscrit les élèves d'une liste de classe (CSV du logiciel de\n"
        "l'école : colonnes Nom, Prénom, Classe) et affiche le code de chacun ; --classe\n"
        "donne la même classe à tous ; --essai montre ce qui serait fait sans rien écrire.\n"
        "Avec --cartes, écrit les cartes de code des élèves (de la classe donnée) en PDF.\n"
        "Codes de sortie : 0 réussi, 1 erreur d'argument ou d'écriture, 2 dossier illisible,\n"
        "3 des élèves n'ont pas pu être inscrits.\n");
}

QString DossierDe(const TOptions& options) {
    return options.Dossier.isEmpty() ? scores::DossierScoresEnLecture() : options.Dossier;
}

bool SansFenetre(const TOptions& options) {
    return !options.Csv.isEmpty() || options.Difficultes || !options.Historique.isEmpty();
}

TFiltres FiltresDe(const TOptions& options) {
    TFiltres f;
    f.Classe = options.Classe;
    f.Theme = options.Theme;
    f.Programme = options.Programme;
    return f;
}

bool ChargerPourCommande(const TOptions& options, TModeleResultats& modele, QTextStream& erreurs) {
    const QString dossier = DossierDe(options);
    TDossierLu lu = LireDossier(dossier);
    if (!lu.Lisible) {
        erreurs
            << QStringLiteral("Le dossier des scores « %1 » ne peut pas être lu.\n").arg(dossier);
        erreurs.flush();
        return false;
    }
    modele.Charger(std::move(lu));
    return true;
}

int ExecuterCsv(const TOptions& options, QTextStream& erreurs) {
    TModeleResultats modele;
    if (!ChargerPourCommande(options, modele, erreurs))
        return kSortieDossierIllisible;
    TFiltreResultats filtre;
    filtre.setSourceModel(&modele);
    filtre.SetFiltres(FiltresDe(options));
    const QByteArray csv = TexteCsv(modele, filtre.RangeesMontrees(), QLocale());

    if (const QString refus = RefusExport(options.Csv); !refus.isEmpty()) {
        erreurs << refus << QLatin1Char('\n');
        erreurs.flush();
        return kSortieErreur;
    }
    bool ecrit = false;
    if (options.Csv == QLatin1String("-")) {
        QFile sortie;
        ecrit = sortie.open(stdout, QIODevice::WriteOnly) && sortie.write(csv) == csv.size() &&
                sortie.flush();
    } else {
        QSaveFile fichier(options.Csv);
        ecrit = fichier.open(QIODevice::WriteOnly) && fichier.write(csv) == csv.size() &&
                fichier.commit();
    }
    if (!ecrit) {
        erreurs << QStringLiteral("Le fichier « %1 » ne peut pas être écrit.\n").arg(options.Csv);
        erreurs.flush();
        return kSortieErreur;
    }
    return kSortieOk;
}

} // namespace resultats
