#include "resultats/lignecommande.h"

#include "resultats/exportation.h"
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
        else if (a == QLatin1String("--importer"))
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
    const int actions =
        int(!options.Csv.isEmpty()) + int(!options.Importer.isEmpty()) + int(!options.Cartes.isEmpty());
    if (options.Erreur.isEmpty() && actions > 1)
        options.Erreur = QStringLiteral("--csv, --importer et --cartes ne vont pas ensemble.");
    return options;
}

QString TexteUsage() {
    return QStringLiteral(
        "Usage : rodazuve-resultats [--dossier DOSSIER] [--classe CLASSE] [--theme THEME]\n"
        "                           [--programme PROGRAMME] [--csv FICHIER]\n"
        "       rodazuve-resultats [--dossier DOSSIER] --importer LISTE [--classe CLASSE] [--essai]\n"
        "       rodazuve-resultats [--dossier DOSSIER] --cartes FICHIER.pdf [--classe CLASSE]\n"
        "                           [--par-page 8|10]\n"
        "Montre les résultats des élèves du dossier des scores (par défaut celui de\n"
        "rodazuve.ini). Avec --csv, écrit le CSV des lignes retenues par les filtres\n"
        "(« - » : la sortie standard) sans ouvrir de fenêtre.\n"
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

int ExecuterCsv(const TOptions& options, QTextStream& erreurs) {
    const QString dossier = DossierDe(options);
    TDossierLu lu = LireDossier(dossier);
    if (!lu.Lisible) {
        erreurs
            << QStringLiteral("Le dossier des scores « %1 » ne peut pas être lu.\n").arg(dossier);
        erreurs.flush();
        return kSortieDossierIllisible;
    }
    TModeleResultats modele;
    modele.Charger(std::move(lu));
    TFiltreResultats filtre;
    filtre.setSourceModel(&modele);
    TFiltres f;
    f.Classe = options.Classe;
    f.Theme = options.Theme;
    f.Programme = options.Programme;
    filtre.SetFiltres(f);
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
