// Preloaded into a measured program: once the window named by
// STARTUP_PROBE_WINDOW has received its first paint and the frame has gone
// out, prints "first-paint <monotonic nanoseconds> <real-time nanoseconds>"
// on standard output (the second for a measure from outside, such as a
// shell's clock, which knows only the real time) and ends the process
// there (having copied /proc/self/smaps to the file STARTUP_PROBE_SMAPS
// names, when it names one: what holds the memory then). At once, not
// through the event loop: what a program does after its
// first frame (work it put off, a window shown once a dialog is gone, its
// teardown) is not its start-up, and under callgrind it would be counted
// with it.

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// On X, waits until the server has done everything asked so far (the
// frame's pictures among it): a round trip, as XSync does. The connection's
// functions are looked up in the program, which the X platform has loaded,
// so that the probe needs no X library of its own to build.
void WaitForXServer() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    struct Cookie {
        unsigned int sequence;
    };
    using Request = Cookie (*)(xcb_connection_t*);
    using Reply = void* (*)(xcb_connection_t*, Cookie, void**);
    const auto request = reinterpret_cast<Request>(dlsym(RTLD_DEFAULT, "xcb_get_input_focus"));
    const auto reply = reinterpret_cast<Reply>(dlsym(RTLD_DEFAULT, "xcb_get_input_focus_reply"));
    if (request && reply)
        std::free(reply(x11->connection(), request(x11->connection()), nullptr));
}

long long Nanoseconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

void CopySmaps() {
    const QByteArray to = qgetenv("STARTUP_PROBE_SMAPS");
    if (to.isEmpty())
        return;
    std::FILE* in = std::fopen("/proc/self/smaps", "r");
    std::FILE* out = std::fopen(to.constData(), "w");
    char buffer[65536];
    for (size_t n; in && out && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
        std::fwrite(buffer, 1, n, out);
    if (in)
        std::fclose(in);
    if (out)
        std::fclose(out);
}

class FirstPaintProbe : public QObject {
public:
    explicit FirstPaintProbe(QString window) : window_(std::move(window)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (done_ || event->type() != QEvent::Paint)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window()->objectName() != window_)
            return false;
        done_ = true;
        // The whole frame is painted and flushed before queued calls run.
        QTimer::singleShot(0, [] {
            WaitForXServer();
            const long long monotonic = Nanoseconds(CLOCK_MONOTONIC);
            const long long realTime = Nanoseconds(CLOCK_REALTIME);
            std::printf("first-paint %lld %lld\n", monotonic, realTime);
            std::fflush(stdout);
            CopySmaps();
            std::_Exit(0);
        });
        return false;
    }

private:
    QString window_;
    bool done_ = false;
};

void InstallProbe() {
    const QString window = qEnvironmentVariable("STARTUP_PROBE_WINDOW");
    if (window.isEmpty())
        return;
    auto* probe = new FirstPaintProbe(window);
    probe->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(probe);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallProbe)
