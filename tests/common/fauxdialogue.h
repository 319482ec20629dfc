#pragma once

#include "exercise/serie.h"
#include "platform/messagebox.h"

#include <vector>

// The choices a test makes in the options dialog, and how it closes it.
struct Choix {
    int mode = 0;      // 0 " lire", 1 " placer"
    int nombres = 0;   // 0 " positifs", 1 " relatifs"
    int precision = 0; // 0..5: digits "1" to "6"
    QString depart = "0";
    QString unite = "1";
    int resultat = platform::mrOk;
};

// The options dialog answered by a test: each showing takes the next set of
// choices (the last one stays once they run out).
class FauxDialogue : public DialogueOptions {
public:
    explicit FauxDialogue(std::vector<Choix> choix = {Choix()});
    int ShowModal() override;
    int ChoixMode() const override { return choix_[courant_].mode; }
    int ChoixNombres() const override { return choix_[courant_].nombres; }
    int ChoixPrecision() const override { return choix_[courant_].precision; }
    QString TexteDepart() const override { return choix_[courant_].depart; }
    QString TexteUnite() const override { return choix_[courant_].unite; }
    int Shown() const { return shown_; }

private:
    std::vector<Choix> choix_;
    size_t courant_ = 0;
    int shown_ = 0;
};

// The custom case with its start value and unit.
Choix Personnalise(int nombres, QString depart, QString unite, int resultat = platform::mrOk);
