#pragma once

#include <QChar>
#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class PaveNumerique;
}

// The on-screen number pad of read mode, for machines without a keyboard:
// the ten digits, the decimal mark, minus, erase and "&Vérification". Its
// keys take no focus, so the answer box keeps its own; each key is reported
// as the keyboard key it stands for, with the text that key types.
class TPaveNumerique : public QWidget {
    Q_OBJECT
public:
    explicit TPaveNumerique(QWidget* parent = nullptr);
    ~TPaveNumerique() override;

    Ui::PaveNumerique* Controls() const { return ui_.get(); }

    // The mark the decimal key types, the system's at the moment.
    QChar Separateur() const { return separateur_; }
    void SetSeparateur(QChar separateur);

    // On a question of fractions the minus key types the fraction bar:
    // every such answer can be written as one fraction (7/4), and none is
    // negative, so a pupil with the pad alone can answer them all.
    bool Fractions() const { return fractions_; }
    void SetFractions(bool fractions);

signals:
    void Touche(int key, const QString& texte);

private:
    std::unique_ptr<Ui::PaveNumerique> ui_;
    QChar separateur_;
    bool fractions_ = false;
};

// Whether read mode shows the pad: the teacher's Pave setting, "1" always,
// "0" never; anything else, "auto" first, when a touch screen is among the
// input devices that Qt knows.
bool PaveNumeriqueVoulu();
