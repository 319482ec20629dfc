#include "common/appels.h"

#include <QByteArrayView>

namespace eleves {

ServeurMuet::ServeurMuet() : avant_(platform::SetFileCalls(this)) {}

ServeurMuet::~ServeurMuet() {
    // A save's thread still waiting must not outlive the calls it uses.
    Relacher();
    platform::SetFileCalls(avant_);
}

int ServeurMuet::Open(const char* path, int flags, int mode) {
    if (QByteArrayView(path).endsWith(".sco")) {
        std::unique_lock<std::mutex> verrou(mutex_);
        ++attentes_;
        relache_.wait(verrou, [this] { return relache; });
    }
    return FileCalls::Open(path, flags, mode);
}

void ServeurMuet::Relacher() {
    {
        const std::lock_guard<std::mutex> verrou(mutex_);
        relache = true;
    }
    relache_.notify_all();
}

int ServeurMuet::Attentes() {
    const std::lock_guard<std::mutex> verrou(mutex_);
    return attentes_;
}

} // namespace eleves
