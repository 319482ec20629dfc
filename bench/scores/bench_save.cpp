// Times one save of a pupil's score line as the code dialog makes it: the
// file locked, the line read, one more attempt written, the file flushed to
// the disk and closed. On the disk (the build folder) the flush is most of
// it; in memory (/dev/shm) what is left is the routines and the lock.
//
//   make bench            (or build/bench/scores/bench_save)

#include "dossierbench.h"
#include "scores/scorefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace scores;

namespace {

void Save(benchmark::State& state, const QString& where) {
    const int lines = int(state.range(0));
    // The line saved is the file's last.
    const auto dir = bench::Dossier(where, lines);
    TLigneScore ligne = bench::LigneDuTheme(lines - 1);
    for (auto _ : state) {
        const VerrouScore verrou("PIERRE");
        TFicheEleve fiche;
        LireLigne("PIERRE", ligne, fiche);
        ligne.NbEssais = int16_t(ligne.NbEssais + 1);
        benchmark::DoNotOptimize(EcrireLigne("PIERRE", ligne));
    }
}

void BM_SaveOnDisk(benchmark::State& state) {
    Save(state, QDir::currentPath());
}

void BM_SaveInMemory(benchmark::State& state) {
    if (!QFileInfo(QStringLiteral("/dev/shm")).isWritable()) {
        state.SkipWithError("no /dev/shm");
        return;
    }
    Save(state, QStringLiteral("/dev/shm"));
}

} // namespace

BENCHMARK(BM_SaveOnDisk)->Arg(1)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveInMemory)->Arg(1)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
