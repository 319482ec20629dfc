#include "platform/preparationpolices.h"

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace platform {

PreparationPolices::PreparationPolices() {
    try {
        fil_ = std::thread([this] {
            FcInit();
            std::unique_lock<std::mutex> verrou(mutex_);
            signal_.wait(verrou, [this] { return suite_ != Suite::Attendue; });
            const bool base = suite_ == Suite::Base;
            verrou.unlock();
            // Any query fills the database, once, under Qt's lock.
            if (base)
                QFontDatabase::families();
        });
    } catch (const std::system_error&) {
        // No thread to be had: Qt sets fontconfig up itself, later.
    }
}

PreparationPolices::~PreparationPolices() {
    Attendre();
}

void PreparationPolices::ApplicationPrete() {
    {
        const std::lock_guard<std::mutex> verrou(mutex_);
        if (suite_ == Suite::Attendue)
            suite_ = Suite::Base;
    }
    signal_.notify_all();
}

void PreparationPolices::Attendre() {
    {
        // Without the application object, fontconfig alone.
        const std::lock_guard<std::mutex> verrou(mutex_);
        if (suite_ == Suite::Attendue)
            suite_ = Suite::Rien;
    }
    signal_.notify_all();
    if (fil_.joinable())
        fil_.join();
}

} // namespace platform
