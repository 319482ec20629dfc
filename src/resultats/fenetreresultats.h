#pragma once

// The teacher's main window: the table of results with its filters, the
// summary per exercise with its chart, the exports, and the live refresh
// of the folder. Everything it shows comes from the model; it writes no
// file but the exports the teacher asks for, the pupils of an imported
// class list and the class's settings file.

#include "resultats/enregistrement.h"
#include "resultats/exportation.h"
#include "resultats/feuilleclasse.h"
#include "resultats/modele.h"
#include "resultats/resume.h"
#include "resultats/vuefeuille.h"

#include <QFont>
#include <QMainWindow>
#include <QTimer>

#include <future>
#include <memory>
#include <optional>
#include <vector>

class QChartView;
class QComboBox;
class QLabel;
class QPrinter;
class QFileSystemWatcher;

namespace Ui {
class TFenetreResultats;
}

namespace resultats {

// The widest text of each of the table's columns in a font, in pixels (-1
// for a column without any text).
struct TLargeursTextes {
    QFont Police;
    std::vector<int> Largeurs;
};
TLargeursTextes LargeursDesTextes(const TDossierLu& lu, const QFont& police);

// A folder read ahead of the window that shows it (on another thread while
// the window is made): its files, and the fingerprint taken before they
// were read (a change during the reading shows at the next look); its
// texts' widths when a font was given, which the table then need not
// measure (in its own font only).
struct TLectureDossier {
    QString Dossier; // clean and absolute
    QByteArray Empreinte;
    TDossierLu Lu;
    std::optional<TLargeursTextes> Largeurs;
};
TLectureDossier LireDossierEnAvance(const QString& dossier);
// The same, the texts then measured in the font that `police` gives
// (once the program has set its fonts up).
TLectureDossier LireDossierEnAvance(const QString& dossier, std::shared_future<QFont> police);

class TFenetreResultats : public QMainWindow {
    Q_OBJECT
public:
    explicit TFenetreResultats(QWidget* parent = nullptr);
    ~TFenetreResultats() override;

    // Shows the folder's pupils and watches it from now on.
    void OuvrirDossier(const QString& dossier);
    // The same with the folder read already (read again if it is another).
    void OuvrirDossier(const QString& dossier, TLectureDossier lecture);
    QString Dossier() const { return dossier_; }

    // Reads the folder again when its files changed (or always, when
    // forced), keeping the sort, the filters and the selection.
    void Actualiser(bool force = false);

    // Sets the filters as the teacher would in the boxes.
    void ChoisirFiltres(const TFiltres& filtres);

    // The exports of the rows shown; false when the file could not be
    // written (the teacher has been told).
    bool Exporter(const QString& chemin, TFormat format);
    bool ExporterCsv(const QString& chemin);
    bool ExporterPdf(const QString& chemin);
    bool ExporterFeuillePdf(const QString& chemin);

    // The class sheets of the rows shown, and the window that shows them.
    std::vector<TFeuilleClasse> Feuilles() const;
    void MontrerFeuille();
    TVueFeuille* VueFeuille() const { return vueFeuille_; }
    // The sheets printed on a printer set up (and the print dialog, which
    // proposes a PDF file of the usual name when there is no printer).
    void ImprimerFeuille(QPrinter& imprimante);
    void DemanderImpression();

    // The class the rows shown belong to ("" for several), for the names
    // proposed to the exports.
    QString ClasseMontree() const;

    // The class's set-up (fenetreclasse.cpp): the import of a class list
    // with its preview, the code cards of the pupils of the class chosen
    // (all when none is). The import and the class's settings are the only
    // writes in the scores folder.
    void ImporterListe(const QString& chemin);
    bool ExporterCartes(const QString& chemin, int parPage = 8);
    // The exercise's settings for every account of the folder.
    void ReglerExercice();

    // What the fall-back poll does every few seconds: read the folder again
    // if its files changed.
    // Cheap when nothing changed, whatever the folder's size: one look at
    // the folder's own identity and times, and the whole listing only when
    // they changed, when the folder changed within the last seconds (coarse
    // times could hide a second change), or at every kSondagesParLecture-th
    // poll (a program that rewrites a file in place changes no time of the
    // folder's; the watcher sees those where it works).
    void Sonder();
    // How many polls read the whole listing, for the tests.
    int LecturesDuSondage() const { return lecturesSondage_; }

    // The summary and the chart of the rows shown, at once (they follow the
    // rows by themselves once the current event is over).
    void MettreAJourResume();

    // The summary the status bar shows.
    QString Etat() const;
    QChartView* Graphique() const { return graphique_; }

    TModeleResultats* Modele() const { return modele_; }
    TFiltreResultats* Filtre() const { return filtre_; }
    Ui::TFenetreResultats* Formulaire() const { return ui_.get(); }
    QTimer& MinuterieSondage() { return sondage_; }

    // The session to remember: the folder, the filters and the chart's
    // exercise; and one given back (the filters apply when the folder is
    // the one remembered).
    TSession Session() const;
    void ReprendreSession(const TSession& session);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Shows a folder's reading, keeping the sort, the filters and the
    // selection.
    void Charger(QByteArray empreinte, TDossierLu lu,
                 const std::optional<TLargeursTextes>& largeurs = std::nullopt);
    void FiltresChanges();
    void MontrerGraphique();
    void AjusterColonnes(const std::optional<TLargeursTextes>& mesurees);
    void RemplirFiltres();
    void Surveiller();
    void ChangementVu();
    void DemanderDossier();
    // The save dialog of an export, then the export.
    void Demander(TFormat format);
    void Exporte(const QString& chemin);
    void Avertir(const QString& texte);
    void AjouterActionsClasse();
    void DemanderImport();
    void DemanderCartes();
    void ImprimerCartes();

    std::unique_ptr<Ui::TFenetreResultats> ui_;
    TModeleResultats* modele_;
    TFiltreResultats* filtre_;
    QChartView* graphique_;
    QLabel* resumeEtat_;
    TVueFeuille* vueFeuille_ = nullptr;
    std::vector<TResumeTheme> resumes_;
    QFileSystemWatcher* surveillant_ = nullptr;
    QTimer sondage_; // the fall-back poll, for folders that send no notice
    QTimer attente_; // gathers the notices of one save into one reading
    QTimer resume_;
    QString dossier_;
    QByteArray empreinte_;
    QByteArray etatDossier_;   // the folder's identity and times at the last poll
    int sondagesSautes_ = 0;   // polls since the last whole listing
    int lecturesSondage_ = 0;
    bool peinte_ = false; // the first frame is out
};

} // namespace resultats
