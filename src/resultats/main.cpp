#include "resultats/commandesclasse.h"
#include "resultats/enregistrement.h"
#include "resultats/fenetreresultats.h"
#include "resultats/lignecommande.h"
#include "resultats/styleresultats.h"

#include "platform/application.h"
#include "platform/messagebox.h"
#include "platform/preparationpolices.h"
#include "platform/traductions.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <future>

#include <cstdio>

namespace {

// How long a start waits for the folder before showing the window without
// its rows: a reading of a class on a local disk or a good share is done well
// within it, so the window is laid out once, with its rows.
constexpr std::chrono::milliseconds kAttenteAvantFenetre{400};

}  // namespace

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const resultats::TOptions options = resultats::LireOptions(arguments);
    QTextStream erreurs(stderr);
    if (!options.Erreur.isEmpty()) {
        erreurs << options.Erreur << "\n" << resultats::TexteUsage();
        return resultats::kSortieErreur;
    }
    if (options.Aide) {
        QTextStream(stdout) << resultats::TexteUsage();
        return resultats::kSortieOk;
    }
    if (!options.Importer.isEmpty()) {
        QCoreApplication app(argc, argv);
        QTextStream sortie(stdout);
        return resultats::ExecuterImport(options, sortie, erreurs);
    }
    if (!options.Cartes.isEmpty()) {
        // Drawing text needs the fonts of a graphical application, never a
        // display: the cards are made from cron or ssh as well.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        return resultats::ExecuterCartes(options, erreurs);
    }
    if (!options.Feuille.isEmpty() || !options.Export.isEmpty()) {
        // A PDF draws its text and charts with widgets' fonts and styles,
        // never on a display: it is made from cron or ssh as well.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        platform::UseMetricCompatibleFonts();
        return resultats::ExecuterExport(options, erreurs);
    }
    if (resultats::SansFenetre(options)) {
        // For scripts and cron: no display needed.
        QCoreApplication app(argc, argv);
        if (options.Difficultes)
            return resultats::ExecuterDifficultes(options, erreurs);
        if (!options.Historique.isEmpty())
            return resultats::ExecuterHistorique(options, erreurs);
        return resultats::ExecuterCsv(options, erreurs);
    }

    platform::PreparationPolices polices;
    QApplication app(argc, argv);
    polices.ApplicationPrete();
    // The folder and filters of the last session, unless the command line
    // names others; a folder gone since is forgotten. The folder is read on
    // another thread while the window is made.
    const resultats::TSession session = resultats::SessionMemorisee();
    const bool ancienDossier = options.Dossier.isEmpty() && !session.Dossier.isEmpty() &&
                               resultats::DossierLisible(session.Dossier);
    const QString dossier = ancienDossier ? session.Dossier : resultats::DossierDe(options);
    // It measures the table's texts too, once the names of the fonts are
    // set up, in the table's font.
    std::promise<QFont> policeTableau;
    std::future<resultats::TLectureDossier> lecture =
        std::async(std::launch::async, [dossier, police = policeTableau.get_future().share()] {
            return resultats::LireDossierEnAvance(dossier, police);
        });
    polices.Attendre();
    QApplication::setStyle(new resultats::TStyleResultats);
    QGuiApplication::setDesktopFileName(QStringLiteral(TAVO_DESKTOP_ID));
    platform::UseMetricCompatibleFonts();
    policeTableau.set_value(QApplication::font("QTableView"));
    platform::ChargerTraductionsQt();
    platform::SetHelpFile(platform::HelpFileNameFor(platform::ProgramFilePath()));
    resultats::TFenetreResultats fenetre;
    // The size it was designed at, or the screen's when that is smaller:
    // a window past the screen's edge hides the chart's axis.
    const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
    fenetre.resize(std::min(1280, ecran.width()), std::min(760, ecran.height()));
    // A folder that takes its time (a school's share over a slow network)
    // must not leave the teacher with no window at all: past a moment the
    // window comes first, and its rows when the reading ends.
    if (lecture.wait_for(kAttenteAvantFenetre) != std::future_status::ready) {
        fenetre.show();
        QCoreApplication::processEvents();
    }
    fenetre.OuvrirDossier(dossier, lecture.get());
    resultats::TFiltres filtres;
    filtres.Classe = options.Classe;
    filtres.Theme = options.Theme;
    filtres.Programme = options.Programme;
    if (filtres.EstVide())
        fenetre.ReprendreSession(session);
    else
        fenetre.ChoisirFiltres(filtres);
    // Shown with its rows, summary and chart: each is laid out once, at
    // the window's size (the chart's axes laid out for an empty chart, then
    // again for its bars, cost as much as the rest of the window).
    fenetre.MettreAJourResume();
    fenetre.show();
    if (!resultats::DossierLisible(dossier))
        platform::SystemMessageBox(
            &fenetre,
            QStringLiteral("Le dossier des scores « %1 » ne peut pas être lu.\r"
                           "Choisissez-en un autre par Fichier, Ouvrir un dossier…")
                .arg(dossier),
            QStringLiteral("Résultats des élèves"), platform::BoxIcon::Warning);
    return app.exec();
}
