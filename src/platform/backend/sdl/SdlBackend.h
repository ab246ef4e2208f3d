#pragma once

#include <memory>
#include <string>

#include "platform/engine/Backend.h"

namespace engine {

struct SdlBackendOptions {
    // No window and no sound card: SDL's dummy drivers, frames drawn into an offscreen target
    // so screenshots still work.
    bool headless = false;
    int windowWidth = 1280;
    int windowHeight = 720;
    std::string title = "Koocheh";
    // Sleep between frames to hold Time::targetFrameRate(); off for stepping as fast as it goes.
    bool pace = true;
};

// Opens the window, renderer, fonts and audio device. On failure returns nullptr and says why
// in `error` (for a missing display it suggests --headless).
std::unique_ptr<Backend> CreateSdlBackend(const SdlBackendOptions& options, std::string& error);

}  // namespace engine
