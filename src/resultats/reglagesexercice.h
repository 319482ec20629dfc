#pragma once

// The exercise's settings for the whole class: the window Outils,
// Réglages de l'exercice… writes the [TAVODPR] section of the class's
// settings file in the scores folder (scores::CheminReglagesClasse), which
// every account's exercise reads after its own rodazuve.ini. One row per
// setting of platform::ReglagesConnus, with its help and its default.

#include <QDialog>
#include <QMap>

class QCheckBox;
class QComboBox;

namespace resultats {

class TDialogueReglages : public QDialog {
    Q_OBJECT
public:
    explicit TDialogueReglages(const QString& dossier, QWidget* parent = nullptr);

    QString Fichier() const { return fichier_; }
    // The box of a setting (its key), and the one of Imposer.
    QComboBox* Choix(const QString& cle) const { return choix_.value(cle); }
    QCheckBox* Imposer() const { return imposer_; }

    // Writes the file; false (the teacher has been told) when it cannot.
    bool Enregistrer();
    void accept() override;

private:
    QString fichier_;
    QMap<QString, QComboBox*> choix_;
    QCheckBox* imposer_;
};

} // namespace resultats
