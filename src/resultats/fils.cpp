/*
 * Picks a number of threads from the amount of work, then runs one function on that many, the
 * caller's included.
 */
#include "resultats/fils.h"

#include <QThread>

#include <algorithm>
#include <thread>
#include <vector>

namespace resultats {

int NombreDeFils(qsizetype nb, qsizetype parFil, int maxi) {
    // With parFil at 30, 100 pieces allow 3 threads and 10 still get 1. maxi must be at least 1.
    return static_cast<int>(std::clamp<qsizetype>(
        nb / std::max<qsizetype>(1, parFil), 1, std::clamp(QThread::idealThreadCount(), 1, maxi)));
}

void SurFils(int fils, const std::function<void(int)>& travail) {
    std::vector<std::thread> autres;
    for (int f = 1; f < fils; ++f)
        autres.emplace_back(travail, f);
    travail(0);
    for (std::thread& t : autres)
        t.join();
}

} // namespace resultats
