#pragma once

// The program's run, once the application object exists: the pupil is
// identified first (the code dialog, unless the command line names him);
// nobody identified ends the program there. Then the main window Form1 is
// made (its FormCreate runs), then the options dialog OptionDlg, so that the
// dialog is there when the first show draws the series; then the main
// window is shown and the message loop runs until the window closes or the
// application is told to terminate. Gives the exit code, always 0.
int ExecuterProgramme();
