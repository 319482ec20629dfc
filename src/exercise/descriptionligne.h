#pragma once

#include <QString>

#include <cstdint>
#include <vector>

class TSerieExercice;
class TTavoPlan;

// What a seeing pupil sees on the line, in columns of the line: its grid
// lines, the two labelled graduations with the numbers written under them,
// the mark A when it is drawn, and in place mode the number to place.
struct LigneVue {
    std::vector<int16_t> Grille; // left to right
    int16_t Colonne1 = 0;
    int16_t Colonne2 = 0;
    QString Valeur1;
    QString Valeur2;
    bool AMontre = false;
    int16_t ColonneA = 0;
    QString APlacer; // empty in read mode
    // The right answer, only while a wrong answer's box shows it on the line.
    QString Correction;
    // Which question this is and what to do, said first (empty before the
    // first question): "Question 3 sur 10. Lis l'abscisse du point A."
    QString Annonce;
    // On a line whose unit is cut into fractions, the part of the unit one
    // graduation stands for ("un quart"); empty otherwise.
    QString Partie;
    // Why the answer was wrong, said after the correction while it is shown.
    QString Explication;
};

// "Question 3 sur 10. Place le point A d'abscisse 1,8." in place mode (the
// number to place given), "Question 3 sur 10. Lis l'abscisse du point A." in
// read mode.
QString AnnonceDeQuestion(int numero, int total, const QString& aPlacer);

// Where A stands, counted in grid lines from the nearer labelled graduation:
// "Le point A est sur la 3e graduation à gauche de la graduation marquée 0."
// Empty when A is not drawn.
QString PlaceDuPointA(const LigneVue& ligne);

// The whole description for a screen reader: the question's announcement,
// the line, its two labelled graduations and where they are, what one
// graduation is worth on a line cut into fractions ("Chaque graduation vaut
// un quart."), how to move A in place mode, then where A stands.
// Nothing in it names A's abscissa, but the correction once the pupil has
// answered wrong: "L'abscisse du point A était 1,757." in read mode, "La
// bonne réponse était la graduation d'abscisse 3." in place mode.
QString DescriptionDeLaLigne(const LigneVue& ligne);

// What the description says only while the correction is shown (the right
// answer, and anything else the correction brings): what a screen reader
// hears with the box of a wrong answer, whose own text does not say it.
QString CeQueDitLaCorrection(const LigneVue& ligne);

// How far A stands from the first labelled graduation in grid steps (a
// half-step between two grid lines), for a reader's value.
double PasDepuisGraduation1(const LigneVue& ligne);

// The line as the window shows it now, A at the column given in place mode,
// the right answer with it when the correction is shown.
LigneVue LigneDuPlan(const TTavoPlan& plan, const TSerieExercice& exercice, int16_t sourisX,
                     bool correction = false);
