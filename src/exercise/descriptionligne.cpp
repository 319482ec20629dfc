/*
 * Turns the state of a graduated line into French sentences. LigneDuPlan gathers that state from
 * the plane and the series into a LigneVue, and the other functions work from it or from plain
 * arguments, without changing anything. Places are compared in half steps of the grid, not in
 * pixels: counted from a grid line, an even difference is a whole number of graduations and an odd
 * one falls between two. DescriptionDeLaLigne puts the sentences together, and
 * CeQueDitLaCorrection depends on the order it keeps.
 */
#include "exercise/descriptionligne.h"

#include "exercise/fraction.h"
#include "exercise/serie.h"
#include "plane/tavoplan.h"
#include "platform/numberformat.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Feminine, to agree with "graduation": 1re, then 2e, 3e and so on.
QString Ordinal(int n) {
    return QString::number(n) + (n == 1 ? QStringLiteral("re") : QStringLiteral("e"));
}

// The place of a column among the grid lines, in half steps: 2i on the
// grid line i, 2i + 1 between the lines i and i + 1 (-1 left of the first).
int DemiPas(const std::vector<int16_t>& grille, int16_t colonne) {
    auto it = std::lower_bound(grille.begin(), grille.end(), colonne);
    const int i = int(it - grille.begin());
    if (it != grille.end() && *it == colonne)
        return 2 * i;
    // Here i is the first line to the right, so the gap belongs to line i - 1 and 2(i - 1) + 1
    // gives 2i - 1. With lines at 10, 20 and 30, column 25 has i = 2 and gives 3; past the last
    // line it gives 5.
    return 2 * i - 1;
}

// Zero would read as left, so the callers deal with it before asking for a side.
QString Cote(int demiPas) {
    return demiPas > 0 ? QStringLiteral("à droite") : QStringLiteral("à gauche");
}

QString Marquee(const QString& valeur) {
    return QStringLiteral("la graduation marquée ") + valeur;
}

// A grid line a whole number of steps away: "la 3e graduation à gauche de la
// graduation marquée 0".
QString Rang(int demiPas, const QString& valeur) {
    return QStringLiteral("la ") + Ordinal(std::abs(demiPas) / 2) + QStringLiteral(" graduation ") +
           Cote(demiPas) + QStringLiteral(" de ") + Marquee(valeur);
}

// "sur la graduation marquée 0", "sur la 3e graduation à gauche de la
// graduation marquée 0", "entre la 1re et la 2e graduation à droite ...".
QString Situation(int demiPas, const QString& valeur) {
    const QString marquee = Marquee(valeur);
    if (demiPas == 0)
        return QStringLiteral("sur ") + marquee;
    const int n = std::abs(demiPas);
    const QString cote = Cote(demiPas) + QStringLiteral(" de ") + marquee;
    if (n % 2 == 0)
        return QStringLiteral("sur ") + Rang(demiPas, valeur);
    // The labelled graduation is itself one end of the gap here; the general wording below would
    // call it the 0e.
    if (n == 1)
        return QStringLiteral("entre ") + marquee + QStringLiteral(" et la 1re graduation ") +
               Cote(demiPas) + QStringLiteral(" de celle-ci");
    // For n = 3 the halves give 1 and 2, so the point is between the 1re and the 2e graduation.
    return QStringLiteral("entre la ") + Ordinal(n / 2) + QStringLiteral(" et la ") +
           Ordinal(n / 2 + 1) + QStringLiteral(" graduation ") + cote;
}

} // namespace

QString PlaceDuPointA(const LigneVue& ligne) {
    if (!ligne.AMontre)
        return QString();
    const int a = DemiPas(ligne.Grille, ligne.ColonneA);
    const int g1 = DemiPas(ligne.Grille, ligne.Colonne1);
    const int g2 = DemiPas(ligne.Grille, ligne.Colonne2);
    // The nearer labelled graduation on the line; the first one on a tie.
    const bool premiere =
        std::abs(ligne.ColonneA - ligne.Colonne1) <= std::abs(ligne.ColonneA - ligne.Colonne2);
    // The label is subtracted from the point, so a positive difference means the point is to the
    // right of it.
    const QString situation =
        premiere ? Situation(a - g1, ligne.Valeur1) : Situation(a - g2, ligne.Valeur2);
    return QStringLiteral("Le point A est ") + situation + QLatin1Char('.');
}

// An empty aPlacer selects the reading question; numero is spoken as it is given, so it counts
// from 1.
QString AnnonceDeQuestion(int numero, int total, const QString& aPlacer) {
    const QString question = QStringLiteral("Question ") + QString::number(numero) +
                             QStringLiteral(" sur ") + QString::number(total) +
                             QStringLiteral(". ");
    if (aPlacer.isEmpty())
        return question + QStringLiteral("Lis l'abscisse du point A.");
    return question + QStringLiteral("Place le point A d'abscisse ") + aPlacer + QLatin1Char('.');
}

QString DescriptionDeLaLigne(const LigneVue& ligne) {
    const int g1 = DemiPas(ligne.Grille, ligne.Colonne1);
    const int g2 = DemiPas(ligne.Grille, ligne.Colonne2);
    QString texte = (ligne.Annonce.isEmpty() ? QString() : ligne.Annonce + QLatin1Char(' ')) +
                    QStringLiteral("Droite graduée de ") + QString::number(ligne.Grille.size()) +
                    QStringLiteral(" graduations. La graduation marquée ") + ligne.Valeur1 +
                    QStringLiteral(" est la ") + Ordinal(g1 / 2 + 1) +
                    QStringLiteral(" en partant de la gauche. La graduation marquée ") +
                    ligne.Valeur2 + QStringLiteral(" est ") +
                    ((g2 - g1) % 2 == 0 && g2 != g1 ? Rang(g2 - g1, ligne.Valeur1)
                                                    : Situation(g2 - g1, ligne.Valeur1)) +
                    QLatin1Char('.');
    if (!ligne.Partie.isEmpty())
        texte += QStringLiteral(" Chaque graduation vaut ") + ligne.Partie + QLatin1Char('.');
    // The number to place is in the announcement; without one (a line
    // described alone) it is said here.
    if (!ligne.APlacer.isEmpty())
        texte += ligne.Annonce.isEmpty()
                     ? QStringLiteral(" Place le point A d'abscisse ") + ligne.APlacer +
                           QStringLiteral(" avec les flèches, puis Entrée.")
                     : QStringLiteral(" Déplace le point A avec les flèches, puis Entrée.");
    const QString a = PlaceDuPointA(ligne);
    if (!a.isEmpty())
        texte += QLatin1Char(' ') + a;
    // The correction and the explanation must stay the last sentences added: CeQueDitLaCorrection
    // finds them by removing everything said before.
    if (!ligne.Correction.isEmpty())
        texte += ligne.APlacer.isEmpty()
                     ? QStringLiteral(" L'abscisse du point A était ") + ligne.Correction +
                           QLatin1Char('.')
                     : QStringLiteral(" La bonne réponse était la graduation d'abscisse ") +
                           ligne.Correction + QLatin1Char('.');
    if (!ligne.Explication.isEmpty())
        texte += QLatin1Char(' ') + ligne.Explication;
    return texte;
}

// Describes the line twice, with and without the correction and explanation, and keeps what the
// full text adds at its end. The result is empty when both fields are empty, or when the shorter
// text is not the start of the full one.
QString CeQueDitLaCorrection(const LigneVue& ligne) {
    LigneVue sans = ligne;
    sans.Correction.clear();
    sans.Explication.clear();
    const QString avant = DescriptionDeLaLigne(sans);
    const QString avec = DescriptionDeLaLigne(ligne);
    return avec.startsWith(avant) ? avec.mid(avant.size()).trimmed() : QString();
}

// Signed, negative to the left of the first label. A point anywhere inside a gap counts as its
// middle: 3 half steps give 1.5.
double PasDepuisGraduation1(const LigneVue& ligne) {
    return (DemiPas(ligne.Grille, ligne.ColonneA) - DemiPas(ligne.Grille, ligne.Colonne1)) / 2.0;
}

LigneVue LigneDuPlan(const TTavoPlan& plan, const TSerieExercice& exercice, int16_t sourisX,
                     bool correction) {
    LigneVue ligne;
    ligne.Grille = plan.ColonnesGrille();
    // Receives the row that PixelDeValeur also gives back; only the columns are used.
    int16_t ligneAxe = 0;
    plan.PixelDeValeur(exercice.PositionGradu1, 0, ligne.Colonne1, ligneAxe);
    plan.PixelDeValeur(exercice.PositionGradu2, 0, ligne.Colonne2, ligneAxe);
    ligne.Valeur1 = platform::FormatFloat(exercice.ValeurGradu1);
    ligne.Valeur2 = platform::FormatFloat(exercice.ValeurGradu2);
    // Without a question only the grid and the two labels are filled in, even when a correction is
    // asked for.
    if (!exercice.QuestionCourante)
        return ligne;
    ligne.AMontre = true;
    const TData& question = *exercice.QuestionCourante;
    QString valeur = exercice.TexteAbscisse(question);
    if (question.EstFraction()) {
        ligne.Partie = NomDeLaPartie(question.Denominateur);
        // Said in words too: a reader spells "7/4" out sign by sign.
        valeur += QStringLiteral(" (") +
                  FractionEnMots(FractionReduite(question.Numerateur, question.Denominateur),
                                 exercice.Ecriture) +
                  QLatin1Char(')');
    }
    if (correction)
        ligne.Correction = valeur;
    // In read mode the point stands at the question's abscissa and sourisX is ignored; in place
    // mode it follows sourisX. APlacer is filled only in place mode, and the sentences tell the
    // two modes apart by it, so it must be set before the announcement is built.
    if (exercice.ModeLire) {
        plan.PixelDeValeur(exercice.PositionDeValeur(exercice.QuestionCourante->Abscisse), 0,
                           ligne.ColonneA, ligneAxe);
    } else {
        ligne.ColonneA = sourisX;
        ligne.APlacer = valeur;
    }
    // Once the series is used up the last question stays on the line, unannounced.
    if (exercice.IndexQuestion < exercice.NbQuestions)
        ligne.Annonce =
            AnnonceDeQuestion(exercice.IndexQuestion + 1, exercice.NbQuestions, ligne.APlacer);
    return ligne;
}
