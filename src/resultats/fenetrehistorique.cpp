/*
 * Shows one pupil's history as a chart above a text, and prints it or exports it as PDF or CSV.
 * The constructor reads the history once into historique_, and the chart, the text, the print and
 * the exports start from that reading, so scores saved while the window is open do not appear
 * until it is opened anew. The Demander methods ask for a path and pass it to the Exporter ones,
 * which write the file and warn on failure.
 */
#include "resultats/fenetrehistorique.h"

#include "resultats/exportation.h"
#include "resultats/tailleecran.h"

#include "platform/messagebox.h"

#include <QChart>
#include <QChartView>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLegend>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace resultats {

// The history is read from the parameter, not from dossier_, so it does not depend on which member
// is initialised first. The text and the chart view start without a parent; the splitter takes
// them over when they are added to it.
TFenetreHistorique::TFenetreHistorique(const QString& dossier, const TEleveLu& eleve,
                                       QWidget* parent)
    : QDialog(parent), dossier_(dossier), historique_(LireHistorique(dossier, eleve)),
      texte_(new QTextBrowser), graphique_(new QChartView) {
    setObjectName(QStringLiteral("FenetreHistorique"));
    // The window deletes itself once closed, so it has to be created with new, and a pointer kept
    // to it is no longer valid after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // Trimming removes the space left when one of the two names is missing: an empty first name
    // with "Petit" gives "Petit". When both are missing the title falls back on the pupil's code.
    const QString nom = QStringLiteral("%1 %2").arg(eleve.Prenom, eleve.Nom).trimmed();
    setWindowTitle(QStringLiteral("Historique de %1").arg(nom.isEmpty() ? eleve.Code : nom));
    TaillerPourLEcran(this, QSize(900, 760));
    auto* layout = new QVBoxLayout(this);
    auto* partage = new QSplitter(Qt::Vertical, this);
    // The view came with a chart of its own, which it leaves behind.
    QChart* defaut = graphique_->chart();
    graphique_->setChart(CreerGraphiqueHistorique(historique_.Historique));
    // Comes after setChart: until then the view still uses this chart, and afterwards it no longer
    // owns it.
    delete defaut;
    graphique_->setRenderHint(QPainter::Antialiasing);
    // A name the legend has no room for is read whole under the mouse.
    graphique_->chart()->legend()->setShowToolTips(true);
    // Qt Charts cuts an axis title to the plot's height: at this height the
    // plot still holds the error axis's title whole.
    graphique_->setMinimumHeight(300);
    graphique_->setAccessibleName(QStringLiteral("Score et erreur moyenne, série après série"));
    texte_->setHtml(HtmlHistorique(historique_, QLocale()));
    texte_->setAccessibleName(windowTitle());
    partage->addWidget(graphique_);
    partage->addWidget(texte_);
    // Extra height is shared 2 to 3 between chart and text: of 100 more pixels, about 40 go to the
    // chart and 60 to the text.
    partage->setStretchFactor(0, 2);
    partage->setStretchFactor(1, 3);
    layout->addWidget(partage, 1);
    auto* boutons = new QDialogButtonBox(this);
    QPushButton* imprimer =
        boutons->addButton(QStringLiteral("&Imprimer…"), QDialogButtonBox::ActionRole);
    QPushButton* pdf =
        boutons->addButton(QStringLiteral("Exporter en &PDF…"), QDialogButtonBox::ActionRole);
    QPushButton* csv =
        boutons->addButton(QStringLiteral("Exporter en &CSV…"), QDialogButtonBox::ActionRole);
    boutons->addButton(QStringLiteral("&Fermer"), QDialogButtonBox::RejectRole);
    layout->addWidget(boutons);
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::close);
    connect(imprimer, &QPushButton::clicked, this, &TFenetreHistorique::Imprimer);
    connect(pdf, &QPushButton::clicked, this, &TFenetreHistorique::DemanderPdf);
    connect(csv, &QPushButton::clicked, this, &TFenetreHistorique::DemanderCsv);
}

void TFenetreHistorique::Avertir(const QString& texte) {
    platform::SystemMessageBox(this, texte, QStringLiteral("Résultats des élèves"),
                               platform::BoxIcon::Warning);
}

// Tests the refusal before anything is written. A page count of 0 means failure; on false the
// teacher has already been warned.
bool TFenetreHistorique::ExporterPdf(const QString& chemin) {
    if (const QString refus = RefusExport(chemin); !refus.isEmpty()) {
        Avertir(refus);
        return false;
    }
    if (EcrirePdfHistorique(chemin, historique_, QLocale()) == 0) {
        Avertir(QStringLiteral("Le fichier « %1 » ne peut pas être écrit.").arg(chemin));
        return false;
    }
    return true;
}

bool TFenetreHistorique::ExporterCsv(const QString& chemin) {
    if (const QString refus = RefusExport(chemin); !refus.isEmpty()) {
        Avertir(refus);
        return false;
    }
    // The text is complete before the file is opened, so its size can be compared with what was
    // written.
    const QByteArray csv = CsvHistorique(dossier_, historique_, QLocale());
    QSaveFile fichier(chemin);
    // The target is replaced at commit, the last step; if an earlier one fails, a file already
    // there stays as it was.
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(csv) != csv.size() ||
        !fichier.commit()) {
        Avertir(QStringLiteral("Le fichier « %1 » ne peut pas être écrit.").arg(chemin));
        return false;
    }
    return true;
}

// Prints from the history in memory, on the printer chosen in the dialog. Cancelling ends without
// a message; 0 from the printing is reported as a failure.
void TFenetreHistorique::Imprimer() {
    QPrinter imprimante(QPrinter::HighResolution);
    // Set before the dialog opens, so that it starts from A4 upright with equal margins in
    // millimetres on the four sides.
    imprimante.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(kMargesMm, kMargesMm, kMargesMm, kMargesMm),
                                         QPageLayout::Millimeter));
    QPrintDialog dialogue(&imprimante, this);
    dialogue.setWindowTitle(QStringLiteral("Imprimer l'historique"));
    if (dialogue.exec() != QDialog::Accepted)
        return;
    if (ImprimerHistorique(&imprimante, historique_, QLocale()) == 0)
        Avertir(QStringLiteral("L'historique n'a pas pu être imprimé."));
}

namespace {

// Suggests a path in the home folder built on the pupil's code: code AB12 with "pdf" gives
// "historique-AB12.pdf". Both values are filled in by one call of arg, so a "%" sign in the code
// is not taken for a place to fill.
QString NomFichier(const TEleveLu& e, const char* extension) {
    return QDir::homePath() +
           QStringLiteral("/historique-%1.%2").arg(e.Code, QLatin1String(extension));
}

} // namespace

// A cancelled dialog gives an empty path and nothing is written. The result of ExporterPdf is not
// needed, as it gives its own warnings.
void TFenetreHistorique::DemanderPdf() {
    const QString chemin = QFileDialog::getSaveFileName(this, QStringLiteral("Exporter en PDF"),
                                                        NomFichier(historique_.Eleve, "pdf"),
                                                        QStringLiteral("Documents PDF (*.pdf)"));
    if (!chemin.isEmpty())
        ExporterPdf(chemin);
}

// Same course as DemanderPdf, with the CSV's extension and writer.
void TFenetreHistorique::DemanderCsv() {
    const QString chemin = QFileDialog::getSaveFileName(this, QStringLiteral("Exporter en CSV"),
                                                        NomFichier(historique_.Eleve, "csv"),
                                                        QStringLiteral("Fichiers CSV (*.csv)"));
    if (!chemin.isEmpty())
        ExporterCsv(chemin);
}

} // namespace resultats
