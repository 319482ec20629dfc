#include "exercise/jugement.h"

#include "platform/numberformat.h"

#include <algorithm>
#include <cmath>

bool ReponseLueJuste(double abscisse, const QString& texte, long double pas) {
    const long double a = platform::StrToFloatEitherMark(texte);
    const long double tolerance = std::min(0.2L, std::fabs(pas) / 2);
    return std::fabs(static_cast<long double>(abscisse) - a) < tolerance;
}

bool PointPlaceJuste(double x, double b, double e) {
    const long double ecart = std::fabs(static_cast<long double>(x) - b);
    if (e > 1)
        return ecart < static_cast<long double>(e) / 20;
    return ecart < static_cast<long double>(e) / 3;
}
