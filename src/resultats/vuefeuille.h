#pragma once

// The class sheet on screen: one tab per class, one row per pupil and one
// column per exercise, as it is printed; with buttons to print it or
// write it as PDF.

#include "resultats/feuilleclasse.h"

#include <QDialog>

class QTabWidget;

namespace resultats {

class TVueFeuille : public QDialog {
    Q_OBJECT
public:
    explicit TVueFeuille(QWidget* parent = nullptr);

    void Montrer(const std::vector<TFeuilleClasse>& feuilles);
    QTabWidget* Onglets() const { return onglets_; }

signals:
    void ImprimerDemande();
    void PdfDemande();

private:
    QTabWidget* onglets_;
};

} // namespace resultats
