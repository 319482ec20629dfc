#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TSerieExercice;

namespace Ui {
class FormRevue;
}

// One answered question, as the review of the series lists it. Kept only
// while the program runs: nothing of it reaches the score file.
struct TReponseRevue {
    QString Demande; // the abscissa to place, or A's value in read mode
    QString Reponse; // the typed text, or the clicked value as ReponseCliqueeMontree writes it
    bool Juste = false;
    // A wrong answer's distance from the right one in graduations ("+1",
    // "-3"), and why it was wrong; both empty for a right answer.
    QString Ecart;
    QString Explication;
};

// The number-line value under plane abscissa x, written to the precision
// that one pixel of the line can show (a click cannot say more), in the
// general number format; on the fractions line, the fraction of the nearest
// graduation. What the journal keeps as a click's value.
QString ValeurSousLaColonne(const TSerieExercice& exercice, double x, double pixelsPourX);

// A click at plane abscissa x as the pupil is shown it and the journal
// writes it: the nearest value one digit finer than the line's graduations
// (1,573 on a line in hundredths, 2,6 in units, 24 in tens), since the line
// shows no finer and a pixel's 1,5725 appears nowhere on it; exactly halfway
// between two such values, the one on the side of the verdict `juste`
// (toward the right value when right). On the fractions line, as above.
QString ReponseCliqueeMontree(const TSerieExercice& exercice, double x, bool juste);

// The window "Tes réponses": the answered questions in order, each with
// what was asked, the pupil's answer and whether it was right, a wrong
// one's distance in graduations; then why each wrong answer was wrong, and
// the score. "&Fermer" or Escape closes it. In read mode nothing was asked:
// the second column is A's abscissa and says so. Each cell tells a screen
// reader its column too, as readers speak a row cell by cell.
class TFormRevue : public QDialog {
    Q_OBJECT
public:
    TFormRevue(const std::vector<TReponseRevue>& reponses, int16_t note, QWidget* parent = nullptr,
               bool modeLire = false);
    ~TFormRevue() override;

    Ui::FormRevue* Controls() const { return ui_.get(); }

    static const char* const TexteAbscisseDeA;
    static const char* const TexteJuste;
    static const char* const TexteFaux;

private:
    std::unique_ptr<Ui::FormRevue> ui_;
};
