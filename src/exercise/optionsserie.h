#pragma once

#include "exercise/serie.h"

class TOptionDlg;

// The options dialog as the series asks it. Without a dialog, a series that
// needs one cannot be drawn: ShowModal throws std::logic_error.
class OptionsDuDialogue : public DialogueOptions {
public:
    explicit OptionsDuDialogue(TOptionDlg* dialogue) : dialogue_(dialogue) {}
    int ShowModal() override;
    int ChoixMode() const override;
    int ChoixNombres() const override;
    int ChoixPrecision() const override;
    QString TexteDepart() const override;
    QString TexteUnite() const override;

private:
    TOptionDlg* dialogue_;
};
