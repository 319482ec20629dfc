#pragma once

// The window « Élèves en difficulté »: the list of the pupils to look at
// among those the main window's filters keep, each reason on its own row,
// under the thresholds in force. It follows the main window's rows.

#include "resultats/difficultes.h"

#include <QDialog>

class QLabel;
class QTableWidget;

namespace resultats {

class TFenetreDifficultes : public QDialog {
    Q_OBJECT
public:
    explicit TFenetreDifficultes(QWidget* parent = nullptr);

    // Lists the reasons of the model's pupils that the filters keep.
    void Montrer(const TModeleResultats& modele, const TFiltres& filtres,
                 const QDateTime& maintenant = QDateTime::currentDateTime());

    const std::vector<TDifficulte>& Liste() const { return liste_; }
    QTableWidget* Table() const { return table_; }
    QLabel* LabelSeuils() const { return seuils_; }

    // The list as CSV; false when the file could not be written (the
    // teacher has been told).
    bool ExporterCsv(const QString& chemin);

signals:
    // The teacher asks for a pupil's history (index in the folder's pupils).
    void HistoriqueDemande(int eleve);

private:
    void DemanderCsv();

    QLabel* seuils_;
    QLabel* compte_;
    QTableWidget* table_;
    const TModeleResultats* modele_ = nullptr;
    std::vector<TDifficulte> liste_;
};

} // namespace resultats
