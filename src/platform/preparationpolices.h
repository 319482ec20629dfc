#pragma once

#include <thread>

namespace platform {

// Reading fontconfig's configuration and font lists is the largest single
// step of a start, and the first font Qt looks up waits for it; yet none of
// it needs the display. Made first thing in main, before the application
// object, this sets fontconfig up on a thread of its own while Qt connects
// to the display; Qt then finds it done (fontconfig sets itself up once per
// process, and its configuration is shared by every thread). Attendre, or
// the destructor, waits for it: call it before anything can look a font up,
// so that Qt's own set-up does not read the configuration a second time
// beside it.
class PreparationPolices {
public:
    PreparationPolices();
    ~PreparationPolices();
    PreparationPolices(const PreparationPolices&) = delete;
    PreparationPolices& operator=(const PreparationPolices&) = delete;

    void Attendre();

private:
    std::thread fil_;
};

} // namespace platform
