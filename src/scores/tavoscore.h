#pragma once

#include <QObject>
#include <QString>

#include <cstdint>

namespace scores {

// The pupil and the score of an exercise program of the family: identifies
// the pupil at start-up, keeps the current score within 0..100, shows it
// beside the stored one, and saves it to the pupil's score file.
class TTavoScore : public QObject {
    Q_OBJECT
    // Stored with the owner's description, in this order.
    Q_PROPERTY(QString Theme READ Theme WRITE SetTheme STORED true)
    Q_PROPERTY(int16_t Note READ Note WRITE SetNote STORED true)

public:
    explicit TTavoScore(QObject* owner = nullptr);

    const QString& Nom() const { return nom_; }
    const QString& Prenom() const { return prenom_; }
    const QString& Classe() const { return classe_; }
    const QString& Programme() const { return programme_; }
    void SetProgramme(const QString& programme);
    bool PremierAppel() const { return premierAppel_; }

    const QString& Theme() const { return theme_; }
    void SetTheme(const QString& theme);
    int16_t Note() const { return note_; }
    void SetNote(int16_t note);

    // The module-wide scores folder (writing it records it in the family's
    // settings) and the current pupil's code.
    QString DossierScores() const;
    void SetDossierScores(const QString& dossier);
    QString CodeEleve() const;

    // True when a pupil is identified; false means the program must end
    // (and the application has been asked to, when no pupil is known).
    bool Identifier();
    // The pupil that another component identified, as if this one had:
    // his names, and the first call made.
    void ReprendreEleve(const TTavoScore& identifie);
    // The current score, the attempts and the score stored for this theme
    // and programme, in a box.
    void AfficherScore();
    // One more attempt and the current score on the pupil's line. Gives
    // false when the line could not be written (the pupil's file could not
    // be opened or is missing); input/output errors are thrown.
    bool Enregistrer();

private:
    QWidget* Fenetre() const;

    QString nom_;
    QString prenom_;
    QString classe_;
    QString theme_;
    QString programme_;
    int16_t note_ = 0;
    bool premierAppel_ = true;
};

} // namespace scores
