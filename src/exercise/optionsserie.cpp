/*
 * Passes the series' questions straight to the options dialog and keeps no choice of its own. Only
 * ShowModal tests the pointer; the readers dereference it, so they belong after a ShowModal that
 * returned.
 */
#include "exercise/optionsserie.h"

#include "exercise/optiondlg.h"

#include <stdexcept>

int OptionsDuDialogue::ShowModal() {
    if (!dialogue_)
        throw std::logic_error("no options dialog to ask");
    return dialogue_->ShowModal();
}
int OptionsDuDialogue::ChoixMode() const {
    return dialogue_->RadioGroup1ItemIndex();
}
int OptionsDuDialogue::ChoixNombres() const {
    return dialogue_->RadioGroup2ItemIndex();
}
int OptionsDuDialogue::ChoixPrecision() const {
    return dialogue_->RadioGroup3ItemIndex();
}
QString OptionsDuDialogue::TexteDepart() const {
    return dialogue_->Edit1Text();
}
QString OptionsDuDialogue::TexteUnite() const {
    return dialogue_->Edit2Text();
}
