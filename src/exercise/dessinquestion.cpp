#include "exercise/dessinquestion.h"

#include "exercise/serie.h"
#include "plane/tavoplan.h"
#include "platform/color.h"
#include "platform/numberformat.h"
#include "platform/reglages.h"

#include <QRect>

#include <algorithm>
#include <cmath>

CouleursQuestion CouleursDuReglage() {
    CouleursQuestion c;
    if (platform::Reglage(QStringLiteral("Contraste"), QStringLiteral("normal"))
            .compare(QLatin1String("fort"), Qt::CaseInsensitive) == 0) {
        c.Graduations = platform::clBlack;
        c.PointA = platform::clNavy;
        c.Correction = VertFonce;
    }
    return c;
}

double RapportDeContraste(platform::TColor a, platform::TColor b) {
    // Relative luminance as the accessibility guidelines define it.
    const auto luminance = [](platform::TColor c) {
        const auto canal = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * canal(int(c & 0xFF)) + 0.7152 * canal(int((c >> 8) & 0xFF)) +
               0.0722 * canal(int((c >> 16) & 0xFF));
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double AbscisseDePixel(const TTavoPlan& plan, int16_t colonne, int16_t ligne) {
    double x = 0;
    double y = 0;
    plan.ValeurDePixel(colonne, ligne, x, y);
    return x;
}

namespace {

// A labelled graduation's number as the line writes it. The line is drawn
// at every move of A with the same two numbers: each is written once for
// as long as it and the decimal separator stay.
QString NombreDeLaGraduation(long double valeur, QChar separateur) {
    struct Ecrit {
        long double valeur = 0;
        QChar separateur;
        QString texte;
    };
    static thread_local Ecrit ecrits[2];
    static thread_local int prochain = 0;
    for (const Ecrit& e : ecrits)
        if (!e.texte.isNull() && e.valeur == valeur && e.separateur == separateur)
            return e.texte;
    Ecrit& e = ecrits[prochain];
    prochain = 1 - prochain;
    e = {valeur, separateur, platform::FormatFloat(valeur)};
    return e.texte;
}

} // namespace

void DessinerQuestion(TTavoPlan& plan, const TSerieExercice& exercice, int16_t sourisX,
                      int16_t sourisY, bool correction, const CouleursQuestion& couleurs) {
    DessinerGraduations(plan, exercice, couleurs);
    DessinerPointA(plan, exercice, sourisX, sourisY, correction, couleurs);
}

void DessinerGraduations(TTavoPlan& plan, const TSerieExercice& exercice,
                         const CouleursQuestion& couleurs) {
    plan.Crayon().SetColor(couleurs.Graduations);
    plan.EtiquetteCentree = true;
    // At -0.1 each number stands just under the axis, centred on its mark.
    const QChar separateur = platform::DecimalSeparator();
    plan.EcrireEtiquette(exercice.PositionGradu1, -0.1,
                         NombreDeLaGraduation(exercice.ValeurGradu1, separateur));
    plan.EcrireEtiquette(exercice.PositionGradu2, -0.1,
                         NombreDeLaGraduation(exercice.ValeurGradu2, separateur));
    plan.MarquerPoint(exercice.PositionGradu1, 0, QString());
    plan.MarquerPoint(exercice.PositionGradu2, 0, QString());
}

void DessinerPointA(TTavoPlan& plan, const TSerieExercice& exercice, int16_t sourisX,
                    int16_t sourisY, bool correction, const CouleursQuestion& couleurs) {
    plan.Crayon().SetColor(couleurs.PointA);
    plan.EtiquetteCentree = false;
    if (!exercice.QuestionCourante)
        return;
    // A stands on the axis whatever the mouse row.
    const double x = exercice.ModeLire
                         ? exercice.PositionDeValeur(exercice.QuestionCourante->Abscisse)
                         : AbscisseDePixel(plan, sourisX, sourisY);
    const double juste = exercice.PositionDeValeur(exercice.QuestionCourante->Abscisse);
    if (!correction) {
        plan.MarquerPoint(x, 0, QStringLiteral("A"));
        return;
    }
    // A's letter on the side away from the right answer, so that it never
    // stands over the green cross and names it.
    plan.MarquerPoint(x, 0, QString());
    const QRect lettre = CadreDeLaLettreA(plan, x, juste);
    platform::Canvas& toile = plan.BitmapFond();
    toile.Font().SetColor(couleurs.PointA);
    toile.TextOut(lettre.x(), lettre.y(), QStringLiteral("A"));

    plan.Crayon().SetColor(couleurs.Correction);
    plan.EtiquetteCentree = true;
    const QString texte = exercice.TexteAbscisse(*exercice.QuestionCourante);
    const QRect cadre = CadreDeLaCorrection(plan, exercice, juste, texte, lettre);
    toile.Font().SetColor(couleurs.Correction);
    toile.TextOut(cadre.x(), cadre.y(), texte);
    if (!exercice.ModeLire)
        plan.MarquerPoint(juste, 0, QString());
    plan.Crayon().SetColor(couleurs.PointA);
    plan.EtiquetteCentree = false;
}

QRect CadreDeLaLettreA(const TTavoPlan& plan, double x, double juste) {
    int16_t colonne = 0;
    int16_t rangee = 0;
    plan.PixelDeValeur(x, 0, colonne, rangee);
    int16_t colonneJuste = 0;
    plan.PixelDeValeur(juste, 0, colonneJuste, rangee);
    const platform::Canvas& toile = plan.BitmapFond();
    const QString a = QStringLiteral("A");
    const int w = toile.TextWidth(a);
    const int h = toile.TextHeight(a);
    const int f = plan.Fleche();
    // Where the plane would put it, unless that is the answer's side.
    bool aDroite = colonne > plan.Width() / 2;
    if (colonneJuste != colonne)
        aDroite = colonneJuste < colonne;
    return QRect(aDroite ? colonne + f : colonne - f - w, rangee - f - h, w, h);
}

QRect CadreDeLaCorrection(const TTavoPlan& plan, const TSerieExercice& exercice, double juste,
                          const QString& texte, const QRect& lettreA) {
    // Under its graduation, as the labelled graduations are written...
    const QChar separateur = platform::DecimalSeparator();
    const QRect etiquette1 = plan.CadreEtiquette(
        exercice.PositionGradu1, -0.1, NombreDeLaGraduation(exercice.ValeurGradu1, separateur));
    const QRect etiquette2 = plan.CadreEtiquette(
        exercice.PositionGradu2, -0.1, NombreDeLaGraduation(exercice.ValeurGradu2, separateur));
    const QRect dessous = plan.CadreEtiquette(juste, -0.1, texte);
    if (!dessous.intersects(etiquette1) && !dessous.intersects(etiquette2))
        return dessous;
    // ...or above the line where a number is written under it, clear of A's
    // letter, which stays beside A.
    QRect dessus = plan.CadreEtiquette(juste, 0.1, texte);
    if (dessus.intersects(lettreA)) {
        if (lettreA.center().x() <= dessus.center().x())
            dessus.moveLeft(lettreA.right() + 2);
        else
            dessus.moveRight(lettreA.left() - 2);
    }
    const int gauche =
        std::clamp(dessus.left(), 0, std::max(0, int(plan.Width()) - dessus.width()));
    dessus.moveLeft(gauche);
    return dessus;
}
