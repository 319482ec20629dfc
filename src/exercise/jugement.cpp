#include "exercise/jugement.h"

#include "exercise/decimalexact.h"
#include "platform/numberformat.h"

#include <algorithm>
#include <cmath>

namespace {

// The read-mode test on the decimals themselves: the typed text as typed,
// the abscissa and the step as the decimals they stand for. Nothing when one
// of them cannot be held exactly.
std::optional<bool> LueJusteEnDecimal(double abscisse, const QString& texte, long double pas) {
    std::optional<DecimalExact> lue;
    const QChar systeme = platform::DecimalSeparator();
    for (const QChar marque : {systeme, QChar(u','), QChar(u'.')})
        if (!lue)
            lue = DecimalDuTexte(texte, marque);
    const int decimales = DecimalesDuPas(pas);
    const auto juste = DecimalArrondi(abscisse, decimales);
    const auto pasExact = DecimalArrondi(std::fabs(pas), decimales);
    if (!lue || !juste || !pasExact)
        return std::nullopt;
    // Half a step, or 0.2 where the step is coarser.
    DecimalExact tolerance{pasExact->Chiffres * 5, pasExact->Exposant - 1};
    const DecimalExact deuxDixiemes{2, -1};
    const auto plusFine = EcartInferieur(tolerance, DecimalExact{}, deuxDixiemes);
    if (!plusFine)
        return std::nullopt;
    if (!*plusFine)
        tolerance = deuxDixiemes;
    return EcartInferieur(*lue, *juste, tolerance);
}

// The place-mode test on the plane's decimals: a column of the line is a
// whole number of pixels from the left bound, a graduation a whole number of
// grid steps from the first one.
std::optional<bool> PlaceJusteEnDecimal(double x, double b, double e) {
    constexpr int decimales = 9;
    const auto clic = DecimalArrondi(x, decimales);
    const auto place = DecimalArrondi(b, decimales);
    const auto ecart = DecimalArrondi(e, decimales);
    if (!clic || !place || !ecart)
        return std::nullopt;
    return EcartInferieur(*clic, *place, *ecart, e > 1 ? 20 : 3);
}

} // namespace

bool ReponseLueJuste(double abscisse, const QString& texte, long double pas) {
    // Reading the text first keeps the conversion error of a text that is
    // not a number.
    const long double a = platform::StrToFloatEitherMark(texte);
    if (const auto exact = LueJusteEnDecimal(abscisse, texte, pas))
        return *exact;
    const long double tolerance = std::min(0.2L, std::fabs(pas) / 2);
    return std::fabs(static_cast<long double>(abscisse) - a) < tolerance;
}

bool PointPlaceJuste(double x, double b, double e) {
    if (const auto exact = PlaceJusteEnDecimal(x, b, e))
        return *exact;
    const long double ecart = std::fabs(static_cast<long double>(x) - b);
    if (e > 1)
        return ecart < static_cast<long double>(e) / 20;
    return ecart < static_cast<long double>(e) / 3;
}
