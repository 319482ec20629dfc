#include "exercise/dessinquestion.h"

#include "exercise/serie.h"
#include "plane/tavoplan.h"
#include "platform/color.h"
#include "platform/numberformat.h"
#include "platform/reglages.h"

CouleursQuestion CouleursDuReglage() {
    CouleursQuestion c;
    if (platform::Reglage(QStringLiteral("Contraste"), QStringLiteral("normal"))
            .compare(QLatin1String("fort"), Qt::CaseInsensitive) == 0) {
        c.Graduations = platform::clBlack;
        c.PointA = platform::clNavy;
    }
    return c;
}

double AbscisseDePixel(const TTavoPlan& plan, int16_t colonne, int16_t ligne) {
    double x = 0;
    double y = 0;
    plan.ValeurDePixel(colonne, ligne, x, y);
    return x;
}

void DessinerQuestion(TTavoPlan& plan, const TSerieExercice& exercice, int16_t sourisX,
                      int16_t sourisY, bool correction, const CouleursQuestion& couleurs) {
    plan.Crayon().SetColor(couleurs.Graduations);
    plan.EtiquetteCentree = true;
    // At -0.1 each number stands just under the axis, centred on its mark.
    plan.EcrireEtiquette(exercice.PositionGradu1, -0.1,
                         platform::FormatFloat(exercice.ValeurGradu1));
    plan.EcrireEtiquette(exercice.PositionGradu2, -0.1,
                         platform::FormatFloat(exercice.ValeurGradu2));
    plan.MarquerPoint(exercice.PositionGradu1, 0, QString());
    plan.MarquerPoint(exercice.PositionGradu2, 0, QString());

    plan.Crayon().SetColor(couleurs.PointA);
    plan.EtiquetteCentree = false;
    if (!exercice.QuestionCourante)
        return;
    // A stands on the axis whatever the mouse row.
    const double x = exercice.ModeLire
                         ? exercice.PositionDeValeur(exercice.QuestionCourante->Abscisse)
                         : AbscisseDePixel(plan, sourisX, sourisY);
    plan.MarquerPoint(x, 0, QStringLiteral("A"));
    if (!correction)
        return;
    // Drawn over A, which may stand close by: the answer must read whole.
    const double juste = exercice.PositionDeValeur(exercice.QuestionCourante->Abscisse);
    plan.Crayon().SetColor(platform::clGreen);
    plan.EtiquetteCentree = true;
    plan.EcrireEtiquette(juste, -0.1, exercice.TexteAbscisse(*exercice.QuestionCourante));
    if (!exercice.ModeLire)
        plan.MarquerPoint(juste, 0, QString());
    plan.Crayon().SetColor(couleurs.PointA);
    plan.EtiquetteCentree = false;
}
