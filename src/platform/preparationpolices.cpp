#include "platform/preparationpolices.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace platform {

PreparationPolices::PreparationPolices() {
    try {
        fil_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to be had: Qt sets fontconfig up itself, later.
    }
}

PreparationPolices::~PreparationPolices() {
    Attendre();
}

void PreparationPolices::Attendre() {
    if (fil_.joinable())
        fil_.join();
}

} // namespace platform
