// Times one whole repaint of the number plane, as the window system asks for
// it, against the floor of a widget of the same size that only fills its
// back buffer and copies it to the screen.
//
//   make bench            (or build/bench/paint/bench_paint)
//   build/bench/paint/bench_paint --benchmark_filter='Mouvement|Bande'
//       --benchmark_repetitions=5     (a move and its floors, medians)
//   build/bench/paint/bench_paint --instructions   (the same under callgrind)
//
// Both go through QWidget::repaint() on the same platform, so the ratio
// counts only what painting the plane adds.

#include "exercise/dessinquestion.h"
#include "exercise/serie.h"
#include "plane/tavoplan.h"
#include "platform/canvas.h"
#include "platform/zoom.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>

using namespace platform;

namespace {

QFont PoliceDeLaDroite() {
    QFont f("Arial");
    f.setPixelSize(13);
    return f;
}

// The floor: fill the back buffer, copy it in one block.
class Plancher : public QWidget {
public:
    Plancher(int w, int h) : fond_(int16_t(w), int16_t(h)) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(w, h);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        fond_.Brush().SetColor(clSilver);
        fond_.FillRect(0, 0, fond_.Width(), fond_.Height());
        QPainter painter(this);
        fond_.CopyTo(painter, rect());
    }

private:
    Canvas fond_;
};

// What the exercise's OnPaint draws: the two labelled graduations and their
// white crosses, then the blue mark A at x.
void PeindreQuestion(TTavoPlan& t, double x) {
    t.Crayon().SetColor(clWhite);
    t.EtiquetteCentree = true;
    t.EcrireEtiquette(-3, 0, "2,5");
    t.EcrireEtiquette(2, 0, "3");
    t.MarquerPoint(-3, 0, "");
    t.MarquerPoint(2, 0, "");
    t.EtiquetteCentree = false;
    t.Crayon().SetColor(clBlue);
    t.MarquerPoint(x, 0, "A");
}

// The exercise's number line: 438 x 53, one axis, grid lines, no
// graduations, arrows of 5, 20 pixels per unit; its OnPaint writes the two
// labelled graduations and their white crosses, then the blue mark A.
std::unique_ptr<TTavoPlan> DroiteDeLExercice() {
    auto p = std::make_unique<TTavoPlan>();
    p->setFont(PoliceDeLaDroite());
    p->resize(438, 53);
    p->Crayon().SetColor(clBlue);
    p->CrayonAxes().SetColor(clMaroon);
    p->SetAxes(TTavoPlan::AxeX);
    p->SetAxesGradu(TTavoPlan::GraduRien);
    p->SetGrilleStyle(TTavoPlan::GrilleTrame);
    p->SetFleche(5);
    p->SetColor(clSilver);
    p->SetOnPaint([](TTavoPlan* t) { PeindreQuestion(*t, 4.25); });
    return p;
}

// The whole screen at the default settings: dot grid, both axes graduated.
std::unique_ptr<TTavoPlan> PleinEcran() {
    auto p = std::make_unique<TTavoPlan>();
    p->setFont(PoliceDeLaDroite());
    p->resize(1920, 1080);
    return p;
}

void Repeindre(benchmark::State& state, QWidget& w) {
    w.show();
    QApplication::processEvents();
    for (auto _ : state)
        w.repaint();
    state.SetLabel(std::to_string(w.width()) + "x" + std::to_string(w.height()));
}

void BM_DroiteDeLExercice(benchmark::State& state) {
    auto p = DroiteDeLExercice();
    Repeindre(state, *p);
}

void BM_PlancherDroite(benchmark::State& state) {
    Plancher w(438, 53);
    Repeindre(state, w);
}

void BM_PleinEcranPoints(benchmark::State& state) {
    auto p = PleinEcran();
    Repeindre(state, *p);
}

void BM_PlancherPleinEcran(benchmark::State& state) {
    Plancher w(1920, 1080);
    Repeindre(state, w);
}

// The back buffer alone, without the window system: where the time goes.
void BM_PeindreFondDroite(benchmark::State& state) {
    auto p = DroiteDeLExercice();
    // Shown, so that the back buffer has the control's size.
    p->show();
    QApplication::processEvents();
    for (auto _ : state) {
        p->PeindreFond();
        p->OnPaint()(p.get());
        benchmark::DoNotOptimize(p->BitmapFond().Image().constBits());
    }
}

// ---- The number line on a scaled screen (the design zoom f, in hundredths
// as the benchmark's argument). Each is beside a floor that fills and copies
// a buffer of the same device size in the same way.

// The floor at a scale: a buffer of the plane's device pixels; the device
// columns a painting asks for are filled, then put on the screen in one
// block, device pixel on device pixel (the quickest copy the painter has: a
// picture given at its own scale goes through its scaling instead, which
// walks the whole picture whatever the clip).
class PlancherEcran : public QWidget {
public:
    PlancherEcran(int w, int h, double f)
        : f_(f), image_(TailleEcran(w, f), TailleEcran(h, f), QImage::Format_RGB32) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(w, h);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        const QRect r = event->rect();
        const int j0 = std::clamp(int(std::floor(r.left() * f_)), 0, image_.width());
        const int j1 = std::clamp(int(std::ceil((r.left() + r.width()) * f_)), j0, image_.width());
        const QRgb gris = qRgb(192, 192, 192);
        for (int y = 0; y < image_.height(); ++y) {
            QRgb* ligne = reinterpret_cast<QRgb*>(image_.scanLine(y));
            std::fill(ligne + j0, ligne + j1, gris);
        }
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setWorldTransform(QTransform::fromScale(1 / f_, 1 / f_));
        painter.drawImage(QPoint(0, 0), image_);
    }

private:
    double f_;
    QImage image_;
};

double Zoom(const benchmark::State& state) {
    return double(state.range(0)) / 100;
}

// The scale holds for the windows made after it is set.
struct ZoomDuBanc {
    explicit ZoomDuBanc(double f) { FixerZoom(f); }
    ~ZoomDuBanc() { FixerZoom(1.0); }
};

// A question of the exercise's fourth case (graduations 1.5 and 1.6, A to
// place at 1.53), as the main window holds it while the pupil moves A.
TSerieExercice& QuestionEnCours() {
    static TSerieExercice exercice;
    static TData question;
    static const bool prete = [] {
        exercice.AppliquerGraduations(GraduationsDuCas(QChar('4')));
        exercice.ModeLire = false;
        question.Abscisse = 1.53;
        exercice.QuestionCourante = &question;
        return true;
    }();
    (void)prete;
    return exercice;
}

// The exercise's line following the mouse: each move stores the design
// column and asks for a repaint of the mark, as the main window's handler
// does, and the line is drawn by the exercise's own drawing of the
// question, in its two parts.
std::unique_ptr<TTavoPlan> DroiteSuivantLaSouris(int16_t& colonne) {
    auto p = DroiteDeLExercice();
    const TSerieExercice& exercice = QuestionEnCours();
    p->SetOnPaint([&exercice](TTavoPlan* t) { DessinerGraduations(*t, exercice); });
    p->SetOnPaintMarque(
        [&colonne, &exercice](TTavoPlan* t) { DessinerPointA(*t, exercice, colonne, 26, false); });
    QObject::connect(p.get(), &TTavoPlan::MouseMove,
                     [&colonne, plan = p.get()](Qt::KeyboardModifiers, int16_t x, int16_t) {
                         colonne = x;
                         plan->RafraichirMarque();
                     });
    return p;
}

// The line as the pupil moves A: shown, with the keyboard focus (place mode
// gives it the focus, so that A moves with the keys too), and its frame.
void MontrerAvecLeFocus(TTavoPlan& p) {
    p.show();
    p.activateWindow();
    p.setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
}

// A fresh line, shown and painted once: what the screen costs at start-up.
void BM_PremierePeintureZoom(benchmark::State& state) {
    ZoomDuBanc zoom(Zoom(state));
    int16_t colonne = 219;
    int peintures = 0;
    for (auto _ : state) {
        auto p = DroiteSuivantLaSouris(colonne);
        const auto dessin = p->OnPaint();
        p->SetOnPaint([&peintures, dessin](TTavoPlan* t) {
            ++peintures;
            dessin(t);
        });
        // The window's first exposure paints it.
        p->show();
        QApplication::processEvents();
    }
    state.counters["peintures"] = benchmark::Counter(peintures, benchmark::Counter::kAvgIterations);
    state.SetLabel("f " + std::to_string(Zoom(state)).substr(0, 4));
}

void BM_PlancherPremierePeintureZoom(benchmark::State& state) {
    ZoomDuBanc zoom(Zoom(state));
    for (auto _ : state) {
        PlancherEcran w(438, 53, Zoom(state));
        w.show();
        QApplication::processEvents();
    }
    state.SetLabel("f " + std::to_string(Zoom(state)).substr(0, 4));
}

// The columns each repaint puts on the screen.
class ColonnesPeintes : public QObject {
public:
    long long colonnes = 0;
    long long peintures = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            colonnes += static_cast<QPaintEvent*>(e)->rect().width();
            ++peintures;
        }
        return false;
    }
};

// The width of the band a move of one column repaints (A's mark and its
// letter, at both places), measured on the real line: the floor of a move
// copies as many columns.
int largeurBande = 16;
// The same per zoom (in hundredths), for the floors that follow the moves.
std::map<long, int> largeursParZoom;
void LargeurDuZoom(const benchmark::State& state) {
    const auto trouvee = largeursParZoom.find(long(state.range(0)));
    if (trouvee != largeursParZoom.end())
        largeurBande = trouvee->second;
}

// The k-th move of a sweep across the line: a mouse event, then the event
// loop draws what the move asked for and paints it.
void BougerLaSouris(QWidget& w, int k, double decalage = 0) {
    const QPointF ici((k % 400) + 10.5 + decalage, 26);
    QMouseEvent move(QEvent::MouseMove, ici, w.mapToGlobal(ici), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&w, &move);
    QApplication::processEvents();
    QApplication::processEvents();
}

// The k-th band of the floor: as many columns as a move paints, one column
// further at each move, filled and put on the screen.
void PeindreBande(QWidget& w, int k) {
    w.repaint(QRect((k % 400) + 10, 0, largeurBande, 53));
    QApplication::processEvents();
}

// One mouse move over the line and the repaint it asks for: the line finds
// from its owner's drawing which columns change, draws only those over its
// kept background, and puts only them on the screen.
void BM_MouvementSourisZoom(benchmark::State& state) {
    ZoomDuBanc zoom(Zoom(state));
    int16_t colonne = 219;
    auto p = DroiteSuivantLaSouris(colonne);
    MontrerAvecLeFocus(*p);
    ColonnesPeintes peintes;
    p->installEventFilter(&peintes);
    int k = 0;
    for (auto _ : state)
        BougerLaSouris(*p, k++);
    if (peintes.peintures > 0)
        largeursParZoom[long(state.range(0))] = largeurBande =
            int(peintes.colonnes / peintes.peintures);
    state.counters["colonnes"] =
        benchmark::Counter(double(peintes.colonnes), benchmark::Counter::kAvgIterations);
    state.SetLabel("f " + std::to_string(Zoom(state)).substr(0, 4));
}

// The floor of a move: the same number of columns, filled and copied to the
// screen, one column further at each move.
void BM_PlancherBandeZoom(benchmark::State& state) {
    ZoomDuBanc zoom(Zoom(state));
    LargeurDuZoom(state);
    PlancherEcran w(438, 53, Zoom(state));
    w.show();
    QApplication::processEvents();
    int k = 0;
    for (auto _ : state)
        PeindreBande(w, k++);
    state.SetLabel("f " + std::to_string(Zoom(state)).substr(0, 4) + ", " +
                   std::to_string(largeurBande) + " columns");
}

// The same floor reached as a move reaches the line: a mouse event whose
// handler asks for the band, which the event loop then paints. What the
// window system costs for any widget that follows the mouse.
class PlancherSouris : public PlancherEcran {
public:
    using PlancherEcran::PlancherEcran;

protected:
    void mouseMoveEvent(QMouseEvent* event) override {
        update(QRect(int(event->position().x()) - 10, 0, largeurBande, height()));
    }
};

void BM_PlancherSourisBandeZoom(benchmark::State& state) {
    ZoomDuBanc zoom(Zoom(state));
    LargeurDuZoom(state);
    PlancherSouris w(438, 53, Zoom(state));
    w.setMouseTracking(true);
    w.show();
    QApplication::processEvents();
    int k = 0;
    for (auto _ : state)
        BougerLaSouris(w, k++, 10);
    state.SetLabel("f " + std::to_string(Zoom(state)).substr(0, 4) + ", " +
                   std::to_string(largeurBande) + " columns");
}

void BM_PlancherMouvementZoom(benchmark::State& state) {
    ZoomDuBanc zoom(Zoom(state));
    PlancherEcran w(438, 53, Zoom(state));
    w.show();
    QApplication::processEvents();
    for (auto _ : state)
        w.repaint();
    state.SetLabel("f " + std::to_string(Zoom(state)).substr(0, 4));
}

// Graduation steps finer than a pixel: every column and row still gets its
// tick, its label and its dot, walked pixel by pixel. Arguments: width,
// height, the step (-3: 0.005, -4: 0.0005, -12: 1e-12), and what is drawn
// (0: everything, 1: no graduations, 2: no grid), to see where time goes.
std::unique_ptr<TTavoPlan> PlanPasFin(const benchmark::State& state) {
    auto p = std::make_unique<TTavoPlan>();
    p->setFont(PoliceDeLaDroite());
    p->resize(int(state.range(0)), int(state.range(1)));
    const double pas = state.range(2) == -12 ? 1e-12 : 5 * std::pow(10.0, double(state.range(2)));
    p->SetPasGradu(pas);
    if (state.range(3) == 1)
        p->SetAxesGradu(TTavoPlan::GraduRien);
    if (state.range(3) == 2)
        p->SetGrilleStyle(TTavoPlan::GrilleRien);
    p->show();
    QApplication::processEvents();
    return p;
}

std::string NomPasFin(const TTavoPlan& p) {
    char pas[32];
    std::snprintf(pas, sizeof pas, "%g", p.PasGradu());
    return std::to_string(p.width()) + "x" + std::to_string(p.height()) + " step " + pas;
}

// Repaints, as the mouse asks for them: the labels are already laid out.
void BM_PasFins(benchmark::State& state) {
    auto p = PlanPasFin(state);
    for (auto _ : state) {
        p->PeindreFond();
        benchmark::DoNotOptimize(p->BitmapFond().Image().constBits());
    }
    state.SetLabel(NomPasFin(*p));
}

// The first paint of a new plane, which lays out every label.
void BM_PasFinsPremierePeinture(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto p = PlanPasFin(state);
        state.ResumeTiming();
        p->PeindreFond();
        benchmark::DoNotOptimize(p->BitmapFond().Image().constBits());
        state.PauseTiming();
        p.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_DroiteDeLExercice);
BENCHMARK(BM_PlancherDroite);
BENCHMARK(BM_PeindreFondDroite);
BENCHMARK(BM_PleinEcranPoints);
BENCHMARK(BM_PlancherPleinEcran);
// The zooms of common screens (1.6: 1024 x 768 and 1366 x 768; 2.25:
// 1920 x 1080) beside whole ones.
#define ZOOMS Arg(100)->Arg(160)->Arg(200)->Arg(225)->Arg(300)->Arg(450)
BENCHMARK(BM_PremierePeintureZoom)->ZOOMS;
BENCHMARK(BM_PlancherPremierePeintureZoom)->ZOOMS;
BENCHMARK(BM_MouvementSourisZoom)->ZOOMS;
BENCHMARK(BM_PlancherBandeZoom)->ZOOMS;
BENCHMARK(BM_PlancherSourisBandeZoom)->ZOOMS;
BENCHMARK(BM_PlancherMouvementZoom)->ZOOMS;
BENCHMARK(BM_PasFins)
    ->Args({100, 100, -3, 0})
    ->Args({100, 100, -4, 0})
    ->Args({100, 100, -12, 0})
    ->Args({1920, 1080, -3, 0})
    ->Args({1920, 1080, -3, 1})
    ->Args({1920, 1080, -3, 2})
    ->Args({1920, 1080, -4, 0})
    ->Args({1920, 1080, -12, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasFinsPremierePeinture)
    ->Args({100, 100, -3, 0})
    ->Args({1920, 1080, -3, 0})
    ->Args({1920, 1080, -12, 0})
    ->Unit(benchmark::kMillisecond);

// Prints the usual table and keeps the time per iteration of each run, so
// that the ratios can follow it. Run with --benchmark_repetitions=N, the
// ratios take the median of the repetitions: a move and its floor are
// timed one after the other, and on a shared machine a single run of each
// may fall at different loads.
class Rapport : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const std::string nom = r.run_name.str();
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                temps[nom] = r.GetAdjustedRealTime();
                medianes.insert(nom);
            } else if (r.run_type == Run::RT_Iteration && !medianes.count(nom)) {
                temps[nom] = r.GetAdjustedRealTime();
            }
        }
    }
    std::set<std::string> medianes;
    std::map<std::string, double> temps; // in the run's time unit (ns)
};

// ---- Instructions per move, under callgrind
//
//   build/bench/paint/bench_paint --instructions [moves] [zoom ...]
//
// Wall-clock figures swing with the machine's load, the instructions a move
// executes do not. Each case runs in a child of its own under callgrind,
// which counts only the moves after a warm-up (the first ones lay the texts
// out and fill the caches), so the figures are the steady cost of a move.

// In the child: the case's moves, counted between the two toggles.
int CompterUnCas(const std::string& cas, double f, int largeur, int mouvements) {
    ZoomDuBanc zoom(f);
    largeurBande = largeur;
    int16_t colonne = 219;
    std::unique_ptr<QWidget> w;
    double decalage = 0;
    if (cas == "mouvement") {
        w = DroiteSuivantLaSouris(colonne);
    } else if (cas == "bande") {
        w = std::make_unique<PlancherEcran>(438, 53, f);
    } else if (cas == "souris") {
        w = std::make_unique<PlancherSouris>(438, 53, f);
        w->setMouseTracking(true);
        decalage = 10;
    } else {
        return 2;
    }
    const auto pas = [&](int k) {
        if (cas == "bande")
            PeindreBande(*w, k);
        else
            BougerLaSouris(*w, k, decalage);
    };
    if (auto* ligne = dynamic_cast<TTavoPlan*>(w.get()))
        MontrerAvecLeFocus(*ligne);
    w->show();
    QApplication::processEvents();
    ColonnesPeintes peintes;
    w->installEventFilter(&peintes);
    const int chauffe = 50;
    for (int k = 0; k < chauffe; ++k)
        pas(k);
    peintes.colonnes = 0;
    peintes.peintures = 0;
    CALLGRIND_TOGGLE_COLLECT;
    for (int k = chauffe; k < chauffe + mouvements; ++k)
        pas(k);
    CALLGRIND_TOGGLE_COLLECT;
    std::printf("colonnes %lld\n",
                peintes.peintures > 0 ? peintes.colonnes / peintes.peintures : 0);
    return 0;
}

struct Compte {
    long long instructions = -1;
    int colonnes = 0;
};

// One case in a child under callgrind: its instructions and the columns
// each of its paintings put on the screen.
Compte CompterSousCallgrind(const char* cas, double f, int largeur, int mouvements) {
    Compte compte;
    QTemporaryDir dossier;
    const QString profil = dossier.filePath(QStringLiteral("callgrind.out"));
    QProcess enfant;
    enfant.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    enfant.start(QStringLiteral("valgrind"),
                 {QStringLiteral("--tool=callgrind"), QStringLiteral("--collect-atstart=no"),
                  QStringLiteral("--callgrind-out-file=") + profil,
                  QCoreApplication::applicationFilePath(), QStringLiteral("--cas"),
                  QString::fromLatin1(cas), QString::number(f), QString::number(largeur),
                  QString::number(mouvements)});
    if (!enfant.waitForFinished(-1) || enfant.exitCode() != 0)
        return compte;
    for (const QByteArray& ligne : enfant.readAllStandardOutput().split('\n'))
        if (ligne.startsWith("colonnes "))
            compte.colonnes = ligne.mid(9).toInt();
    QFile fichier(profil);
    if (!fichier.open(QIODevice::ReadOnly))
        return compte;
    while (!fichier.atEnd()) {
        const QByteArray ligne = fichier.readLine();
        if (ligne.startsWith("summary: "))
            compte.instructions = ligne.mid(9).trimmed().toLongLong();
    }
    return compte;
}

int CompterInstructions(const QStringList& arguments) {
    int mouvements = 200;
    std::vector<double> zooms;
    for (int i = 0; i < arguments.size(); ++i) {
        if (i == 0)
            mouvements = std::max(1, arguments[i].toInt());
        else
            zooms.push_back(arguments[i].toDouble());
    }
    if (zooms.empty())
        zooms = {1, 1.6, 2, 2.25, 3, 4.5};
    std::map<double, double> parMouvement;
    std::printf("instructions per move under callgrind, %d moves after a warm-up\n", mouvements);
    for (const double f : zooms) {
        const Compte mouvement = CompterSousCallgrind("mouvement", f, 0, mouvements);
        const Compte bande = CompterSousCallgrind("bande", f, mouvement.colonnes, mouvements);
        const Compte souris = CompterSousCallgrind("souris", f, mouvement.colonnes, mouvements);
        if (mouvement.instructions < 0 || bande.instructions <= 0 || souris.instructions <= 0) {
            std::printf("f %.2f: callgrind gave no count\n", f);
            continue;
        }
        const double m = double(mouvement.instructions) / mouvements;
        const double b = double(bande.instructions) / mouvements;
        const double s = double(souris.instructions) / mouvements;
        parMouvement[f] = m;
        std::printf("f %.2f, %d columns: move %8.0f   band floor %8.0f   ratio %.2f (aim 1.15)   "
                    "floor through a mouse event %8.0f   ratio %.2f\n",
                    f, mouvement.colonnes, m, b, m / b, s, m / s);
    }
    if (parMouvement.count(1.0) && parMouvement.count(4.5))
        std::printf("a move at zoom 4.5 against zoom 1: ratio %.2f (aim: a small factor)\n",
                    parMouvement[4.5] / parMouvement[1.0]);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 6 && arguments[1] == QLatin1String("--cas"))
        return CompterUnCas(arguments[2].toStdString(), arguments[3].toDouble(),
                            arguments[4].toInt(), arguments[5].toInt());
    if (arguments.size() >= 2 && arguments[1] == QLatin1String("--instructions"))
        return CompterInstructions(arguments.mid(2));
    benchmark::Initialize(&argc, argv);
    Rapport rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    auto ratio = [&](const char* nom, const char* plancher, const char* but = "") {
        const auto a = rapport.temps.find(nom);
        const auto b = rapport.temps.find(plancher);
        if (a == rapport.temps.end() || b == rapport.temps.end() || b->second <= 0)
            return;
        std::printf("%-36s %10.1f us   floor %10.1f us   ratio %.2f%s\n", nom, a->second / 1e3,
                    b->second / 1e3, a->second / b->second, but);
    };
    ratio("BM_DroiteDeLExercice", "BM_PlancherDroite");
    ratio("BM_PleinEcranPoints", "BM_PlancherPleinEcran");
    for (const char* f : {"100", "160", "200", "225", "300", "450"}) {
        const std::string suffixe = std::string("/") + f;
        ratio(("BM_PremierePeintureZoom" + suffixe).c_str(),
              ("BM_PlancherPremierePeintureZoom" + suffixe).c_str());
        // A move against copying the columns it changes, and against
        // copying the whole line.
        ratio(("BM_MouvementSourisZoom" + suffixe).c_str(),
              ("BM_PlancherBandeZoom" + suffixe).c_str(), "   (aim 1.15, columns changed)");
        ratio(("BM_MouvementSourisZoom" + suffixe).c_str(),
              ("BM_PlancherSourisBandeZoom" + suffixe).c_str(),
              "   (columns changed, from a mouse event)");
        ratio(("BM_MouvementSourisZoom" + suffixe).c_str(),
              ("BM_PlancherMouvementZoom" + suffixe).c_str(), "   (whole line)");
    }
    const auto m1 = rapport.temps.find("BM_MouvementSourisZoom/100");
    const auto m45 = rapport.temps.find("BM_MouvementSourisZoom/450");
    if (m1 != rapport.temps.end() && m45 != rapport.temps.end() && m1->second > 0)
        std::printf("a move at zoom 4.5 against zoom 1: ratio %.2f (aim: a small factor)\n",
                    m45->second / m1->second);
    benchmark::Shutdown();
    return 0;
}
