#include "exercise/programme.h"

#include "exercise/optiondlg.h"
#include "exercise/unit1.h"
#include "scores/enregistrement.h"
#include "scores/journal.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int ExecuterProgramme() {
    Form1 = new TForm1;
    OptionDlg = new TOptionDlg(nullptr, TOptionDlg::Widgets::OnFirstUse);
    Form1->show();
    QApplication::exec();
    // The forms go in the reverse order of their making.
    delete OptionDlg;
    delete Form1;
    // A save given up at its bound, or an answer on its way to the journal,
    // may still wait on a stalled server: the
    // pupil chose to leave, and the program's teardown must not run under
    // it. Its write, if it comes, is whole (enregistrement.h).
    if (scores::EnregistrementEnCours() || scores::FileJournal::Programme().EnCours()) {
        std::fflush(nullptr);
        std::_Exit(0);
    }
    return 0;
}
