#pragma once

#include "exercise/fraction.h"

#include <QChar>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// One question of a series: the abscissa it is about, in the number line's
// own values (those written under the labelled graduations).
class TData {
public:
    double Abscisse = 0;
    // The precision case the question is asked in: the series' own digit,
    // or in a mixed series the case drawn for this question.
    QChar Cas;
    // A question of the fractions case: the graduation Numerateur of a line
    // whose unit is cut into Denominateur parts, Abscisse being their
    // quotient. Denominateur is 0 for every other case.
    int Numerateur = 0;
    int Denominateur = 0;
    bool EstFraction() const { return Denominateur > 0; }
};

// The series of questions. The list owns its records: they go with it.
class TDataList {
public:
    // Appends the record and gives it back, still owned by the list.
    TData* Add(std::unique_ptr<TData> item);
    // The record at index (from 0); std::out_of_range outside the list.
    TData* Items(int index) const;
    int Count() const { return static_cast<int>(items_.size()); }

private:
    std::vector<std::unique_ptr<TData>> items_;
};

// What drawing a series needs of the options dialog, so that the series can
// be drawn by a test that answers in its place.
class DialogueOptions {
public:
    virtual ~DialogueOptions() = default;
    // Shows the dialog modally; gives its modal result.
    virtual int ShowModal() = 0;
    // Mode group: 0 " lire", 1 " placer".
    virtual int ChoixMode() const = 0;
    // Nombres group: 0 " positifs", 1 " relatifs".
    virtual int ChoixNombres() const = 0;
    // Précision group: 0 to 7 for the precision digits "1" to "8".
    virtual int ChoixPrecision() const = 0;
    // The "Valeur de départ :" and "Unité :" boxes, written with ".".
    virtual QString TexteDepart() const = 0;
    virtual QString TexteUnite() const = 0;
};

// What the first command-line argument presets: the mode and the precision
// digit (a NUL character when the argument is too short to hold one).
struct PresetSerie {
    bool ModeLire = false;
    QChar Chiffre;
};

// The first character is not examined (it is the switch character, "/" or
// "-"); a "-" at the second asks for read mode and moves the digit one place.
PresetSerie LirePreset(const QString& parametre);

// Digits "1" to "5", "7" (fractions) and "8" (mixed series) preset the
// series; any other character leaves the choice to the options dialog ("6"
// needs the dialog's start value and unit).
bool PresetComplet(QChar chiffre);

// The two labelled graduations: the value written under each and its plane
// abscissa.
struct Graduations {
    double ValeurGradu1 = 0;
    double ValeurGradu2 = 1;
    double PositionGradu1 = 0;
    double PositionGradu2 = 1;
};

// The graduations of a precision digit. Case "6" takes the start value and
// unit as read from the dialog; a digit outside "1" to "6" keeps the
// defaults (0 and 1 at plane abscissae 0 and 1).
Graduations GraduationsDuCas(QChar chiffre, long double depart = 0, long double unite = 1);

// How many abscissae the case can draw (the n of the draw 0..n-1).
int NombreDeTirages(QChar chiffre, bool relatifs);

// The abscissa of a question for the draw m, worked out at extended
// precision and stored as a 64-bit real, so that the values are exactly
// those a pupil expects (1.45, not 1.4500000000000002).
double AbscisseTiree(QChar chiffre, bool relatifs, const Graduations& g, int m);

// The smallest p with p * nbQuestions >= 100, found as the old loop found it:
// from the whole division upwards. nbQuestions must be positive.
int16_t PointsParQuestionPour(int16_t nbQuestions);

// The options dialog's start value and unit, checked before they can draw a
// series: the warning to show when they cannot, empty when they can. Texts
// are read with "." as the dialog writes them.
QString ValiderPersonnalise(const QString& depart, const QString& unite);

// The exercise's state: the series, where the pupil is in it, and the
// graduations that tie the number line's values to the plane. The main
// window holds one and shows it; tests drive it without any window.
class TSerieExercice {
public:
    static constexpr int TailleSerie = 10;

    int16_t IndexQuestion = -1;
    int16_t NbQuestions = 0;
    int16_t PointsParQuestion = 0;
    int16_t PointsQuestion = 0;
    std::unique_ptr<TDataList> Serie;
    TData* QuestionCourante = nullptr;
    QString Parametre;
    double ValeurGradu1 = 0;
    double ValeurGradu2 = 0;
    double PositionGradu1 = 0;
    double PositionGradu2 = 0;
    bool ModeLire = false;

    // The precision digit and the score theme that the series was drawn
    // under ("Lire" or "Placer" and the digit: Lire1, Placer6).
    QChar ChiffrePrecision;
    QString Theme;
    // How fractions are written to the pupil (the Fractions setting, read
    // when a series that can hold fractions is drawn).
    EcritureFraction Ecriture = EcritureFraction::Impropre;

    // A new series from Parametre, asking the options dialog when the
    // argument does not preset it; the question index starts before the
    // first question.
    void PreparerSerie(DialogueOptions& options);
    void TirerSerie(DialogueOptions& options);
    // The fractions series (each question's d and graduation drawn), or
    // the mixed one (each question's case drawn, then its abscissa by the
    // rule of that case).
    void TirerQuestionsParCas(bool melange);

    // The plane abscissa where the number line shows value v.
    double PositionDeValeur(double v) const;

    // Moves to the next question: false, with the index past the end, once
    // the series is used up.
    bool PasserQuestionSuivante();

    // The current question's tests (see the free functions of jugement.h).
    bool ReponseLueJuste(const QString& texte) const;
    bool PointPlaceJuste(double x) const;

    // The distance between neighbouring grid lines in the line's own values
    // (1, 10, 0.5, 0.01, 0.001, the custom unit, or 1/d on the fractions
    // line), at extended precision.
    long double PasGrille() const;

    // The plane's graduation step for the current question: 1 (one grid
    // line per plane unit) except on the fractions line, whose unit is cut
    // into the question's d parts.
    double PasDuPlan() const;

    // A question's abscissa as the pupil reads it: a fraction for the
    // fractions case (in the teacher's writing), the general number format
    // otherwise.
    QString TexteAbscisse(const TData& question) const;

    // Puts the two labelled graduations of a case on the number line.
    void AppliquerGraduations(const Graduations& g);
    // The two labelled graduations as they stand.
    Graduations GraduationsCourantes() const {
        return {ValeurGradu1, ValeurGradu2, PositionGradu1, PositionGradu2};
    }
};
