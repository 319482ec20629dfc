#pragma once

#include <QDialog>

namespace scores {

// What the three identification dialogs share: they report through the
// platform's modal results (OK = 1, Cancel = 2, whatever closes them),
// stand in the middle of the screen, and take their pixel fonts from their
// form description.
class FormeIdentification : public QDialog {
    Q_OBJECT
public:
    // When the dialog's controls are made: with the dialog, or when it is
    // first shown or asked for them (most of the program's dialogs only
    // read or save a pupil's file and are never shown).
    enum class Widgets { Now, OnFirstUse };

    explicit FormeIdentification(QWidget* owner);

    // Shows the dialog modally and gives its modal result.
    int ShowModal();
    int ModalResult() const { return result(); }

    // Escape, the system menu's close and a Cancel button all end here.
    void reject() override;

protected:
    // Called by each dialog once its form is set up.
    void FormeChargee(Qt::WindowFlags flags);
    void showEvent(QShowEvent* event) override;
};

} // namespace scores
