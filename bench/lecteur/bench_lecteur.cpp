// Times what a move of the mark A adds for screen readers: the line's state
// read (its grid columns, the labelled graduations' columns), the French
// description and A's place written, and handed to the plane, which sends
// no event while no reader listens. Against one repaint of the same line,
// which each move already costs.
//
//   build/bench/lecteur/bench_lecteur

#include "exercise/descriptionligne.h"
#include "exercise/serie.h"
#include "plane/tavoplan.h"
#include "platform/color.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

using namespace platform;

namespace {

// The exercise's line in case 4 (graduations 1.5 and 1.6 ten steps apart).
std::unique_ptr<TTavoPlan> Droite() {
    auto p = std::make_unique<TTavoPlan>();
    QFont f("Arial");
    f.setPixelSize(13);
    p->setFont(f);
    p->resize(438, 53);
    p->SetAxes(TTavoPlan::AxeX);
    p->SetAxesGradu(TTavoPlan::GraduRien);
    p->SetGrilleStyle(TTavoPlan::GrilleTrame);
    p->SetFleche(5);
    p->SetColor(clSilver);
    p->show();
    QApplication::processEvents();
    return p;
}

struct Exercice {
    TSerieExercice serie;
    TData question;
    Exercice() {
        serie.AppliquerGraduations(GraduationsDuCas(QChar('4')));
        question.Abscisse = 1.58;
        serie.QuestionCourante = &question;
    }
};

void BM_DescriptionParDeplacement(benchmark::State& state) {
    auto p = Droite();
    Exercice e;
    int16_t colonne = 0;
    for (auto _ : state) {
        colonne = int16_t((colonne + 7) % 438);
        const LigneVue ligne = LigneDuPlan(*p, e.serie, colonne);
        TTavoPlan::TLectureEcran lecture;
        lecture.Description = DescriptionDeLaLigne(ligne);
        lecture.Valeur = PlaceDuPointA(ligne);
        lecture.Reglable = true;
        lecture.Position = PasDepuisGraduation1(ligne);
        p->SetLectureEcran(lecture);
        benchmark::DoNotOptimize(p->LectureEcran().Description.size());
    }
}

void BM_RepeintureParDeplacement(benchmark::State& state) {
    auto p = Droite();
    for (auto _ : state)
        p->repaint();
}

BENCHMARK(BM_DescriptionParDeplacement);
BENCHMARK(BM_RepeintureParDeplacement);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
