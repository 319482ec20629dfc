#pragma once

// The preview of a class list's import: every row of the list with the code
// proposed and what will be done, before anything is written. OK registers
// the new pupils and says which files could not be made.

#include "resultats/importeleves.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace resultats {

class TDialogueImport : public QDialog {
    Q_OBJECT
public:
    TDialogueImport(const QString& dossier, const QString& chemin, const TListeEleves& liste,
                    QWidget* parent = nullptr);

    // The class given to every pupil ("" for the list's own).
    void ChoisirClasse(const QString& classe);
    const QList<TEleveImporte>& Eleves() const { return eleves_; }
    QTableWidget* Table() const { return table_; }
    QPushButton* BoutonInscrire() const { return inscrire_; }
    // The outcome in words once the import ran (what the box said).
    QString Compte() const { return compte_; }

    void accept() override;

private:
    void Proposer();

    QString dossier_;
    TListeEleves liste_;
    QList<TEleveImporte> eleves_;
    QLineEdit* classe_;
    QTableWidget* table_;
    QLabel* bilan_;
    QPushButton* inscrire_;
    QString compte_;
};

} // namespace resultats
