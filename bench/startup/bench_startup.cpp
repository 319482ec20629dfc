// Measures the program's start-up, from process start to the first paint of
// its first window, and its peak memory, beside a minimal Qt Widgets program
// (the floor) run the same way in the same run; prints both and their ratios.
//
// Two starts are measured: with a preset series and a pupil's code (the
// main window comes first) and without arguments (the code dialog comes
// first), each at the design zooms that common screens get: 1 (640 x 480),
// 1.6 (1024 x 768, 1366 x 768) and 2.25 (1920 x 1080), the floor scaled by
// Qt to the same factor. Each run starts the program with the probe library preloaded,
// which prints the time of the first paint of the named window and ends the
// run; the peak resident size comes from the child's resource usage. The
// runs of the programs alternate so that all see the same state of the
// machine. Runs are a pause apart (one second by default): on an X server a
// program started right after another one ended pays some 20 ms more for
// its connection, floor and program alike, which would flatter the ratio;
// a pupil never starts the program twice within a second. The instructions
// executed to the first paint are counted once per program and zoom under
// callgrind, of all threads and of the main thread, whose profiles are kept
// for reading; the probe ends the
// process at the first paint, so that neither the work a program puts off
// until after its first frame nor its teardown is counted as its start.
//
// Then the start with a code typed in another letter case than its file's
// name, and the end-of-series save, in scores folders of 10 and of 20,000
// pupil files.
//
// Last, the teachers' program's start beside the same floor (alone with
// --results-only).
//
// On an X server when one is available: under DISPLAY, else in a server of
// its own started by xvfb-run; offscreen when neither is there.
//
// Usage: bench_startup [runs] [--program PATH] [--save-program PATH]
//                      [--no-callgrind] [--instructions-only] [--pause MS]
//                      [--results-only] [--results-program PATH]
//   runs: of each start (default 15, after 2 warm-up runs)
//   --instructions-only: the counts under callgrind, no timed runs
//   --pause: milliseconds between two runs (default 1000)
//   --program, --save-program, --results-program: another build of the
//   program, of startup_save or of the results program, to compare with

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace {

struct Sample {
    double milliseconds = 0;
    // Processor time of the whole run (user and system), to the probe's end:
    // less sensitive than the wall clock to other work on the machine.
    double cpuMilliseconds = 0;
    long peakKilobytes = 0;
    std::string output;
    std::string errors;
};

long long MonotonicNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

bool Executable(const std::string& path) {
    return access(path.c_str(), X_OK) == 0;
}

std::string FoundOnPath(const char* name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && Executable(dir + "/" + name))
            return dir + "/" + name;
    return {};
}

// The pupil's header: 53 bytes, a registered pupil without scores.
std::string Header(const std::string& nom) {
    std::string header(53, '\0');
    auto put = [&](size_t at, const std::string& text) {
        header[at] = char(text.size());
        header.replace(at + 1, text.size(), text);
    };
    put(0, nom);
    put(21, "Demarrage");
    put(42, "BENCH");
    return header;
}

// A temporary home for the measured programs: settings, scores, runtime.
// The scores folder holds the pupil's file under `pupilFile` and `others`
// files of other pupils.
struct Sandbox {
    std::string root;

    // reglages: more of rodazuve.ini, after the scores folder.
    explicit Sandbox(const std::string& pupilFile = "BENCH.sco", int others = 0,
                     const char* reglages = "") {
        char pattern[] = "/tmp/bench_startup.XXXXXX";
        if (!mkdtemp(pattern)) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        root = pattern;
        for (const char* sub : {"/config", "/data", "/run", "/scores"})
            mkdir((root + sub).c_str(), 0700);
        std::ofstream(root + "/config/rodazuve.ini")
            << "[Installation]\nScores=" << Scores() << "\n"
            << reglages;
        std::ofstream(Scores() + "/" + pupilFile, std::ios::binary) << Header("MESURE");
        char name[32];
        for (int i = 0; i < others; ++i) {
            std::snprintf(name, sizeof name, "/E%07d.sco", i);
            std::ofstream(Scores() + name, std::ios::binary) << Header("AUTRE");
        }
        // A class's folder was filled long before the lesson.
        const utimbuf past{std::time(nullptr) - 3600, std::time(nullptr) - 3600};
        utime(Scores().c_str(), &past);
    }
    ~Sandbox() {
        const std::string command = "rm -rf '" + root + "'";
        if (std::system(command.c_str()) != 0)
            std::fprintf(stderr, "could not remove %s\n", root.c_str());
    }
    std::string Scores() const { return root + "/scores"; }
};

struct Run {
    Run(std::string e, std::vector<std::string> a, std::string w, const Sandbox* b)
        : exe(std::move(e)), args(std::move(a)), window(std::move(w)), box(b) {}
    std::string exe;
    std::vector<std::string> args;
    std::string window; // the probe's window; empty: no probe
    const Sandbox* box = nullptr;
    std::vector<std::string> wrapper;     // a command that runs the program (callgrind)
    std::vector<std::string> environment; // more variables, NAME=value
    int seconds = 20;
};

int pauseMs = 1000;

bool RunOnce(const Run& run, Sample& sample) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        static const char* const replaced[] = {
            "LD_PRELOAD=",      "STARTUP_PROBE_WINDOW=", "HOME=",
            "XDG_CONFIG_HOME=", "XDG_DATA_HOME=",        "XDG_RUNTIME_DIR="};
        if (std::none_of(std::begin(replaced), std::end(replaced),
                         [&](const char* p) { return entry.rfind(p, 0) == 0; }))
            env.push_back(entry);
    }
    if (!run.window.empty()) {
        env.push_back(std::string("LD_PRELOAD=") + PROBE_LIB);
        env.push_back("STARTUP_PROBE_WINDOW=" + run.window);
    }
    env.push_back("HOME=" + run.box->root);
    env.push_back("XDG_CONFIG_HOME=" + run.box->root + "/config");
    env.push_back("XDG_DATA_HOME=" + run.box->root + "/data");
    env.push_back("XDG_RUNTIME_DIR=" + run.box->root + "/run");
    if (!std::getenv("QT_QPA_PLATFORM"))
        env.push_back(std::getenv("DISPLAY") ? "QT_QPA_PLATFORM=xcb" : "QT_QPA_PLATFORM=offscreen");
    env.insert(env.end(), run.environment.begin(), run.environment.end());

    std::vector<std::string> words = run.wrapper;
    words.push_back(run.exe);
    words.insert(words.end(), run.args.begin(), run.args.end());
    std::vector<char*> argv;
    for (const std::string& a : words)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    int out[2], err[2];
    if (pipe(out) != 0)
        return false;
    if (pipe(err) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);

    const long long start = MonotonicNanoseconds();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(spawned));
        close(out[0]);
        close(err[0]);
        return false;
    }

    sample.output.clear();
    sample.errors.clear();
    char buffer[4096];
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    const long long deadline = start + run.seconds * 1000000000LL;
    bool timedOut = false;
    int open = 2;
    while (open > 0) {
        const long long left = (deadline - MonotonicNanoseconds()) / 1000000;
        if (left <= 0) {
            timedOut = true;
            break;
        }
        const int ready = poll(fds, 2, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            timedOut = true;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP)))
                continue;
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                fds[i].fd = -1;
                --open;
                continue;
            }
            (i == 0 ? sample.output : sample.errors).append(buffer, size_t(n));
        }
    }
    close(out[0]);
    close(err[0]);
    if (timedOut)
        kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (timedOut) {
        std::fprintf(stderr, "%s: no end within %d s\n", run.exe.c_str(), run.seconds);
        return false;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "%s: exit status %d\n", run.exe.c_str(), status);
    sample.peakKilobytes = usage.ru_maxrss;
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    sample.cpuMilliseconds = ms(usage.ru_utime) + ms(usage.ru_stime);
    if (run.window.empty())
        return true;
    long long painted = 0;
    const size_t at = sample.output.find("first-paint ");
    if (at == std::string::npos ||
        std::sscanf(sample.output.c_str() + at, "first-paint %lld", &painted) != 1) {
        std::fprintf(stderr, "%s: the probe reported no paint\n", run.exe.c_str());
        return false;
    }
    sample.milliseconds = double(painted - start) / 1e6;
    return true;
}

template <class T> T Median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Series {
    std::vector<double> ms;
    std::vector<double> cpu;
    std::vector<long> kb;
    void Add(const Sample& s) {
        ms.push_back(s.milliseconds);
        cpu.push_back(s.cpuMilliseconds);
        kb.push_back(s.peakKilobytes);
    }
    double Ms() const { return Median(ms); }
    double MinMs() const { return *std::min_element(ms.begin(), ms.end()); }
    double Cpu() const { return Median(cpu); }
    double Mib() const { return double(Median(kb)) / 1024; }
};

// Every run alternates with a run of the others, warm-up runs first.
bool Interleave(const std::vector<Run>& runs, int count, std::vector<Series>& series) {
    series.assign(runs.size(), Series{});
    Sample s;
    for (int i = -2; i < count; ++i)
        for (size_t r = 0; r < runs.size(); ++r) {
            if (pauseMs > 0)
                usleep(useconds_t(pauseMs) * 1000);
            if (!RunOnce(runs[r], s))
                return false;
            if (i >= 0)
                series[r].Add(s);
        }
    return true;
}

void PrintStart(const char* title, const Series& program, const Series& floor, int runs) {
    std::printf("%s, median of %d runs (min):\n", title, runs);
    std::printf("  first paint  tavodpr %7.1f ms (%.1f)  floor %7.1f ms (%.1f)  ratio %.2f\n",
                program.Ms(), program.MinMs(), floor.Ms(), floor.MinMs(),
                program.Ms() / floor.Ms());
    std::printf("  processor    tavodpr %7.1f ms        floor %7.1f ms        ratio %.2f\n",
                program.Cpu(), floor.Cpu(), program.Cpu() / floor.Cpu());
    std::printf("  peak memory  tavodpr %7.1f MiB       floor %7.1f MiB       ratio %.2f\n",
                program.Mib(), floor.Mib(), program.Mib() / floor.Mib());
}

// The instructions of one run under callgrind, to the probe's end, of all
// its threads and of its main thread alone: work put on another thread
// (fontconfig's set-up, in both programs) leaves the main thread's count,
// not the total, and the main thread may wait for it, which no count shows;
// the wall clock is the judge of that. Each thread's profile stays in
// `profile`-01 (the main thread), -02... for callgrind_annotate. 0 when it
// failed.
struct Instructions {
    long long total = 0, main = 0;
    bool Counted() const { return total > 0 && main > 0; }
};

Instructions Count(Run run, const std::string& profile) {
    Sample s;
    // A start as a pupil's second one: what the first start keeps in the
    // user's cache (the pictures at the zoom) is there.
    if (!RunOnce(run, s))
        return {};
    auto threadProfile = [&](int thread) {
        char suffix[8];
        std::snprintf(suffix, sizeof suffix, "-%02d", thread);
        return profile + suffix;
    };
    // An earlier run's profiles of threads that this one may not have.
    std::remove(profile.c_str());
    for (int thread = 1; thread < 100; ++thread)
        std::remove(threadProfile(thread).c_str());
    run.wrapper = {FoundOnPath("valgrind"), "--tool=callgrind", "--separate-threads=yes",
                   "--callgrind-out-file=" + profile};
    run.seconds = 300;
    if (run.wrapper[0].empty() || !RunOnce(run, s))
        return {};
    Instructions counted;
    for (int thread = 1; thread < 100; ++thread) {
        std::ifstream in(threadProfile(thread));
        if (!in)
            break;
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("summary: ", 0) == 0) {
                const long long n = std::atoll(line.c_str() + 9);
                counted.total += n;
                if (thread == 1)
                    counted.main = n;
            }
    }
    return counted;
}

// The teachers' program's start, to the first paint of its window, beside
// the floor at zoom 1: on a class's scores folder (30 pupils of 20 lines)
// and on a school's (2,000 pupils), each pupil with accented names and
// lines of both programmes, as the teacher opens them in the morning.
void ResultsStart(int runs, bool callgrind, const std::string& program) {
    struct Folder {
        int pupils;
        double ratio, memory;
    };
    Folder folders[] = {{30, 0, 0}, {2000, 0, 0}};
    Instructions instructions[2];
    for (Folder& folder : folders) {
        Sandbox box;
        for (int e = 0; e < folder.pupils; ++e) {
            std::string file(53, '\0');
            const auto put = [](std::string& to, size_t at, const std::string& text) {
                to[at] = char(text.size());
                to.replace(at + 1, text.size(), text);
            };
            // "é" and "è" as the family's files hold them (code page 850).
            put(file, 0, "L\x82vesque" + std::to_string(e * 7919 % 100003));
            put(file, 21, "Ad\x8Ale" + std::to_string(e % 97));
            put(file, 42, std::string("6") + char('A' + e % 5));
            for (int l = 0; l < 20; ++l) {
                std::string line(22, '\0');
                put(line, 0, (l % 2 ? "Lire" : "Placer") + std::to_string(1 + l / 2 % 8));
                put(line, 9, l < 16 ? "TAVODPR" : "AUTRE");
                line[18] = char(1 + (e + l) % 9);
                line[20] = char((e * 31 + l * 17) % 11 * 10);
                file += line;
            }
            char name[32];
            std::snprintf(name, sizeof name, "/E%d.sco", e);
            std::ofstream(box.Scores() + name, std::ios::binary) << file;
        }
        const Run floor{FLOOR_EXE, {}, "Floor", &box};
        const Run results{program, {"--dossier", box.Scores()}, "TFenetreResultats", &box};
        std::vector<Series> s;
        if (!Interleave({floor, results}, runs, s))
            return;
        std::printf("results program on %d pupils' files, zoom 1, median of %d runs (min):\n",
                    folder.pupils, runs);
        std::printf("  first paint  results %7.1f ms (%.1f)  floor %7.1f ms (%.1f)  ratio %.2f\n",
                    s[1].Ms(), s[1].MinMs(), s[0].Ms(), s[0].MinMs(), s[1].Ms() / s[0].Ms());
        std::printf("  processor    results %7.1f ms        floor %7.1f ms        ratio %.2f\n",
                    s[1].Cpu(), s[0].Cpu(), s[1].Cpu() / s[0].Cpu());
        std::printf("  peak memory  results %7.1f MiB       floor %7.1f MiB       ratio %.2f\n",
                    s[1].Mib(), s[0].Mib(), s[1].Mib() / s[0].Mib());
        folder.ratio = s[1].Ms() / s[0].Ms();
        folder.memory = s[1].Mib() / s[0].Mib();
        if (callgrind && folder.pupils == 30) {
            const std::string profiles = PROFILES_DIR;
            mkdir(profiles.c_str(), 0755);
            instructions[0] = Count(floor, profiles + "/floor.out");
            instructions[1] = Count(results, profiles + "/results.out");
        }
    }
    std::printf("aims of the results program:\n");
    for (const Folder& f : folders)
        std::printf("  %5d files  first paint %.2f (aim 1.30); peak memory %.2f\n", f.pupils,
                    f.ratio, f.memory);
    if (instructions[0].Counted() && instructions[1].Counted())
        std::printf("  instructions to first paint on 30 files (callgrind): floor %.1f M, "
                    "results %.1f M (%.2f); main thread: floor %.1f M, results %.1f M (%.2f)\n",
                    double(instructions[0].total) / 1e6, double(instructions[1].total) / 1e6,
                    double(instructions[1].total) / double(instructions[0].total),
                    double(instructions[0].main) / 1e6, double(instructions[1].main) / 1e6,
                    double(instructions[1].main) / double(instructions[0].main));
}

// The figures of one zoom: ratios to the floor of the wall clock and the
// peak memory (0 when not measured), instructions (0 when not counted).
struct ParZoom {
    const char* zoom;
    double code = 0, dialog = 0, memory = 0;
    Instructions floorIr{}, codeIr{}, dialogIr{};
};

void PrintZoomAims(const std::vector<ParZoom>& zooms) {
    for (const ParZoom& z : zooms) {
        if (z.code > 0)
            std::printf(
                "  zoom %-4s  first paint with a code %.2f, to the code dialog %.2f (aim 1.10);"
                " peak memory %.2f (aim 1.10)\n",
                z.zoom, z.code, z.dialog, z.memory);
        if (z.floorIr.Counted() && z.codeIr.Counted() && z.dialogIr.Counted())
            std::printf("  zoom %-4s  instructions with a code %.2f, to the code dialog %.2f"
                        " (aim 1.10); main thread %.2f, %.2f\n",
                        z.zoom, double(z.codeIr.total) / double(z.floorIr.total),
                        double(z.dialogIr.total) / double(z.floorIr.total),
                        double(z.codeIr.main) / double(z.floorIr.main),
                        double(z.dialogIr.main) / double(z.floorIr.main));
    }
}

} // namespace

int main(int argc, char* argv[]) {
    int runs = 15;
    std::string program = TAVODPR_EXE;
    std::string saveProgram = SAVE_EXE;
    bool callgrind = true;
    bool resultsOnly = false;
    std::string resultsProgram = RESULTATS_EXE;
    bool timings = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--program" && i + 1 < argc)
            program = argv[++i];
        else if (a == "--save-program" && i + 1 < argc)
            saveProgram = argv[++i];
        else if (a == "--results-only")
            resultsOnly = true;
        else if (a == "--results-program" && i + 1 < argc)
            resultsProgram = argv[++i];
        else if (a == "--no-callgrind")
            callgrind = false;
        else if (a == "--instructions-only")
            timings = false;
        else if (a == "--pause" && i + 1 < argc)
            pauseMs = std::max(0, std::atoi(argv[++i]));
        else
            runs = std::max(1, std::atoi(argv[i]));
    }

    // An X server of our own when there is none, and xvfb-run can start one.
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM") &&
        !std::getenv("BENCH_STARTUP_NESTED")) {
        const std::string xvfb = FoundOnPath("xvfb-run");
        if (!xvfb.empty()) {
            setenv("BENCH_STARTUP_NESTED", "1", 1);
            std::vector<char*> again{const_cast<char*>(xvfb.c_str()), const_cast<char*>("-a"),
                                     const_cast<char*>("-s"),
                                     const_cast<char*>("-screen 0 1920x1080x24")};
            for (int i = 0; i < argc; ++i)
                again.push_back(argv[i]);
            again.push_back(nullptr);
            execv(xvfb.c_str(), again.data());
            std::perror("xvfb-run");
        }
    }
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::printf("display: %s\n", platform                              ? platform
                                 : std::getenv("BENCH_STARTUP_NESTED") ? "X server of xvfb-run"
                                 : std::getenv("DISPLAY")              ? "X server of DISPLAY"
                                                                       : "offscreen");

    if (resultsOnly) {
        ResultsStart(runs, callgrind, resultsProgram);
        return 0;
    }

    Sandbox box;
    const Run floor{FLOOR_EXE, {}, "Floor", &box};

    // Each zoom in a sandbox of its own whose settings ask for it; the floor
    // scaled by Qt to the same factor draws the same device pixels.
    std::vector<ParZoom> zooms{{"1"}, {"1.6"}, {"2.25"}};
    const std::string profiles = PROFILES_DIR;
    if (callgrind)
        mkdir(profiles.c_str(), 0755);
    for (ParZoom& z : zooms) {
        Sandbox sandbox("BENCH.sco", 0, ("[TAVODPR]\nZoom=" + std::string(z.zoom) + "\n").c_str());
        Run scaledFloor{FLOOR_EXE, {}, "Floor", &sandbox};
        scaledFloor.environment.push_back(std::string("QT_SCALE_FACTOR=") + z.zoom);
        const Run code{program, {"/1", "BENCH"}, "Form1", &sandbox};
        const Run dialog{program, {}, "TCodeEleveForm", &sandbox};
        std::printf("zoom %s:\n", z.zoom);
        if (timings) {
            std::vector<Series> s;
            if (!Interleave({scaledFloor, code, scaledFloor, dialog}, runs, s))
                return 1;
            PrintStart("start with a pupil's code (/1 BENCH) to the main window", s[1], s[0], runs);
            PrintStart("start without arguments to the code dialog", s[3], s[2], runs);
            z.code = s[1].Ms() / s[0].Ms();
            z.dialog = s[3].Ms() / s[2].Ms();
            z.memory = std::max(s[1].Mib() / s[0].Mib(), s[3].Mib() / s[2].Mib());
        }
        if (callgrind) {
            const std::string at = profiles + "/" + z.zoom;
            z.floorIr = Count(scaledFloor, at + "-floor.out");
            z.codeIr = Count(code, at + "-code.out");
            z.dialogIr = Count(dialog, at + "-dialog.out");
            const auto m = [](long long n) { return double(n) / 1e6; };
            if (z.floorIr.Counted() && z.codeIr.Counted() && z.dialogIr.Counted())
                std::printf(
                    "  instructions to the first paint (callgrind, %s/%s-*.out-NN):\n"
                    "    all threads  floor %7.1f M   with a code %7.1f M (%.2f)   code dialog "
                    "%7.1f M (%.2f)\n"
                    "    main thread  floor %7.1f M   with a code %7.1f M (%.2f)   code dialog "
                    "%7.1f M (%.2f)\n",
                    profiles.c_str(), z.zoom, m(z.floorIr.total), m(z.codeIr.total),
                    double(z.codeIr.total) / double(z.floorIr.total), m(z.dialogIr.total),
                    double(z.dialogIr.total) / double(z.floorIr.total), m(z.floorIr.main),
                    m(z.codeIr.main), double(z.codeIr.main) / double(z.floorIr.main),
                    m(z.dialogIr.main), double(z.dialogIr.main) / double(z.floorIr.main));
            else
                std::printf("  instructions: callgrind did not run\n");
        }
    }

    if (!timings) {
        std::printf("aims:\n");
        PrintZoomAims(zooms);
        return 0;
    }
    // A code typed in lower case, its file named in mixed case.
    std::printf("scores folder, code in another letter case than its file's, median of %d runs:\n",
                runs);
    double startMs[2] = {}, saveMs[2] = {};
    const int sizes[2] = {10, 20000};
    for (int k = 0; k < 2; ++k) {
        Sandbox folder("Bench.sco", sizes[k] - 1);
        const Run start{program, {"/1", "bench"}, "Form1", &folder};
        const Run save{saveProgram, {folder.Scores(), "bench"}, "", &folder};
        std::vector<Series> f;
        if (!Interleave({floor, start}, runs, f))
            return 1;
        std::vector<double> saves;
        Sample one;
        for (int i = 0; i < runs; ++i) {
            double ms = 0;
            if (!RunOnce(save, one) || std::sscanf(one.output.c_str(), "save %lf", &ms) != 1) {
                std::fprintf(stderr, "the save did not run: %s\n", one.errors.c_str());
                return 1;
            }
            saves.push_back(ms);
        }
        startMs[k] = f[1].Ms() / f[0].Ms(); // against the floor, for a fair comparison
        saveMs[k] = Median(saves);
        std::printf("  %5d files  first paint %7.1f ms (floor %.1f, ratio %.2f)  peak %5.1f MiB"
                    "  save %7.2f ms\n",
                    sizes[k], f[1].Ms(), f[0].Ms(), startMs[k], f[1].Mib(), saveMs[k]);
    }

    std::printf("aims:\n");
    PrintZoomAims(zooms);
    std::printf("  20,000 files against 10: start-up %.2f, save %.2f   (aim 1.10)\n",
                startMs[1] / startMs[0], saveMs[1] / saveMs[0]);
    ResultsStart(runs, callgrind, resultsProgram);
    return 0;
}
