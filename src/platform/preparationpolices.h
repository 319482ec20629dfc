#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform {

// Reading fontconfig's configuration and font lists, and Qt's font
// database made from them, are the largest steps of a start, and the first
// font Qt looks up waits for both; yet the first needs no display, and the
// second only the application object. Made first thing in main, before the
// application object, this sets fontconfig up on a thread of its own while
// Qt connects to the display, and, once told that the application object
// exists (ApplicationPrete), fills Qt's font database there too, while the
// main thread reads its settings. Qt then finds both done: fontconfig sets
// itself up once per process and shares its configuration between threads,
// and Qt's font database is one for all threads, under its own lock.
// Attendre, or the destructor, waits for it: call it before anything can
// look a font up, so that Qt does not read the configuration a second time
// beside the thread.
class PreparationPolices {
public:
    PreparationPolices();
    ~PreparationPolices();
    PreparationPolices(const PreparationPolices&) = delete;
    PreparationPolices& operator=(const PreparationPolices&) = delete;

    void ApplicationPrete();
    void Attendre();

private:
    enum class Suite { Attendue, Base, Rien };

    std::mutex mutex_;
    std::condition_variable signal_;
    Suite suite_ = Suite::Attendue;
    std::thread fil_;
};

} // namespace platform
