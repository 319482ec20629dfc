/*
 * Copies the cases other than the previous one, then indexes that copy at random.
 */
#include "exercise/seriemelangee.h"

#include "platform/random.h"

QChar TirerCasMelange(QChar precedent) {
    std::array<char16_t, CasDeLaSerieMelangee.size()> possibles{};
    int n = 0;
    for (const char16_t cas : CasDeLaSerieMelangee)
        if (QChar(cas) != precedent)
            possibles[size_t(n++)] = cas;
    // n is 5 after a listed case, otherwise 6.
    return QChar(possibles[size_t(platform::Random(n))]);
}
