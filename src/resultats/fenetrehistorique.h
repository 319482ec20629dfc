#pragma once

// A pupil's sheet: their series, the chart of score and error over time,
// the kinds of mistakes and the wrong answers given most often. It prints
// on one page, and exports to PDF and CSV.

#include "resultats/historique.h"

#include <QDialog>

class QChartView;
class QTextBrowser;

namespace resultats {

class TFenetreHistorique : public QDialog {
    Q_OBJECT
public:
    TFenetreHistorique(const QString& dossier, const TEleveLu& eleve, QWidget* parent = nullptr);

    const THistoriqueEleve& Historique() const { return historique_; }
    QTextBrowser* Texte() const { return texte_; }
    QChartView* Graphique() const { return graphique_; }

    // False when the file could not be written (the teacher has been told).
    bool ExporterPdf(const QString& chemin);
    bool ExporterCsv(const QString& chemin);

private:
    void Imprimer();
    void DemanderPdf();
    void DemanderCsv();
    void Avertir(const QString& texte);

    QString dossier_;
    THistoriqueEleve historique_;
    QTextBrowser* texte_;
    QChartView* graphique_;
};

} // namespace resultats
