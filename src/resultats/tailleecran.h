#pragma once

// The size a window of the program opens at: the one it was designed at,
// or less where its screen's free area (the desktop's panels left out)
// is smaller, so that its buttons are never under a panel or past the
// screen's edge.

#include <QSize>

class QWidget;

namespace resultats {

// Resizes the window to voulue, bounded by the free area of the screen it
// will show on (its parent's, else the primary one), its window manager's
// frame included: the parent's frame when it has been framed, else room
// for a title bar.
void TaillerPourLEcran(QWidget* fenetre, const QSize& voulue);

} // namespace resultats
