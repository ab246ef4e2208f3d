/*
 * Fails every screenshot request with a logged error that names the path, writing no file.
 */
#include "platform/backend/headless/HeadlessBackend.h"

#include "platform/engine/Log.h"

namespace engine {

bool HeadlessBackend::Screenshot(World&, const std::string& path) {
    Log::Error("Screenshot: the headless backend draws nothing; not written: " + path);
    return false;
}

}  // namespace engine
