#include "exercise/programme.h"

#include "exercise/optiondlg.h"
#include "exercise/unit1.h"
#include "platform/messagebox.h"
#include "platform/reglages.h"
#include "scores/enregistrement.h"
#include "scores/journal.h"
#include "scores/tavoscore.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// Work given up at its bound (a save, a read of the scores folder or of
// the class's settings, an answer on its way to the journal) may still wait on a stalled server:
// the pupil chose to leave, and the program's teardown must not run under
// it. Its write, if it comes, is whole (enregistrement.h).
void SortirSansAttendre() {
    if (scores::EnregistrementEnCours() || scores::FileJournal::Programme().EnCours() ||
        platform::LectureReglagesClasseEnCours()) {
        std::fflush(nullptr);
        std::_Exit(0);
    }
}

} // namespace

int ExecuterProgramme() {
    // The pupil first: the code dialog is the first window the pupil sees,
    // and the main window, which it would hide until he is known, is only
    // made once he is, so that the dialog comes up without waiting for it.
    // The boxes of the identification look as the main window's.
    platform::SetMsgDialogGlyphs(false);
    {
        scores::TTavoScore eleve;
        // Nobody to work for: the program ends with nothing drawn or saved.
        if (!eleve.Identifier()) {
            SortirSansAttendre();
            return 0;
        }
        Form1 = new TForm1;
        Form1->TavoScore1()->ReprendreEleve(eleve);
        Form1->EleveIdentifie = true;
    }
    OptionDlg = new TOptionDlg(nullptr, TOptionDlg::Widgets::OnFirstUse);
    Form1->show();
    QApplication::exec();
    // The forms go in the reverse order of their making.
    delete OptionDlg;
    delete Form1;
    SortirSansAttendre();
    return 0;
}
