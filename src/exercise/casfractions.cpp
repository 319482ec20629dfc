#include "exercise/casfractions.h"

#include "platform/errors.h"
#include "platform/random.h"

#include <cmath>

Graduations GraduationsFractions() {
    return {0, 1, PositionZeroFractions, PositionZeroFractions + PlanParUniteFractions};
}

double PasDuPlanFractions(int d) {
    return double((long double)PlanParUniteFractions / d);
}

int NombreDeGraduationsTirees(int d) {
    return 3 * (d - 1);
}

int GraduationTiree(int d, int m) {
    // Skips one graduation (a whole number) after every d - 1.
    return m + 1 + m / (d - 1);
}

void TirerFraction(TData& question) {
    const int d =
        DenominateursDesFractions[size_t(platform::Random(int(DenominateursDesFractions.size())))];
    const int k = GraduationTiree(d, platform::Random(NombreDeGraduationsTirees(d)));
    question.Cas = QLatin1Char('7');
    question.Denominateur = d;
    question.Numerateur = k;
    question.Abscisse = double((long double)k / d);
}

Fraction FractionDeLaQuestion(const TData& question) {
    return FractionReduite(question.Numerateur, question.Denominateur);
}

namespace {

// Where x stands in graduations from 0, at extended precision.
long double EnGraduations(double x, const Graduations& g, int d) {
    const long double p1 = g.PositionGradu1;
    const long double p2 = g.PositionGradu2;
    return ((long double)x - p1) / (p2 - p1) * d;
}

} // namespace

int GraduationLaPlusProche(double x, const Graduations& g, int d) {
    return int(std::lround(EnGraduations(x, g, d)));
}

bool FractionPlaceeJuste(double x, const Graduations& g, const TData& question) {
    const long double t = EnGraduations(x, g, question.Denominateur);
    // A column halfway between two graduations comes out a few units of
    // the last place either side of the half: it is taken as the half.
    return std::fabs(t - question.Numerateur) < 0.5L - 1e-9L;
}

bool FractionLueJuste(const TData& question, const QString& texte) {
    const LectureFraction lecture = LireFraction(texte);
    if (!lecture.Valide)
        throw platform::PlatformError(lecture.Message);
    return lecture.Valeur == FractionDeLaQuestion(question);
}
