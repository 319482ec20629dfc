/*
 * Turns the program's arguments into a TOptions and carries out the runs that export rows to a
 * file or to the standard output. LireOptions prints nothing and never exits: a bad command line
 * comes back as words in Erreur, to be tested before the other fields are used. An export run then
 * loads the folder, narrows its rows with the filters and gives back one of the kSortie codes. The
 * folder, filter and loading helpers also serve --difficultes and --historique, so changing them
 * changes those runs too.
 */
#include "resultats/lignecommande.h"

#include "resultats/exportation.h"
#include "resultats/modele.h"
#include "scores/dossierlecture.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

namespace resultats {

// Each option that takes a value only points valeur at its field; the end of the loop checks and
// stores the value in one place. An option given twice keeps its last value. The checks that
// involve several options wait until all arguments are read, since their order is free.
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
        else if (a == QLatin1String("--export"))
            valeur = &options.Export;
        else if (a == QLatin1String("--feuille"))
            valeur = &options.Feuille;
        else if (a == QLatin1String("--historique"))
            valeur = &options.Historique;
        else if (a == QLatin1String("--difficultes")) {
            // A flag takes no value: the continue skips the value check below, which would
            // otherwise swallow the next argument.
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
        // An empty value counts as missing, because an empty field means "not given" everywhere
        // else. A value may start with a dash, which lets "--csv -" through; so "--csv --classe"
        // takes "--classe" as the file name.
        if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
            options.Erreur = QStringLiteral("Il manque la valeur de %1.").arg(a);
            return options;
        }
        *valeur = arguments[++i];
    }
    if (!parPage.isEmpty()) {
        // Text that is no number converts to 0, so the test for 8 or 10 refuses it as well.
        options.ParPage = parPage.toInt();
        if (options.ParPage != 8 && options.ParPage != 10)
            options.Erreur = QStringLiteral("--par-page vaut 8 ou 10.");
    }
    // Only the verdict on the extension matters here: format is dropped, and ExecuterExport works
    // it out again from the same path.
    TFormat format;
    if (options.Erreur.isEmpty() && !options.Export.isEmpty() &&
        !FormatSelonExtension(options.Export, format))
        options.Erreur = QStringLiteral("--export : « %1 » ne finit ni par .csv, ni par .ods, "
                                        "ni par .xlsx, ni par .pdf.")
                             .arg(options.Export);
    // Each action asked for adds 1: "--csv a.csv --difficultes" gives 2 and is refused, while 0 is
    // accepted. --essai and --par-page only adjust an action, so they are not counted.
    const int actions = int(!options.Csv.isEmpty()) + int(!options.Export.isEmpty()) +
                        int(!options.Feuille.isEmpty()) + int(!options.Importer.isEmpty()) +
                        int(!options.Cartes.isEmpty()) + int(options.Difficultes) +
                        int(!options.Historique.isEmpty());
    // An error found earlier is kept rather than replaced by this one.
    if (options.Erreur.isEmpty() && actions > 1)
        options.Erreur = QStringLiteral(
            "--csv, --export, --feuille, --importer, --cartes, --difficultes et --historique "
            "ne vont pas ensemble.");
    return options;
}

// The exit codes and the default thresholds are written out in this text, not taken from the
// constants or settings: a change to either must be repeated here.
QString TexteUsage() {
    return QStringLiteral(
        "Usage : rodazuve-resultats [--dossier DOSSIER] [--classe CLASSE] [--theme THEME]\n"
        "                           [--programme PROGRAMME]\n"
        "                           [--csv FICHIER | --export FICHIER | --feuille FICHIER.pdf\n"
        "                            | --difficultes | --historique CODE]\n"
        "       rodazuve-resultats [--dossier DOSSIER] --importer LISTE [--classe CLASSE] "
        "[--essai]\n"
        "       rodazuve-resultats [--dossier DOSSIER] --cartes FICHIER.pdf [--classe CLASSE]\n"
        "                           [--par-page 8|10]\n"
        "Montre les résultats des élèves du dossier des scores (par défaut celui de\n"
        "rodazuve.ini). Avec --csv, écrit le CSV des lignes retenues par les filtres\n"
        "(« - » : la sortie standard) sans ouvrir de fenêtre. Avec --export, écrit ces\n"
        "lignes au format que donne l'extension du fichier (.csv, .ods, .xlsx ou .pdf) ;\n"
        "avec --feuille, la feuille de classe en PDF. Les filtres ignorent la casse.\n"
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
        "3 aucune ligne ne correspond aux filtres (--csv, --export, --feuille) ou des élèves\n"
        "n'ont pas pu être inscrits (--importer).\n");
}

QString DossierDe(const TOptions& options) {
    return options.Dossier.isEmpty() ? scores::DossierScoresEnLecture() : options.Dossier;
}

// Importer and Cartes do not make this true, nor does Aide.
bool SansFenetre(const TOptions& options) {
    return !options.Csv.isEmpty() || !options.Export.isEmpty() || !options.Feuille.isEmpty() ||
           options.Difficultes || !options.Historique.isEmpty();
}

TFiltres FiltresDe(const TOptions& options) {
    TFiltres f;
    f.Classe = options.Classe;
    f.Theme = options.Theme;
    f.Programme = options.Programme;
    // Typed by hand in a script: « cm2a » is the class CM2A.
    f.SansCasse = true;
    return f;
}

// On failure modele is left as it was and the message is already flushed, so the caller has only
// to return its exit code. A readable folder without any pupil is a success.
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
    return ExecuterExport(options, erreurs);
}

// The checks run in a fixed order that decides the exit code: folder unreadable (2), path refused
// (1), no row kept (3), then the writing itself. Export wins over Feuille, and Feuille over Csv,
// should several be set.
int ExecuterExport(const TOptions& options, QTextStream& erreurs) {
    const auto dire = [&](const QString& message) {
        erreurs << message << QLatin1Char('\n');
        erreurs.flush();
    };
    QString chemin = options.Csv;
    TFormat format = TFormat::Csv;
    if (!options.Export.isEmpty()) {
        chemin = options.Export;
        // The result is not tested because LireOptions has already refused an extension without a
        // format; options filled in another way need that same check first.
        FormatSelonExtension(chemin, format);
    } else if (!options.Feuille.isEmpty()) {
        chemin = options.Feuille;
        format = TFormat::Feuille;
    }
    TModeleResultats modele;
    if (!ChargerPourCommande(options, modele, erreurs))
        return kSortieDossierIllisible;
    // Declared after modele, so that it is destroyed before the model it points to. The rows it
    // keeps are handed on together with modele, not with the filter.
    TFiltreResultats filtre;
    filtre.setSourceModel(&modele);
    filtre.SetFiltres(FiltresDe(options));
    const std::vector<int> rangees = filtre.RangeesMontrees();
    if (const QString refus = RefusExport(chemin); !refus.isEmpty()) {
        dire(refus);
        return kSortieErreur;
    }
    // Leaving before anything is opened keeps an existing file of that name untouched when no row
    // is left. Without a filter the cause can only be an empty folder, hence the two messages.
    if (rangees.empty()) {
        dire(filtre.Filtres().EstVide()
                 ? QStringLiteral("Le dossier des scores « %1 » ne contient aucun élève : rien "
                                  "n'est écrit.")
                       .arg(DossierDe(options))
                 : QStringLiteral("Aucune ligne ne correspond aux filtres (%1) : rien n'est écrit.")
                       .arg(DescriptionFiltres(filtre.Filtres())));
        return kSortieAucuneLigne;
    }
    bool ecrit = false;
    // "-" means the standard output for CSV alone. The flush belongs to the test: write may only
    // have filled a buffer, and a full disk behind a redirection would show up just then.
    if (chemin == QLatin1String("-") && format == TFormat::Csv) {
        const QByteArray csv = TexteCsv(modele, rangees, QLocale());
        QFile sortie;
        ecrit = sortie.open(stdout, QIODevice::WriteOnly) && sortie.write(csv) == csv.size() &&
                sortie.flush();
    } else {
        const TEnTete enTete{DossierDe(options), QDateTime::currentDateTime(),
                             DescriptionFiltres(filtre.Filtres())};
        ecrit = EcrireExport(chemin, format, modele, rangees, enTete, QLocale());
    }
    if (!ecrit) {
        dire(QStringLiteral("Le fichier « %1 » ne peut pas être écrit.").arg(chemin));
        return kSortieErreur;
    }
    return kSortieOk;
}

} // namespace resultats
