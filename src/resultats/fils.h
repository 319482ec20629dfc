#pragma once

// The work of a school's folder shared out among a few threads: the
// reading of its files and journals, its collation keys, the widths of its
// texts.

#include <QtGlobal>

#include <functional>

namespace resultats {

// How many threads for nb pieces of work, each thread given at least
// parFil of them, at most maxi threads and no more than the machine has.
int NombreDeFils(qsizetype nb, qsizetype parFil, int maxi);

// travail(f) for each f from 0 to fils - 1: 0 on the calling thread, each
// other on a thread of its own; returns once all are done.
void SurFils(int fils, const std::function<void(int)>& travail);

} // namespace resultats
