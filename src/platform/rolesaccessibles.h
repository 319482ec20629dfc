#pragma once

// The roles assistive technologies see for the forms' plain widgets. A
// screen reader takes the nearest "frame" above the focus for the window
// that holds it: Qt gives a plain QWidget window the role of a filler and a
// plain QFrame (the forms' panels) that of a frame, so the reader took a
// panel for the window, found it inactive and dropped the focus. Windows
// made from a plain QWidget are windows here, and panels are panels.

namespace platform {

// Registers the roles for every widget of the program (once is enough).
void InstallerRolesAccessibles();

} // namespace platform
