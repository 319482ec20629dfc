#pragma once

#include "scores/formeidentification.h"

#include <memory>

namespace Ui {
class TInscriptionForm;
}

namespace scores {

// The registration of a new pupil: surname, first name and class, written
// as the header of the pupil's new score file.
class TInscriptionForm : public FormeIdentification {
    Q_OBJECT
public:
    explicit TInscriptionForm(QWidget* owner);
    ~TInscriptionForm() override;

    // The code being registered; the code dialog sets it before showing us.
    QString CodeInscription;

    void BitBtnOKClick();
    // Key handlers of the form, which sees every key before its controls.
    // Setting key to 0 swallows it.
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift);
    void FormKeyUp(int& key, Qt::KeyboardModifiers shift);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    void QueueTab();

    std::unique_ptr<Ui::TInscriptionForm> ui;
    // An attempt of this dialog ended without its outcome (a server that
    // did not answer, a lost connection).
    bool abandonnee_ = false;
};

} // namespace scores
