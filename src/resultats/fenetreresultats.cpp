/*
 * Builds the teacher's results window and keeps its table, summary, chart and status text in step
 * with one folder of score files. A folder's reading, made here or ahead on another thread, goes
 * through Charger into the model; the filter picks the rows to show, and a zero-delay timer then
 * rebuilds the summary from them. File notices, after a short wait, and a regular poll both end in
 * Actualiser, which compares fingerprints before it reads anything again. Exports, class sheets
 * and printing take the rows the filter shows at that moment. OuvrirDossier has to come first:
 * until it has set the folder, refreshes and polls return at once.
 */
#include "resultats/fenetreresultats.h"
#include "resultats/vuesjournaux.h"

#include "resultats/enregistrement.h"
#include "resultats/exportation.h"
#include "resultats/delegue.h"
#include "resultats/impression.h"
#include "resultats/largeurs.h"
#include "resultats/nomsexercices.h"
#include "resultats/resume.h"
#include "ui_fenetreresultats.h"

#include "platform/application.h"
#include "platform/messagebox.h"

#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QDateTime>
#include <QShowEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QSet>
#include <QStatusBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <sys/stat.h>
#include <ctime>

namespace resultats {

namespace {

// Multiplied by kSondagesParLecture, this sets the longest time between two listings of a calm
// folder: 3 s times 10 polls is 30 s.
constexpr int kSondageMs = 3000;
// One poll in this many lists the folder even when its times say nothing
// changed: a change in place by a program that takes no lock file shows
// within half a minute.
constexpr int kSondagesParLecture = 10;
// Each notice restarts this wait, so the reading comes 300 ms after the last notice of a burst,
// not after the first.
constexpr int kAttenteMs = 300;
// Past this many files, only the folder is watched (a change of one file's
// content then shows at the next poll), to stay far from the system's limit
// on watches.
constexpr int kFichiersSurveilles = 1000;

const QString kCaption = QStringLiteral("Résultats des élèves");

// The boxes hold the values of the files as their data, and show them in
// words where they have words (the themes).
void Remplir(QComboBox* combo, const QString& tous, const QStringList& valeurs,
             QString (*nom)(const QString&) = nullptr) {
    // The choice is remembered by its data, since its position and its wording can differ in the
    // new list. Signals are blocked because clearing and refilling would otherwise run the filters
    // on a half-filled box; the caller must therefore apply the filters itself afterwards, as
    // Charger does.
    const QString courant = combo->currentData().toString();
    const QSignalBlocker bloque(combo);
    combo->clear();
    combo->addItem(tous, QString());
    for (const QString& v : valeurs)
        combo->addItem(nom ? nom(v) : v, v);
    // A value that has gone from the data stays chosen: the teacher chose it.
    int at = combo->findData(courant);
    if (at < 0) {
        combo->addItem(courant, courant);
        at = combo->count() - 1;
    }
    // No choice means the entry for everything, which was added first and so stands at index 0.
    combo->setCurrentIndex(courant.isEmpty() ? 0 : at);
}

// A row's identity across readings: file, theme and programme.
using Cle = QString;

// `row` is a row of the source model, so callers map a table index through the filter first. The
// separator is a null character, which a file name cannot contain, so the file part cannot run
// into the theme. A row without a score is known by its file alone.
Cle CleDe(const TModeleResultats& modele, int row) {
    const TScoreLu* s = modele.ScoreDe(row);
    const QChar sep(0);
    return s ? modele.EleveDe(row).Fichier + sep + s->Theme + sep + s->Programme
             : modele.EleveDe(row).Fichier;
}

} // namespace

TFenetreResultats::TFenetreResultats(QWidget* parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::TFenetreResultats>()),
      modele_(new TModeleResultats(this)), filtre_(new TFiltreResultats(this)),
      // Made with its chart: a view made without one makes a chart of its
      // own first (its theme, fonts and layout), only to be replaced.
      graphique_(new QChartView(CreerGraphique(nullptr))) {
    ui_->setupUi(this);
    filtre_->setSourceModel(modele_);
    ui_->TableResultats->setModel(filtre_);
    ui_->TableResultats->setItemDelegate(new TDelegueResultats(ui_->TableResultats));
    // The arrow in the header starts from the model's own sort, so that what the header shows
    // agrees with the order of the rows.
    ui_->TableResultats->horizontalHeader()->setSortIndicator(modele_->ColonneTri(),
                                                              modele_->OrdreTri());
    ui_->TableResultats->verticalHeader()->setVisible(false);
    // Rows of one height: the header then keeps no size per row, which a
    // new filter on 400,000 rows would otherwise lay out again.
    ui_->TableResultats->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ui_->TableResultats->verticalHeader()->setDefaultSectionSize(
        ui_->TableResultats->fontMetrics().height() + 6);
    ui_->TableResultats->horizontalHeader()->setStretchLastSection(true);

    auto* zone = new QVBoxLayout(ui_->ZoneGraphique);
    zone->setContentsMargins(0, 0, 0, 0);
    zone->addWidget(graphique_);
    graphique_->setRenderHint(QPainter::Antialiasing);
    connect(ui_->ComboGraphique, &QComboBox::currentIndexChanged, this,
            &TFenetreResultats::MontrerGraphique);
    // The summary stays in the status bar's body, where a menu's passing
    // tip or an export's message hides it only while they last.
    resumeEtat_ = new QLabel(this);
    resumeEtat_->setObjectName(QStringLiteral("LabelEtat"));
    statusBar()->addWidget(resumeEtat_, 1);
    // The sizes below give the first split; these factors then share out later growth of the
    // window 3 to 2.
    ui_->Splitter->setStretchFactor(0, 3);
    ui_->Splitter->setStretchFactor(1, 2);
    ui_->Splitter->setSizes({780, 420});
    ui_->LayoutResume->setStretchFactor(ui_->TableResume, 1);
    ui_->TableResume->setColumnCount(6);
    ui_->TableResume->setHorizontalHeaderLabels(
        {QStringLiteral("Exercice"), QStringLiteral("Programme"), QStringLiteral("Élèves"),
         QStringLiteral("Moyenne"), QStringLiteral("Médiane"), QStringLiteral("76 et plus")});
    ui_->TableResume->verticalHeader()->setVisible(false);
    ui_->TableResume->setItemDelegate(new TDelegueResultats(ui_->TableResume));
    ui_->LayoutResume->setStretchFactor(ui_->ZoneGraphique, 2);

    // The first entries are added before the signals are connected: adding to an empty box changes
    // its current index, which would run FiltresChanges while the other boxes are still empty.
    ui_->ComboClasse->addItem(QStringLiteral("(toutes)"), QString());
    ui_->ComboProgramme->addItem(QStringLiteral("(tous)"), QString());
    ui_->ComboTheme->addItem(QStringLiteral("(tous)"), QString());
    for (QComboBox* combo : {ui_->ComboClasse, ui_->ComboProgramme, ui_->ComboTheme})
        connect(combo, &QComboBox::currentIndexChanged, this, &TFenetreResultats::FiltresChanges);
    connect(ui_->EditRecherche, &QLineEdit::textChanged, this, &TFenetreResultats::FiltresChanges);

    connect(ui_->ActionOuvrir, &QAction::triggered, this, &TFenetreResultats::DemanderDossier);
    connect(ui_->ActionActualiser, &QAction::triggered, this, [this] { Actualiser(true); });
    const std::pair<QAction*, TFormat> exports[] = {{ui_->ActionCsv, TFormat::Csv},
                                                    {ui_->ActionOds, TFormat::Ods},
                                                    {ui_->ActionXlsx, TFormat::Xlsx},
                                                    {ui_->ActionPdf, TFormat::Pdf},
                                                    {ui_->ActionFeuillePdf, TFormat::Feuille}};
    // The format is copied into the lambda under a new name: the action fires long after this
    // array is gone, and before C++20 a structured binding cannot be captured directly.
    for (const auto& [action, format] : exports)
        connect(action, &QAction::triggered, this, [this, f = format] { Demander(f); });
    connect(ui_->ActionFeuille, &QAction::triggered, this, &TFenetreResultats::MontrerFeuille);
    connect(ui_->ActionImprimer, &QAction::triggered, this, &TFenetreResultats::DemanderImpression);

    connect(ui_->ActionQuitter, &QAction::triggered, this, &QWidget::close);
    connect(ui_->ActionAide, &QAction::triggered, this,
            [] { platform::HelpCommand(platform::HelpCmd::Contents); });

    // The summary follows whatever changes the rows shown, once for all the
    // changes of one event.
    resume_.setSingleShot(true);
    resume_.setInterval(0);
    connect(&resume_, &QTimer::timeout, this, &TFenetreResultats::MettreAJourResume);
    // Starting a timer that is already pending only restarts it, so a reset followed by several
    // row signals still gives a single timeout.
    const auto plusTard = [this] { resume_.start(); };
    connect(filtre_, &QAbstractItemModel::modelReset, this, plusTard);
    connect(filtre_, &QAbstractItemModel::layoutChanged, this, plusTard);
    connect(filtre_, &QAbstractItemModel::rowsInserted, this, plusTard);
    connect(filtre_, &QAbstractItemModel::rowsRemoved, this, plusTard);

    // The timers are only set up here. OuvrirDossier starts the poll, and ChangementVu starts the
    // short wait.
    sondage_.setInterval(kSondageMs);
    connect(&sondage_, &QTimer::timeout, this, &TFenetreResultats::Sonder);
    attente_.setSingleShot(true);
    attente_.setInterval(kAttenteMs);
    connect(&attente_, &QTimer::timeout, this, [this] { Actualiser(false); });
    AjouterActionsClasse();
    InstallerVuesJournaux(this);
    // Run once without a folder, so that the status text and the chart have their empty state
    // before anything is opened.
    MettreAJourResume();
}

// Defined here and not in the header because the unique_ptr needs the complete
// Ui::TFenetreResultats to delete it, and the header only declares that type.
TFenetreResultats::~TFenetreResultats() = default;

// A spontaneous show event comes from the window system, for instance when a minimised window is
// restored. Those are left alone, so the window asks for the keyboard only when the program itself
// shows it.
void TFenetreResultats::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // In a session without a window manager nobody gives the window the
    // keyboard (F1, the menus' keys): it takes it itself, as the
    // exercise's window does.
    if (!event->spontaneous())
        activateWindow();
}

void TFenetreResultats::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    if (peinte_)
        return;
    // Set before the timer is queued, so that later repaints return above and the button is set up
    // only once.
    peinte_ = true;
    // The search's clear button looks its picture up in the icon themes,
    // which costs as much as the rest of the window's set-up: it comes
    // once the first frame is out (the box is empty at the start but for
    // a session's search, whose button then shows a moment later).
    QTimer::singleShot(0, this, [this] { ui_->EditRecherche->setClearButtonEnabled(true); });
}

void TFenetreResultats::closeEvent(QCloseEvent* event) {
    MemoriserSession(Session());
    // The help window is the program's too: it goes with the main one, and
    // the program ends.
    platform::HelpCommand(platform::HelpCmd::Quit);
    // The sheet window exists only once MontrerFeuille has been called, hence the test. Closing it
    // here keeps it from outliving the main window on the screen.
    if (vueFeuille_)
        vueFeuille_->close();
    QMainWindow::closeEvent(event);
}

// The class, programme and theme come from the filter, but the search comes from its box: the
// filter holds it trimmed, while the session keeps it as typed.
TSession TFenetreResultats::Session() const {
    const TFiltres& f = filtre_->Filtres();
    return {dossier_,    f.Classe, f.Programme, f.Theme, ui_->EditRecherche->text(),
            ui_->ComboGraphique->currentData().toString()};
}

// Call this after OuvrirDossier: the remembered path is made absolute and clean in the same way as
// dossier_ and must equal it, otherwise nothing is restored, not even the chart's exercise.
void TFenetreResultats::ReprendreSession(const TSession& session) {
    if (session.Dossier.isEmpty() ||
        QDir::cleanPath(QFileInfo(session.Dossier).absoluteFilePath()) != dossier_)
        return;
    TFiltres f;
    f.Classe = session.Classe;
    f.Programme = session.Programme;
    f.Theme = session.Theme;
    f.Recherche = session.Recherche;
    ChoisirFiltres(f);
    // Done at once instead of waiting for the timer: the chart's box is refilled here from the
    // filtered rows, and the search for the remembered exercise below must look in the new list.
    // An exercise no longer in it leaves the box as the summary set it.
    MettreAJourResume();
    const int at = ui_->ComboGraphique->findData(session.Graphique);
    if (at >= 0)
        ui_->ComboGraphique->setCurrentIndex(at);
}

namespace {

// Gives each folder one spelling so that paths can be compared as text. From /home/ecole,
// "classes/../scores/" becomes "/home/ecole/scores". Symbolic links are not resolved, so two links
// to one folder stay different.
QString DossierPropre(const QString& dossier) {
    return QDir::cleanPath(QFileInfo(dossier).absoluteFilePath());
}

// A new answer changes the journal alone, not the folder.
QByteArray Empreinte(const QString& dossier) {
    return EmpreinteDossier(dossier) + EmpreinteJournaux(dossier);
}

} // namespace

TLectureDossier LireDossierEnAvance(const QString& dossier) {
    TLectureDossier lecture;
    // OuvrirDossier compares this path with its own to decide whether the reading fits, so it must
    // be cleaned by the same function.
    lecture.Dossier = DossierPropre(dossier);
    lecture.Empreinte = Empreinte(lecture.Dossier);
    lecture.Lu = LireDossier(lecture.Dossier);
    return lecture;
}

// The folder is read first and only then does get() wait for the font, so the reading can go on
// while the program sets its fonts up. The future is a shared one because get() is called twice,
// which a plain std::future does not allow.
TLectureDossier LireDossierEnAvance(const QString& dossier, std::shared_future<QFont> police) {
    TLectureDossier lecture = LireDossierEnAvance(dossier);
    // A font of this thread's own: a font's copies share what it found in
    // the font database, which the window's thread looks up meanwhile.
    QFont propre = police.get();
    // Changing a property makes this copy detach from the data it shares. The value is flipped
    // because setting the one it already has may change nothing, and flipped back so that the font
    // measures exactly as before.
    propre.setStrikeOut(!propre.strikeOut());
    propre.setStrikeOut(!propre.strikeOut());
    lecture.Largeurs = LargeursDesTextes(lecture.Lu, propre);
    // The result carries the font as given, not the private copy. AjusterColonnes compares it with
    // the table's font before it uses these widths.
    lecture.Largeurs->Police = police.get();
    return lecture;
}

TLargeursTextes LargeursDesTextes(const TDossierLu& lu, const QFont& police) {
    // Each column's distinct texts among all the rows, shown or not (a
    // search cleared later finds the columns wide enough): a folder's rows
    // share few of them.
    QSet<QString> textes[NbColonnes];
    // Attempts and scores are gathered as numbers first, so each distinct value is turned into
    // text once: a thousand rows with a score of 80 give one "80" to measure.
    QSet<int> nombres[2];
    QSet<std::pair<QString, QString>> exercices;
    for (const TEleveLu& e : lu.Eleves) {
        // This array is indexed with the column number itself, so it relies on ColClasse being 0
        // and on the columns following in the order class, name, first name, code. Change both
        // together.
        const QString* champs[] = {&e.Classe, &e.Nom, &e.Prenom, &e.Code};
        for (int c = ColClasse; c <= ColCode; ++c)
            textes[c].insert(*champs[c]);
        for (const TScoreLu& sc : e.Scores) {
            nombres[0].insert(sc.Essais);
            nombres[1].insert(sc.Score);
            exercices.insert({sc.Theme, sc.Programme});
        }
        textes[ColEtat].insert(e.Etat());
    }
    for (int k = 0; k < 2; ++k)
        for (int n : nombres[k])
            textes[k == 0 ? ColEssais : ColScore].insert(QString::number(n));
    // Names are looked up once for each distinct pair of theme and programme, not once for each
    // row.
    for (const auto& [theme, programme] : exercices) {
        textes[ColTheme].insert(NomExercice(theme, programme));
        if (!programme.isEmpty())
            textes[ColProgramme].insert(programme);
    }
    std::vector<QStringList> colonnes;
    for (const QSet<QString>& t : textes)
        colonnes.push_back(t.values());
    TLargeursTextes largeurs{police, LargeursMax(police, colonnes)};
    // A set is empty only when no row gave its column a text, as for the scores of a folder where
    // nobody has one yet. The mark -1 keeps that apart from a measured width of 0.
    for (int c = 0; c < NbColonnes; ++c)
        if (textes[c].isEmpty())
            largeurs.Largeurs[static_cast<size_t>(c)] = -1;
    return largeurs;
}

void TFenetreResultats::OuvrirDossier(const QString& dossier) {
    // The empty reading names no folder, so it cannot match and the other overload reads the files
    // itself.
    OuvrirDossier(dossier, TLectureDossier{});
}

void TFenetreResultats::OuvrirDossier(const QString& dossier, TLectureDossier lecture) {
    dossier_ = DossierPropre(dossier);
    empreinte_.clear();
    // Charger carries the selection over by file name, theme and programme, without the folder.
    // Left in place, a selection in the old folder would pick out a pupil of the new one whose
    // file has the same name.
    ui_->TableResultats->selectionModel()->clearSelection();
    if (!dossier_.isEmpty() && lecture.Dossier == dossier_)
        Charger(std::move(lecture.Empreinte), std::move(lecture.Lu), lecture.Largeurs);
    else
        Actualiser(true);
    // Restarts the interval if the poll was already running, so the first poll of the new folder
    // comes a full period after it was opened.
    sondage_.start();
}

void TFenetreResultats::Actualiser(bool force) {
    if (dossier_.isEmpty())
        return;
    // Taken before the files are read and stored with them: a file written in between leaves an
    // outdated fingerprint here, and the next unforced call reads again. When nothing changed, an
    // unforced call costs this fingerprint and no reading.
    const QByteArray empreinte = Empreinte(dossier_);
    if (!force && empreinte == empreinte_)
        return;
    Charger(empreinte, LireDossier(dossier_));
}

void TFenetreResultats::Charger(QByteArray empreinte, TDossierLu lu,
                                const std::optional<TLargeursTextes>& largeurs) {
    empreinte_ = std::move(empreinte);

    // The table's indexes do not survive the new data, so the selected rows and the current one
    // are noted by key before the model is loaded.
    QSet<Cle> choisies;
    Cle courante;
    const QModelIndex courant = ui_->TableResultats->currentIndex();
    if (courant.isValid())
        courante = CleDe(*modele_, filtre_->mapToSource(courant).row());
    for (const QModelIndex& i : ui_->TableResultats->selectionModel()->selectedRows())
        choisies.insert(CleDe(*modele_, filtre_->mapToSource(i).row()));

    modele_->Charger(std::move(lu));
    // The order matters: the boxes are refilled from the new data with their signals blocked, then
    // FiltresChanges reads them and applies the filters, and the selection is looked for last,
    // among the rows that remain shown.
    RemplirFiltres();
    FiltresChanges();
    AjusterColonnes(largeurs);

    if (!choisies.isEmpty() || courant.isValid()) {
        QItemSelection selection;
        QModelIndex nouveauCourant;
        for (int row = 0; row < filtre_->rowCount(); ++row) {
            const int source = filtre_->mapToSource(filtre_->index(row, 0)).row();
            const Cle cle = CleDe(*modele_, source);
            // The whole width is selected because selectedRows(), used above at the next reading,
            // counts a row only when all its columns are selected.
            if (choisies.contains(cle))
                selection.select(filtre_->index(row, 0), filtre_->index(row, NbColonnes - 1));
            if (courant.isValid() && cle == courante)
                nouveauCourant = filtre_->index(row, courant.column());
        }
        QItemSelectionModel* s = ui_->TableResultats->selectionModel();
        // The current cell moves without touching the selection, which is then replaced as a
        // whole. In the other direction the two stay independent too: a current row need not be a
        // selected one.
        if (nouveauCourant.isValid())
            s->setCurrentIndex(nouveauCourant, QItemSelectionModel::NoUpdate);
        s->select(selection, QItemSelectionModel::ClearAndSelect);
    }
    // Comes after the model is loaded, since the names of the files to watch are taken from it.
    Surveiller();
    setWindowTitle(QStringLiteral("Résultats des élèves - %1").arg(dossier_));
}

void TFenetreResultats::Sonder() {
    if (dossier_.isEmpty())
        return;
    struct stat st {};
    QByteArray etat;
    bool calme = false;
    if (::stat(QFile::encodeName(dossier_).constData(), &st) == 0) {
        // The device and inode reveal a folder replaced by another of the same name. The
        // modification and status-change times reveal files added, removed or renamed. If stat
        // fails, the text stays empty and calme stays false, so the poll goes on to Actualiser.
        etat = QByteArray::number(qulonglong(st.st_dev)) + ':' +
               QByteArray::number(qulonglong(st.st_ino)) + ':' +
               QByteArray::number(qlonglong(st.st_mtim.tv_sec)) + '.' +
               QByteArray::number(qlonglong(st.st_mtim.tv_nsec)) + ':' +
               QByteArray::number(qlonglong(st.st_ctim.tv_sec)) + '.' +
               QByteArray::number(qlonglong(st.st_ctim.tv_nsec));
        // 2 s: the coarsest times, on FAT.
        calme = st.st_mtim.tv_sec + 2 < ::time(nullptr);
    }
    // The counter goes up only for a calm folder with the same identity and times. After a
    // listing, nine such polls return here with counts 1 to 9; the tenth reaches 10, fails the
    // test and lists. For calme, a folder changed at second 100 counts as calm from second 103,
    // since 100 + 2 must be less than the present time.
    if (calme && etat == etatDossier_ && ++sondagesSautes_ < kSondagesParLecture)
        return;
    etatDossier_ = etat;
    sondagesSautes_ = 0;
    ++lecturesSondage_;
    // Not forced: the listing only makes the fingerprint, and the files are read again only if it
    // differs.
    Actualiser(false);
}

// The watcher is made anew after each reading, so its paths match the files just read, including
// those that were replaced or appeared. Deleting it is possible because its signals only start a
// timer and never lead here directly.
void TFenetreResultats::Surveiller() {
    delete surveillant_;
    surveillant_ = new QFileSystemWatcher(this);
    // An unreadable folder gets a watcher without paths, and the poll alone notices when it can be
    // read again.
    if (!DossierLisible(dossier_))
        return;
    surveillant_->addPath(dossier_);
    const auto& eleves = modele_->Dossier().Eleves;
    if (eleves.size() <= kFichiersSurveilles) {
        QStringList fichiers;
        for (const TEleveLu& e : eleves) {
            // A pupil may have a journal without a score file, or the reverse, so each is tested
            // on its own.
            if (!e.Fichier.isEmpty())
                fichiers << dossier_ + QLatin1Char('/') + e.Fichier;
            if (e.Journal.Present())
                fichiers << dossier_ + QLatin1Char('/') + e.Journal.Fichier;
        }
        // Qt prints a warning when it is given an empty list of paths.
        if (!fichiers.isEmpty())
            surveillant_->addPaths(fichiers);
    }
    connect(surveillant_, &QFileSystemWatcher::directoryChanged, this,
            &TFenetreResultats::ChangementVu);
    connect(surveillant_, &QFileSystemWatcher::fileChanged, this, &TFenetreResultats::ChangementVu);
}

// Only starts the wait. Reading here would go through Charger to Surveiller, which deletes the
// very watcher that is sending this signal.
void TFenetreResultats::ChangementVu() {
    attente_.start();
}

// An empty class, programme or theme leaves its box as it stands, whereas the search text is
// replaced in any case.
void TFenetreResultats::ChoisirFiltres(const TFiltres& filtres) {
    auto choisir = [](QComboBox* combo, const QString& valeur) {
        if (valeur.isEmpty())
            return;
        // An exact match wins; the loop below looks for another letter case only when there is
        // none. The comparison is with the stored value, not with the words shown.
        int at = combo->findData(valeur);
        // From the command line, typed in any letter case.
        for (int i = 0; i < combo->count() && at < 0; ++i)
            if (combo->itemData(i).toString().compare(valeur, Qt::CaseInsensitive) == 0)
                at = i;
        // A value the data does not have is added and chosen, so the filter asked for still
        // applies instead of being dropped without a word.
        if (at < 0) {
            combo->addItem(valeur, valeur);
            at = combo->count() - 1;
        }
        combo->setCurrentIndex(at);
    };
    choisir(ui_->ComboClasse, filtres.Classe);
    choisir(ui_->ComboProgramme, filtres.Programme);
    choisir(ui_->ComboTheme, filtres.Theme);
    ui_->EditRecherche->setText(filtres.Recherche);
    // Called even if the boxes have already signalled: setting a box to what it holds sends no
    // signal.
    FiltresChanges();
}

void TFenetreResultats::RemplirFiltres() {
    Remplir(ui_->ComboClasse, QStringLiteral("(toutes)"), modele_->Classes());
    Remplir(ui_->ComboProgramme, QStringLiteral("(tous)"), modele_->Programmes());
    // The lambda captures nothing, which is what lets it pass as the plain function pointer that
    // Remplir takes.
    Remplir(ui_->ComboTheme, QStringLiteral("(tous)"), modele_->Themes(),
            [](const QString& theme) { return NomExercice(theme, QStringLiteral("TAVODPR")); });
}

void TFenetreResultats::FiltresChanges() {
    TFiltres f;
    f.Classe = ui_->ComboClasse->currentData().toString();
    f.Programme = ui_->ComboProgramme->currentData().toString();
    f.Theme = ui_->ComboTheme->currentData().toString();
    f.Recherche = ui_->EditRecherche->text().trimmed();
    filtre_->SetFiltres(f);
    // Started here as well, so the summary is rebuilt even when the new filters change no row and
    // the filter model sends no signal.
    resume_.start();
}

void TFenetreResultats::MettreAJourResume() {
    // Up to date with every change so far: a summary asked for by one of
    // them would be the same.
    resume_.stop();
    // These are rows of the source model, not of the table, so they can be given to modele_
    // directly below.
    const std::vector<int> rangees = filtre_->RangeesMontrees();
    const std::vector<TResumeTheme> resumes = Resumer(*modele_, rangees);
    const QLocale locale;

    QTableWidget* table = ui_->TableResume;
    // The headers stay: set again, the header would measure them again.
    table->clearContents();
    table->setRowCount(static_cast<int>(resumes.size()));
    // One set for each of the six columns the constructor gave the table. Only distinct texts are
    // then handed over to fit the widths.
    std::vector<QSet<QString>> distincts(6);
    for (int r = 0; r < static_cast<int>(resumes.size()); ++r) {
        const TResumeTheme& res = resumes[static_cast<size_t>(r)];
        const QString cells[] = {NomExercice(res),
                                 res.Programme,
                                 QString::number(res.Eleves),
                                 TexteNombre(res.Moyenne, locale),
                                 TexteNombre(res.Mediane, locale),
                                 QString::number(res.AuDessus)};
        for (int c = 0; c < 6; ++c) {
            // The table owns the item once it is set and deletes it at the next clearContents.
            auto* item = new QTableWidgetItem(cells[c]);
            if (c >= 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(r, c, item);
            distincts[static_cast<size_t>(c)].insert(cells[c]);
        }
    }
    std::vector<QStringList> textes;
    for (const QSet<QString>& d : distincts)
        textes.push_back(d.values());
    AjusterAuxTextes(table, textes);

    // The chart's box is filled in the order of resumes_, and MontrerGraphique uses the box's
    // index to find its entry. The two must be replaced together, with the box's signals blocked
    // meanwhile.
    resumes_ = resumes;
    {
        QComboBox* combo = ui_->ComboGraphique;
        const QString choisi = combo->currentData().toString();
        const QSignalBlocker bloque(combo);
        combo->clear();
        for (const TResumeTheme& r : resumes_)
            combo->addItem(NomExercice(r), CleExercice(r));
        // The exercise chosen is found again by its key. If it is gone, findData gives -1 and the
        // first exercise is taken; with no exercise at all the box stays without a current entry,
        // which MontrerGraphique handles.
        combo->setCurrentIndex(std::max(0, combo->findData(choisi)));
    }
    MontrerGraphique();

    int abimes = 0;
    int inachevees = 0;
    // One mark per pupil, since a pupil has a row for each score: rows of pupils 0, 0 and 2 count
    // as two pupils.
    std::vector<char> vu(static_cast<size_t>(modele_->Dossier().Eleves.size()));
    int eleves = 0;
    for (int row : rangees) {
        const auto e = static_cast<size_t>(modele_->IndexEleve(row));
        eleves += vu[e] ? 0 : 1;
        vu[e] = 1;
    }
    // These counts cover the whole folder whatever the filters hide. A damaged or unreadable file
    // is counted as such only, even if it is also unfinished.
    for (const TEleveLu& e : modele_->Dossier().Eleves) {
        if (e.Abime || e.Illisible)
            ++abimes;
        else if (e.Inachevee)
            ++inachevees;
    }
    QString etat = QStringLiteral("%1 ligne(s) montrée(s) sur %2, %3 élève(s)")
                       .arg(rangees.size())
                       .arg(modele_->rowCount())
                       .arg(eleves);
    if (abimes > 0)
        etat += QStringLiteral(", %1 fichier(s) abîmé(s) ou illisible(s)").arg(abimes);
    if (inachevees > 0)
        etat += QStringLiteral(", %1 inscription(s) inachevée(s)").arg(inachevees);
    if (!dossier_.isEmpty())
        etat += QStringLiteral(" - %1").arg(dossier_);
    // Replaces the whole text, as counts of rows would mean little for a folder that cannot be
    // read.
    if (!dossier_.isEmpty() && !modele_->Dossier().Lisible)
        etat = QStringLiteral("Le dossier des scores « %1 » ne peut pas être lu.").arg(dossier_);
    resumeEtat_->setText(etat);
    // A hidden sheet window is not kept up to date; MontrerFeuille fills it again before showing
    // it.
    if (vueFeuille_ && vueFeuille_->isVisible())
        vueFeuille_->Montrer(Feuilles());
}

void TFenetreResultats::MontrerGraphique() {
    const int choix = ui_->ComboGraphique->currentIndex();
    const TResumeTheme* resume = choix >= 0 && choix < static_cast<int>(resumes_.size())
                                     ? &resumes_[static_cast<size_t>(choix)]
                                     : nullptr;
    MettreAJourGraphique(graphique_->chart(), resume);
}

QString TFenetreResultats::Etat() const {
    return resumeEtat_->text();
}

void TFenetreResultats::AjusterColonnes(const std::optional<TLargeursTextes>& mesurees) {
    // Each column as wide as its widest text among all the rows, measured
    // with the reading when it was in the table's font.
    QTableView* table = ui_->TableResultats;
    // Room for the item's margins on both sides, and 8 pixels more. With a style margin of 2 this
    // gives 2 * (2 + 1) + 8 = 14.
    const int marge =
        2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1) + 8;
    // Widths measured ahead count only if they were taken in the font the table really has;
    // otherwise all the texts are measured again here.
    std::vector<int> largeurs = mesurees && mesurees->Police == table->font()
                                    ? mesurees->Largeurs
                                    : LargeursDesTextes(modele_->Dossier(), table->font()).Largeurs;
    // With a margin of 14, a text of 100 pixels gives 114, and the mark -1 gives 0, which leaves
    // the width of that column to its header.
    for (int& l : largeurs)
        l = l < 0 ? 0 : l + marge;
    QHeaderView* entete = table->horizontalHeader();
    const QFontMetrics fmEntete(entete->font());
    // The header's text, its margins and the sort arrow beside it.
    const int margeEntete =
        2 * table->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, entete) +
        table->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, entete) + 8;
    for (int c = 0; c < NbColonnes; ++c)
        entete->resizeSection(
            c, std::max(largeurs[static_cast<size_t>(c)],
                        fmEntete.horizontalAdvance(TitreColonne(c)) + margeEntete));
}

void TFenetreResultats::Avertir(const QString& texte) {
    platform::SystemMessageBox(this, texte, kCaption, platform::BoxIcon::Warning);
}

// Each way out with false comes after a message to the teacher, so callers need not warn again.
bool TFenetreResultats::Exporter(const QString& chemin, TFormat format) {
    if (const QString refus = RefusExport(chemin); !refus.isEmpty()) {
        Avertir(refus);
        return false;
    }
    const std::vector<int> rangees = filtre_->RangeesMontrees();
    // Only the class sheet refuses when no pupil is shown; the other formats are written even
    // without a row.
    if (format == TFormat::Feuille && FeuillesClasses(*modele_, rangees).empty()) {
        Avertir(QStringLiteral("Aucun élève parmi les lignes montrées."));
        return false;
    }
    const TEnTete enTete{dossier_, QDateTime::currentDateTime(),
                         DescriptionFiltres(filtre_->Filtres())};
    if (!EcrireExport(chemin, format, *modele_, rangees, enTete, QLocale())) {
        Avertir(QStringLiteral("Le fichier « %1 » ne peut pas être écrit.").arg(chemin));
        return false;
    }
    Exporte(chemin);
    return true;
}

bool TFenetreResultats::ExporterCsv(const QString& chemin) {
    return Exporter(chemin, TFormat::Csv);
}

bool TFenetreResultats::ExporterPdf(const QString& chemin) {
    return Exporter(chemin, TFormat::Pdf);
}

void TFenetreResultats::Exporte(const QString& chemin) {
    statusBar()->showMessage(QStringLiteral("Exporté dans « %1 ».").arg(chemin), 20000);
}

std::vector<TFeuilleClasse> TFenetreResultats::Feuilles() const {
    return FeuillesClasses(*modele_, filtre_->RangeesMontrees());
}

// A class chosen in the filter is the answer even when no row is shown. Without one, the rows must
// give exactly one sheet; none or several give an empty name.
QString TFenetreResultats::ClasseMontree() const {
    if (!filtre_->Filtres().Classe.isEmpty())
        return filtre_->Filtres().Classe;
    const std::vector<TFeuilleClasse> feuilles = Feuilles();
    return feuilles.size() == 1 ? feuilles.front().Classe : QString();
}

bool TFenetreResultats::ExporterFeuillePdf(const QString& chemin) {
    return Exporter(chemin, TFormat::Feuille);
}

void TFenetreResultats::MontrerFeuille() {
    // Made at the first call and kept as a child of this window. Its signals are connected only
    // then, so showing it again does not make one click print or export twice.
    if (!vueFeuille_) {
        vueFeuille_ = new TVueFeuille(this);
        connect(vueFeuille_, &TVueFeuille::ImprimerDemande, this,
                &TFenetreResultats::DemanderImpression);
        connect(vueFeuille_, &TVueFeuille::PdfDemande, this,
                [this] { Demander(TFormat::Feuille); });
    }
    vueFeuille_->Montrer(Feuilles());
    vueFeuille_->show();
    vueFeuille_->raise();
    vueFeuille_->activateWindow();
}

void TFenetreResultats::ImprimerFeuille(QPrinter& imprimante) {
    ImprimerFeuilles(imprimante, Feuilles(), QDate::currentDate());
}

void TFenetreResultats::DemanderImpression() {
    // Taken once, before the dialog: exec() lets timers run, and a refresh meanwhile may load
    // other rows. The orientation and the pages printed thus come from the same sheets.
    const std::vector<TFeuilleClasse> feuilles = Feuilles();
    if (feuilles.empty()) {
        Avertir(QStringLiteral("Aucun élève parmi les lignes montrées."));
        return;
    }
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), OrientationFeuilles(feuilles),
                                         QMarginsF(kMargesMm, kMargesMm, kMargesMm, kMargesMm),
                                         QPageLayout::Millimeter));
    imprimante.setDocName(QStringLiteral("Feuille de classe"));
    // Without a printer the dialog prints to a file: the usual name then.
    imprimante.setOutputFileName(
        QDir(DernierDossierExport())
            .filePath(NomPropose(ClasseMontree(), QDate::currentDate(), QStringLiteral("pdf"))));
    QPrintDialog dialogue(&imprimante, this);
    dialogue.setWindowTitle(QStringLiteral("Imprimer la feuille de classe"));
    if (dialogue.exec() != QDialog::Accepted)
        return;
    ImprimerFeuilles(imprimante, feuilles, QDate::currentDate());
    // An output file name still set after the dialog means the sheets went to a file; without one,
    // the printer is named.
    statusBar()->showMessage(
        imprimante.outputFileName().isEmpty()
            ? QStringLiteral("Feuille de classe envoyée à « %1 ».").arg(imprimante.printerName())
            : QStringLiteral("Feuille de classe imprimée dans « %1 ».")
                  .arg(imprimante.outputFileName()),
        20000);
}

void TFenetreResultats::DemanderDossier() {
    const QString dossier = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Ouvrir un dossier de scores"), dossier_);
    if (!dossier.isEmpty())
        OuvrirDossier(dossier);
}

// Finds the dialog's title and file filter for the format; a format missing from the table does
// nothing, so a new one needs its line here. The rows are gathered by Exporter once the path is
// chosen, and a cancelled dialog gives an empty path.
void TFenetreResultats::Demander(TFormat format) {
    static const struct {
        TFormat format;
        const char* titre;
        const char* filtre;
    } kDialogues[] = {
        {TFormat::Csv, "Exporter en CSV", "Fichiers CSV (*.csv)"},
        {TFormat::Ods, "Exporter en classeur ODS", "Classeurs OpenDocument (*.ods)"},
        {TFormat::Xlsx, "Exporter en classeur XLSX", "Classeurs Excel (*.xlsx)"},
        {TFormat::Pdf, "Exporter en PDF", "Documents PDF (*.pdf)"},
        {TFormat::Feuille, "Feuille de classe en PDF", "Documents PDF (*.pdf)"},
    };
    for (const auto& d : kDialogues)
        if (d.format == format) {
            const QString chemin =
                DemanderFichierExport(this, QString::fromUtf8(d.titre), QString::fromUtf8(d.filtre),
                                      ExtensionDe(format), ClasseMontree());
            if (!chemin.isEmpty())
                Exporter(chemin, format);
        }
}

} // namespace resultats
