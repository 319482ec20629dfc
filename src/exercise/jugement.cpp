#include "exercise/jugement.h"

#include "platform/numberformat.h"

#include <cmath>

bool ReponseLueJuste(double abscisse, const QString& texte) {
    const long double a = platform::StrToFloatEitherMark(texte);
    return std::fabs(static_cast<long double>(abscisse) - a) < 0.2L;
}

bool PointPlaceJuste(double x, double b, double e) {
    const long double ecart = std::fabs(static_cast<long double>(x) - b);
    if (e > 1)
        return ecart < static_cast<long double>(e) / 20;
    return ecart < static_cast<long double>(e) / 3;
}
