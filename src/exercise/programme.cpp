#include "exercise/programme.h"

#include "exercise/optiondlg.h"
#include "exercise/unit1.h"

#include <QApplication>

int ExecuterProgramme() {
    Form1 = new TForm1;
    OptionDlg = new TOptionDlg(nullptr, TOptionDlg::Widgets::OnFirstUse);
    Form1->show();
    QApplication::exec();
    // The forms go in the reverse order of their making.
    delete OptionDlg;
    delete Form1;
    return 0;
}
