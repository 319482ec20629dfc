// The exercise's series, its questions and its score. Until they exist the
// window shows the number line and no question, and closes at once.

#include "exercise/unit1.h"

void TForm1::PreparerSerie() {}

void TForm1::QuestionSuivante() {}

void TForm1::ConclureExercice() {}

void TForm1::FormDestroy() {}

void TForm1::TavoBitBtn2Click() {}

void TForm1::BitBtn4Click() {}

void TForm1::Edit1KeyPress(QChar&) {}

void TForm1::TavoPlan1Click() {}

void TForm1::TavoPlan1MouseMove(Qt::KeyboardModifiers, int16_t, int16_t) {}

void TForm1::TavoPlan1Paint(TTavoPlan*) {}
