// Preloaded into a measured program: once the window named by
// STARTUP_PROBE_WINDOW has received its first paint and the frame has gone
// out, prints "first-paint <monotonic nanoseconds>" on standard output and
// ends the event loop.

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace {

long long MonotonicNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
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
            std::printf("first-paint %lld\n", MonotonicNanoseconds());
            std::fflush(stdout);
            QCoreApplication::exit(0);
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
