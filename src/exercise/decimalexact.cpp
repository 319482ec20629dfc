#include "exercise/decimalexact.h"

#include <algorithm>
#include <cmath>

namespace {

using Entier = __int128;

// 36 digits stay well inside the 38 of a signed 128-bit integer, so that a
// difference and a small factor never overflow.
constexpr int ChiffresMax = 36;

Entier PuissanceDeDix(int n) {
    Entier p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

Entier Abs(Entier v) {
    return v < 0 ? -v : v;
}

int NombreDeChiffres(Entier v) {
    v = Abs(v);
    int n = 0;
    while (v > 0) {
        v /= 10;
        ++n;
    }
    return n;
}

// The mantissa written with `decalage` more zeros, if that still fits.
std::optional<Entier> Decale(Entier chiffres, int decalage) {
    if (decalage == 0 || chiffres == 0)
        return chiffres;
    if (NombreDeChiffres(chiffres) + decalage > ChiffresMax)
        return std::nullopt;
    return chiffres * PuissanceDeDix(decalage);
}

} // namespace

std::optional<DecimalExact> DecimalDuTexte(const QString& texte, QChar marque) {
    const QString t = texte.trimmed();
    qsizetype i = 0;
    const qsizetype fin = t.size();
    bool negatif = false;
    if (i < fin && (t[i] == u'+' || t[i] == u'-'))
        negatif = t[i++] == u'-';
    Entier chiffres = 0;
    int exposant = 0;
    int vus = 0;
    bool significatif = false;
    const auto lireChiffres = [&](bool apresLaMarque) {
        while (i < fin && t[i] >= u'0' && t[i] <= u'9') {
            const int c = t[i++].unicode() - u'0';
            ++vus;
            significatif = significatif || c != 0;
            if (significatif) {
                if (NombreDeChiffres(chiffres) >= ChiffresMax)
                    return false;
                chiffres = chiffres * 10 + c;
            }
            if (apresLaMarque)
                --exposant;
        }
        return true;
    };
    if (!lireChiffres(false))
        return std::nullopt;
    if (i < fin && t[i] == marque) {
        ++i;
        if (!lireChiffres(true))
            return std::nullopt;
    }
    if (vus == 0)
        return std::nullopt;
    if (i < fin && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        bool exposantNegatif = false;
        if (i < fin && (t[i] == u'+' || t[i] == u'-'))
            exposantNegatif = t[i++] == u'-';
        if (i == fin || t[i] < u'0' || t[i] > u'9')
            return std::nullopt;
        long e = 0;
        while (i < fin && t[i] >= u'0' && t[i] <= u'9') {
            e = e * 10 + (t[i++].unicode() - u'0');
            if (e > 100000)
                return std::nullopt;
        }
        exposant += int(exposantNegatif ? -e : e);
    }
    if (i != fin)
        return std::nullopt;
    return DecimalExact{negatif ? -chiffres : chiffres, chiffres == 0 ? 0 : exposant};
}

std::optional<DecimalExact> DecimalArrondi(long double valeur, int decimales) {
    if (!std::isfinite(valeur) || decimales < 0 || decimales > 30)
        return std::nullopt;
    // Scaled beyond 18 digits the extended mantissa no longer holds the
    // whole number exactly: fewer decimals then, none for a large whole
    // value, which a double holds exactly as it is.
    long double mise = std::round(valeur * std::pow(10.0L, decimales));
    while (decimales > 0 && std::fabs(mise) >= 1e18L) {
        --decimales;
        mise = std::round(valeur * std::pow(10.0L, decimales));
    }
    if (std::fabs(mise) >= 1e30L)
        return std::nullopt;
    return DecimalExact{Entier(mise), -decimales};
}

int DecimalesDuPas(long double pas) {
    const long double p = std::fabs(pas);
    const int fines = p > 0 && p < 1 ? int(std::ceil(-std::log10(p) - 1e-9L)) : 0;
    return std::min(9 + fines, 24);
}

std::optional<int> ExposantDuDernierChiffre(const DecimalExact& d) {
    if (d.Chiffres == 0)
        return std::nullopt;
    Entier c = d.Chiffres;
    int exposant = d.Exposant;
    while (c % 10 == 0) {
        c /= 10;
        ++exposant;
    }
    return exposant;
}

DecimalExact ArrondiAuChiffre(const DecimalExact& d, int exposant, SensDeLaMoitie moitie) {
    if (d.Exposant >= exposant || d.Chiffres == 0)
        return d;
    // Past 36 digits below the one kept the value is nearer zero than any
    // half: it rounds to zero.
    const int enTrop = exposant - d.Exposant;
    if (enTrop > ChiffresMax)
        return DecimalExact{};
    const Entier unite = PuissanceDeDix(enTrop);
    // Division by a positive whole truncates toward zero: the quotient and
    // the rest carry the sign of the value.
    Entier quotient = d.Chiffres / unite;
    const Entier reste2 = Abs(d.Chiffres % unite) * 2;
    const int signe = d.Chiffres < 0 ? -1 : 1;
    bool loin = reste2 > unite;
    if (reste2 == unite)
        loin = moitie == SensDeLaMoitie::LoinDeZero ||
               (moitie == SensDeLaMoitie::VersLeHaut) == (signe > 0);
    if (loin)
        quotient += signe;
    return DecimalExact{quotient, quotient == 0 ? 0 : exposant};
}

std::optional<bool> EcartInferieur(const DecimalExact& a, const DecimalExact& b,
                                   const DecimalExact& limite, int facteur) {
    const int bas = std::min({a.Exposant, b.Exposant, limite.Exposant});
    const auto ea = Decale(a.Chiffres, a.Exposant - bas);
    const auto eb = Decale(b.Chiffres, b.Exposant - bas);
    const auto el = Decale(limite.Chiffres, limite.Exposant - bas);
    if (!ea || !eb || !el)
        return std::nullopt;
    return Entier(facteur) * Abs(*ea - *eb) < *el;
}
