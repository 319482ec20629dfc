#pragma once

// The main window as the question tests drive it: started as the program
// starts it, its verdict boxes recognised, the row of its number line's axis.

#include <QImage>
#include <QString>

class QWidget;
class TForm1;
class TTavoPlan;

namespace platform {
struct BoxRequest;
}

namespace fenetre {

// A bare line set up as the main window's description sets its number line:
// 438 x 53, one axis, grid lines, 20 pixels a unit, centred.
void LigneDeLExercice(TTavoPlan& plan);

// The window shown with the given first argument (none when null).
void Demarrer(TForm1& form, const QString& argument);

// The boxes of a right and of a wrong answer, exactly as the pupil sees them.
bool BoiteJuste(const platform::BoxRequest& box);
bool BoiteFausse(const platform::BoxRequest& box);

// The row of the axis on the line, as the plane maps y = 0.
int LigneAxe(const TTavoPlan& plan);

// What the screen shows of a window: every device pixel of its backing
// store as painting left them, as RGB32 (a grab of the window would keep
// only as many as the window has logical pixels). Null where the backing
// store is no picture.
QImage PixelsDeLaFenetre(QWidget& fenetre);

// The teacher's settings file rodazuve.ini written with this content; a
// null content leaves no file at all.
void EcrireReglages(const QByteArray& contenu);

} // namespace fenetre
