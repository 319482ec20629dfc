// Times the reads the pupil waits for (the line the « Scores » button
// shows, the header read when he types his code), made on the window's
// thread as before and off it as now (the read on a thread of its own, the
// window's thread waking as soon as it ends): what a local disk's read
// costs more for never freezing the window on a stalled server.
//
//   make bench            (or build/bench/scores/bench_lecture)

#include "dossierbench.h"
#include "scores/enregistrement.h"
#include "scores/scorefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

using namespace scores;

namespace {

QString Ou(benchmark::State& state) {
    if (state.range(1) == 0)
        return QDir::currentPath();
    if (!QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        state.SkipWithError("no /dev/shm");
    return QStringLiteral("/dev/shm");
}

// range(0): lines in the file, the last read; range(1): 0 on the disk, 1 in
// memory.
void BM_ScoresSurLaFenetre(benchmark::State& state) {
    const auto dir = bench::Dossier(Ou(state), int(state.range(0)));
    TLigneScore ligne = bench::LigneDuTheme(state.range(0) - 1);
    TFicheEleve fiche;
    for (auto _ : state) {
        LireLigne("PIERRE", ligne, fiche);
        benchmark::DoNotOptimize(ligne.NbEssais);
    }
}

void BM_ScoresHorsFenetre(benchmark::State& state) {
    const auto dir = bench::Dossier(Ou(state), int(state.range(0)));
    TLigneScore ligne = bench::LigneDuTheme(state.range(0) - 1);
    TFicheEleve fiche;
    for (auto _ : state) {
        const auto lue = LireHorsFenetre(nullptr, [ligne, fiche]() mutable {
            LireLigne("PIERRE", ligne, fiche);
            return std::pair(ligne, fiche);
        });
        benchmark::DoNotOptimize(lue.first.NbEssais);
    }
}

void BM_CodeSurLaFenetre(benchmark::State& state) {
    const auto dir = bench::Dossier(Ou(state), int(state.range(0)));
    TFicheEleve fiche;
    for (auto _ : state) {
        LireFiche("PIERRE", fiche);
        benchmark::DoNotOptimize(fiche.Nom.LengthByte());
    }
}

void BM_CodeHorsFenetre(benchmark::State& state) {
    const auto dir = bench::Dossier(Ou(state), int(state.range(0)));
    TFicheEleve fiche;
    for (auto _ : state) {
        fiche = LireHorsFenetre(nullptr, [fiche]() mutable {
            LireFiche("PIERRE", fiche);
            return fiche;
        });
        benchmark::DoNotOptimize(fiche.Nom.LengthByte());
    }
}

} // namespace

BENCHMARK(BM_ScoresSurLaFenetre)->Args({10, 0})->Args({10, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScoresHorsFenetre)->Args({10, 0})->Args({10, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CodeSurLaFenetre)->Args({10, 0})->Args({10, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CodeHorsFenetre)->Args({10, 0})->Args({10, 1})->Unit(benchmark::kMicrosecond);

// The reads off the window's thread need the application's event loop.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
