#include "resultats/largeurs.h"

#include <QFontMetrics>
#include <QThread>

#include <algorithm>
#include <thread>
#include <vector>

namespace resultats {

namespace {

// Below this many texts a thread costs more than it saves.
constexpr qsizetype kTextesParFil = 1024;
constexpr int kFilsMax = 8;

} // namespace

int LargeurMax(const QFont& police, const QStringList& textes) {
    const qsizetype nb = textes.size();
    const int fils = static_cast<int>(std::clamp<qsizetype>(
        nb / kTextesParFil, 1, std::clamp(QThread::idealThreadCount(), 1, kFilsMax)));
    std::vector<int> largeurs(static_cast<size_t>(fils), 0);
    const auto travail = [&](int f) {
        const QFontMetrics fm(police);
        int largeur = 0;
        for (qsizetype i = nb * f / fils, fin = nb * (f + 1) / fils; i < fin; ++i)
            largeur = std::max(largeur, fm.horizontalAdvance(textes[i]));
        largeurs[static_cast<size_t>(f)] = largeur;
    };
    std::vector<std::thread> autres;
    for (int f = 1; f < fils; ++f)
        autres.emplace_back(travail, f);
    travail(0);
    for (std::thread& t : autres)
        t.join();
    return *std::max_element(largeurs.begin(), largeurs.end());
}

} // namespace resultats
