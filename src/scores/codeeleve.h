#pragma once

#include "scores/formeidentification.h"

#include <cstdint>
#include <memory>

namespace Ui {
class TCodeEleveForm;
}

namespace scores {

// The code dialog: the pupil types his code or picks it from the list; an
// unknown code leads to the registration. It also takes the pupil named on
// the command line, and carries the save of a score line.
class TCodeEleveForm : public FormeIdentification {
    Q_OBJECT
public:
    // Runs FormCreate, which may already identify the pupil from the
    // command line.
    explicit TCodeEleveForm(QWidget* owner, Widgets widgets = Widgets::Now);
    ~TCodeEleveForm() override;

    // Gives the modal result; on OK the three names (converted for the
    // screen) of the pupil identified. premier: the first call, which may
    // accept the pupil of the command line without showing anything.
    int ObtenirEleve(QString& nom, QString& prenom, QString& classe, bool premier);

    // One more attempt and the score note on the pupil's line for (theme,
    // programme). Gives false when the line could not be written because
    // the pupil's file could not be opened.
    bool EnregistrerScore(const QString& theme, const QString& programme, int16_t note);

    void FormCreate();
    void TraiterCode();
    void MaskCodeEleveChange();
    void MaskCodeEleveKeyPress(QChar& key);
    void BitBtnListerClick();

    void setVisible(bool visible) override;

    // SignalerDossierInutilisable, this dialog shown (with the code of the
    // command line) once the folder takes time to answer.
    void SignalerDossierInutilisable();
    // The read of the command line's pupil ended in an error (told then),
    // or in the pupil's leaving.
    bool LectureEchouee() const { return lectureEchouee_; }

private:
    // Makes the designed controls, once.
    void Construire();
    // Shows the dialog while a read waits on the scores folder.
    void MontrerPendantLAttente();

    std::unique_ptr<Ui::TCodeEleveForm> ui;
    bool lectureEchouee_ = false;
};

// When the scores folder in use is missing or cannot be written: a box that
// names it and says the score will not be saved. Nothing otherwise.
void SignalerDossierInutilisable(QWidget* parent);

// The code that a command-line argument names: its extension (upper case)
// ".CFG" names nobody (null result), ".SCO" is cut off, and the first 8
// characters are kept. Exposed for tests.
QString CodeDeLArgument(const QString& argument);

} // namespace scores
