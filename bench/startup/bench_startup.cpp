// Measures the program's start-up, from process start to its main window's
// first paint, and its peak memory, beside a minimal Qt Widgets program (the
// floor) run the same way in the same run; prints both and their ratios.
//
// Each run starts the program with the probe library preloaded, which prints
// the time of the first paint and ends the run; the peak resident size comes
// from the child's resource usage. The runs of the two programs alternate so
// that both see the same state of the machine. The program is given a preset
// series and a pupil whose score file is laid in a temporary scores folder,
// so that no dialog comes before the window.
//
// Usage: bench_startup [runs]   (default 15 of each, after 2 warm-up runs)

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Sample {
    double milliseconds = 0;
    // Processor time of the whole run (user and system), to the probe's end:
    // less sensitive than the wall clock to other work on the machine.
    double cpuMilliseconds = 0;
    long peakKilobytes = 0;
};

long long MonotonicNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// A temporary home for the measured programs: settings, scores, runtime.
struct Sandbox {
    std::string root;

    // reglages: more of rodazuve.ini, after the scores folder.
    explicit Sandbox(const char* reglages = "") {
        char pattern[] = "/tmp/bench_startup.XXXXXX";
        if (!mkdtemp(pattern)) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        root = pattern;
        for (const char* sub : {"/config", "/data", "/run", "/scores"})
            mkdir((root + sub).c_str(), 0700);
        std::ofstream(root + "/config/rodazuve.ini")
            << "[Installation]\nScores=" << root << "/scores\n" << reglages;
        // A registered pupil without scores: the 53-byte header alone.
        std::string header(53, '\0');
        auto put = [&](size_t at, const std::string& text) {
            header[at] = char(text.size());
            header.replace(at + 1, text.size(), text);
        };
        put(0, "MESURE");
        put(21, "Demarrage");
        put(42, "BENCH");
        std::ofstream(root + "/scores/BENCH.sco", std::ios::binary) << header;
    }
    ~Sandbox() {
        const std::string command = "rm -rf '" + root + "'";
        if (std::system(command.c_str()) != 0)
            std::fprintf(stderr, "could not remove %s\n", root.c_str());
    }
};

bool RunOnce(const std::string& exe, const std::vector<std::string>& args,
             const std::string& window, const Sandbox& box, Sample& sample) {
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
    env.push_back(std::string("LD_PRELOAD=") + PROBE_LIB);
    env.push_back("STARTUP_PROBE_WINDOW=" + window);
    env.push_back("HOME=" + box.root);
    env.push_back("XDG_CONFIG_HOME=" + box.root + "/config");
    env.push_back("XDG_DATA_HOME=" + box.root + "/data");
    env.push_back("XDG_RUNTIME_DIR=" + box.root + "/run");
    if (!std::getenv("QT_QPA_PLATFORM"))
        env.push_back("QT_QPA_PLATFORM=offscreen");

    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    const long long start = MonotonicNanoseconds();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", exe.c_str(), std::strerror(spawned));
        close(out[0]);
        return false;
    }

    std::string output;
    char buffer[256];
    pollfd fd{out[0], POLLIN, 0};
    const long long deadline = start + 20LL * 1000000000LL;
    bool timedOut = false;
    for (;;) {
        const long long left = (deadline - MonotonicNanoseconds()) / 1000000;
        if (left <= 0) {
            timedOut = true;
            break;
        }
        const int ready = poll(&fd, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            timedOut = true;
            break;
        }
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        output.append(buffer, size_t(n));
    }
    close(out[0]);
    if (timedOut)
        kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (timedOut) {
        std::fprintf(stderr, "%s: no first paint within 20 s\n", exe.c_str());
        return false;
    }
    long long painted = 0;
    const size_t at = output.find("first-paint ");
    if (at == std::string::npos ||
        std::sscanf(output.c_str() + at, "first-paint %lld", &painted) != 1) {
        std::fprintf(stderr, "%s: the probe reported no paint\n", exe.c_str());
        return false;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "%s: exit status %d\n", exe.c_str(), status);
    sample.milliseconds = double(painted - start) / 1e6;
    sample.peakKilobytes = usage.ru_maxrss;
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    sample.cpuMilliseconds = ms(usage.ru_utime) + ms(usage.ru_stime);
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
};

} // namespace

int main(int argc, char* argv[]) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    Sandbox box;
    const std::vector<std::string> programArgs{"/1", "BENCH"};
    Series program, floor;
    // The same start-up with the design kept at its size (Zoom=1), beside
    // the default, where the design is scaled to the screen.
    Sandbox designSize("[TAVODPR]\nZoom=1\n");
    Series unscaled;
    Sample s;
    for (int i = 0; i < 2; ++i) {
        if (!RunOnce(FLOOR_EXE, {}, "Floor", box, s) ||
            !RunOnce(TAVODPR_EXE, programArgs, "Form1", box, s))
            return 1;
    }
    for (int i = 0; i < runs; ++i) {
        if (!RunOnce(FLOOR_EXE, {}, "Floor", box, s))
            return 1;
        floor.Add(s);
        if (!RunOnce(TAVODPR_EXE, programArgs, "Form1", box, s))
            return 1;
        program.Add(s);
        if (!RunOnce(TAVODPR_EXE, programArgs, "Form1", designSize, s))
            return 1;
        unscaled.Add(s);
    }
    const double pMs = Median(program.ms), fMs = Median(floor.ms);
    const double pKb = double(Median(program.kb)), fKb = double(Median(floor.kb));
    std::printf("start-up to first paint, median of %d runs (min):\n", runs);
    std::printf("  tavodpr  %8.1f ms (%.1f)\n", pMs,
                *std::min_element(program.ms.begin(), program.ms.end()));
    std::printf("  floor    %8.1f ms (%.1f)\n", fMs,
                *std::min_element(floor.ms.begin(), floor.ms.end()));
    std::printf("  ratio    %8.2f\n", pMs / fMs);
    const double pCpu = Median(program.cpu), fCpu = Median(floor.cpu);
    std::printf("processor time of the run, median:\n");
    std::printf("  tavodpr  %8.1f ms\n", pCpu);
    std::printf("  floor    %8.1f ms\n", fCpu);
    std::printf("  ratio    %8.2f\n", pCpu / fCpu);
    std::printf("peak resident memory, median:\n");
    std::printf("  tavodpr  %8.1f MiB\n", pKb / 1024);
    std::printf("  floor    %8.1f MiB\n", fKb / 1024);
    std::printf("  ratio    %8.2f\n", pKb / fKb);
    std::printf("(aim: both ratios within 1.3)\n");
    const double uMs = Median(unscaled.ms), uCpu = Median(unscaled.cpu);
    std::printf("design zoom on the screen (default) against Zoom=1, median:\n");
    std::printf("  to first paint  %8.1f ms against %8.1f ms, ratio %.3f\n", pMs, uMs, pMs / uMs);
    std::printf("  processor time  %8.1f ms against %8.1f ms, ratio %.3f\n", pCpu, uCpu,
                pCpu / uCpu);
    std::printf("(aim: within 1.05)\n");
    return 0;
}
