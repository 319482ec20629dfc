// The answer journal's cost. One append (lock of the score file, open, the
// last byte looked at, one write, flush, close) to journals of 10 and of
// 100,000 lines: it must not grow with the journal. The reading bounded
// as the results program bounds it, below, at and past the bound. And the time from a
// pupil's answer to the box "Erreur, passons à la suite ..." painted, on the
// real main window, with the journal on and off in the same run, on the
// disk and on a slow folder (each flush and each open delayed as on a
// loaded network share, through the file-call seam).
//
//   make bench            (or build/bench/journal/bench_journal)

#include "exercise/unit1.h"
#include "platform/application.h"
#include "platform/filecalls.h"
#include "platform/folders.h"
#include "scores/journal.h"
#include "scores/scorefile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

using namespace scores;

namespace {

QByteArray Fiche() {
    QByteArray f(53, '\0');
    f[0] = 6;
    f.replace(1, 6, "DUPONT");
    return f;
}

void Ecrire(const QString& chemin, const QByteArray& octets) {
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(octets) != octets.size())
        qFatal("cannot write %s", qPrintable(chemin));
}

LigneJournal Reponse(int question) {
    LigneJournal l;
    l.date = QDateTime::currentDateTime();
    l.programme = "TAVODPR";
    l.theme = "Lire4";
    l.mode = journal::kLire;
    l.cas = 4;
    l.question = question % 10 + 1;
    l.demande = "1.53";
    l.reponse = "1,54";
    l.valeur = 1.54;
    l.ecart = 1;
    l.pae = 4.566;
    l.dureeMs = 4200;
    l.saisie = journal::kClavier;
    l.erreur = journal::kUneGraduation;
    return l;
}

// A folder on a loaded network share: every flush and every open waits.
class DossierLent : public platform::FileCalls {
public:
    int Open(const char* path, int flags, int mode) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return FileCalls::Open(path, flags, mode);
    }
    int Sync(int fd) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return FileCalls::Sync(fd);
    }
};

// A pupil's score file and a journal of `lines` lines in a folder of the
// build tree (or /dev/shm).
std::unique_ptr<QTemporaryDir> Dossier(const QString& ou, int lines) {
    auto dir = std::make_unique<QTemporaryDir>(ou + "/bench-journal-XXXXXX");
    ResetScoresState();
    SetDossierScores(dir->path());
    SetCodeEleve("PIERRE");
    Ecrire(dir->filePath("PIERRE.sco"), Fiche());
    QByteArray tout = EnteteJournal();
    for (int i = 0; i < lines; ++i)
        tout += TexteLigneJournal(Reponse(i));
    Ecrire(dir->filePath("PIERRE.jrn"), tout);
    return dir;
}

void Ajout(benchmark::State& state, const QString& ou) {
    const auto dir = Dossier(ou, int(state.range(0)));
    int q = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(AjouterAuJournal("PIERRE", Reponse(q++)));
    state.counters["lignes"] = double(state.range(0));
}

void BM_AjoutSurLeDisque(benchmark::State& state) {
    Ajout(state, QDir::currentPath());
}

void BM_AjoutEnMemoire(benchmark::State& state) {
    Ajout(state, QStringLiteral("/dev/shm"));
}

void BM_AjoutDossierLent(benchmark::State& state) {
    DossierLent lent;
    platform::FileCalls* avant = platform::SetFileCalls(&lent);
    Ajout(state, QDir::currentPath());
    platform::SetFileCalls(avant);
}

// The reader over the whole journal, for comparison with one append.
void BM_LectureComplete(benchmark::State& state) {
    const auto dir = Dossier(QDir::currentPath(), int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(LireJournal(dir->filePath("PIERRE.jrn"), nullptr).lues);
}

// The results program's reading, bounded at 64 MiB, of a journal of
// range(0) MiB (4096: a sparse file of 4 GiB whose last 64 MiB hold
// answers): up to the bound the whole file, past it the first line and the
// newest 64 MiB, so the time must stop growing at the bound.
void BM_LectureBornee(benchmark::State& state) {
    const qint64 borne = 64LL << 20;
    const qint64 taille = state.range(0) << 20;
    QTemporaryDir dir(QDir::currentPath() + "/bench-journal-XXXXXX");
    const QString chemin = dir.filePath("PIERRE.jrn");
    QByteArray bloc;
    for (int i = 0; i < 8000; ++i)
        bloc += TexteLigneJournal(Reponse(i));
    {
        QFile f(chemin);
        if (!f.open(QIODevice::WriteOnly) || f.write(EnteteJournal()) < 0)
            qFatal("cannot write %s", qPrintable(chemin));
        const qint64 pleins = std::min(taille, state.range(0) > 1024 ? borne : taille);
        if (state.range(0) > 1024 &&
            (!f.resize(taille - pleins) || !f.seek(f.size()) || f.write("\n") != 1))
            qFatal("cannot make a sparse file");
        for (qint64 fait = 0; fait < pleins; fait += bloc.size())
            if (f.write(bloc) != bloc.size())
                qFatal("cannot write %s", qPrintable(chemin));
    }
    qint64 lues = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(lues = LireJournal(chemin, nullptr, borne).lues);
    state.counters["lues"] = double(lues);
}

// From the answer confirmed to the first paint of its box, on the real
// window: a wrong answer (the line repainted with its correction, the
// explanation shown), the journal on or off.
void BoitePeinte(benchmark::State& state, bool journal, bool lent) {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QDir().mkpath(config.path());
    Ecrire(config.filePath("rodazuve.ini"),
           journal ? "[TAVODPR]\nJournal=1\n" : "[TAVODPR]\nJournal=0\n");
    const auto dir = Dossier(QDir::currentPath(), 10);
    DossierLent dossierLent;
    platform::FileCalls* avant = lent ? platform::SetFileCalls(&dossierLent) : nullptr;

    QElapsedTimer chrono;
    qint64 peinte = -1;
    struct Filtre : QObject {
        QElapsedTimer* chrono;
        qint64* peinte;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Paint && qobject_cast<QMessageBox*>(o) && *peinte < 0) {
                *peinte = chrono->nsecsElapsed();
                auto* box = static_cast<QMessageBox*>(o);
                QTimer::singleShot(0, box, [box] { box->done(QMessageBox::Ok); });
            }
            return false;
        }
    } filtre;
    filtre.chrono = &chrono;
    filtre.peinte = &peinte;
    qApp->installEventFilter(&filtre);

    std::unique_ptr<TForm1> form;
    int questions = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!form || questions == 9) {
            // A new series before the last question, which would close the
            // window.
            form.reset();
            // The pupil known as the command line leaves him: no dialog.
            SetCodeEleve("PIERRE");
            FicheEleve().Nom.Assign("DUPONT");
            platform::SetParams({"/-4"});
            form = std::make_unique<TForm1>();
            form->show();
            QCoreApplication::processEvents();
            questions = 0;
        }
        form->findChild<QLineEdit*>("Edit1")->setText("9");
        peinte = -1;
        state.ResumeTiming();
        chrono.start();
        form->BitBtn4Click();
        state.SetIterationTime(double(peinte) / 1e9);
        ++questions;
    }
    qApp->removeEventFilter(&filtre);
    form.reset();
    FileJournal::Programme().Attendre(60000);
    if (lent)
        platform::SetFileCalls(avant);
    // The answers kept meanwhile (10 lines were there before).
    state.counters["lignes_ajoutees"] =
        double(LireJournal(dir->filePath("PIERRE.jrn"), nullptr).lues - 10);
}

void BM_BoitePeinteJournalOui(benchmark::State& state) {
    BoitePeinte(state, true, false);
}
void BM_BoitePeinteJournalNon(benchmark::State& state) {
    BoitePeinte(state, false, false);
}
void BM_BoitePeinteJournalOuiDossierLent(benchmark::State& state) {
    BoitePeinte(state, true, true);
}
void BM_BoitePeinteJournalNonDossierLent(benchmark::State& state) {
    BoitePeinte(state, false, true);
}

} // namespace

BENCHMARK(BM_AjoutSurLeDisque)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AjoutEnMemoire)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AjoutDossierLent)->Arg(10)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_LectureComplete)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LectureBornee)
    ->Arg(32)
    ->Arg(64)
    ->Arg(96)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_BoitePeinteJournalOui)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_BoitePeinteJournalNon)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_BoitePeinteJournalOuiDossierLent)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);
BENCHMARK(BM_BoitePeinteJournalNonDossierLent)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
