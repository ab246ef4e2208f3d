#include "platform/backend/sdl/SdlBackend.h"

namespace engine {

std::unique_ptr<Backend> CreateSdlBackend(const SdlBackendOptions&, std::string& error) {
    error = "the SDL backend is not built yet; run with --headless";
    return nullptr;
}

}  // namespace engine
