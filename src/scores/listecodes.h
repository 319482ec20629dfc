#pragma once

#include "scores/formeidentification.h"

#include <memory>

namespace Ui {
class TListeCodesForm;
}

namespace scores {

// The list of the codes of every pupil who has a score file in the scores
// folder, from which a pupil picks his own.
class TListeCodesForm : public FormeIdentification {
    Q_OBJECT
public:
    explicit TListeCodesForm(QWidget* owner);
    ~TListeCodesForm() override;

    // The selected line (a space, then the code), or empty when none is.
    QString LigneChoisie() const;
    int ItemIndex() const;

    void FormCreate();
    void BitBtnOKClick();
    // The pupil left while the codes were read (enregistrement.h).
    bool Abandonnee() const { return abandonnee_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::TListeCodesForm> ui;
    bool abandonnee_ = false;
};

} // namespace scores
