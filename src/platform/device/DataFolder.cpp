/*
 * Returns the override as given, without checking or creating it, and otherwise asks SDL, turning
 * a failure there into a logged error and an empty path.
 */
#include "platform/device/DataFolder.h"

#include <SDL.h>

#include <string>

#include "platform/engine/Log.h"

namespace device {

std::filesystem::path DataFolder(const std::string& overrideDir) {
    if (!overrideDir.empty()) return std::filesystem::path(overrideDir);
    char* pref = SDL_GetPrefPath("Koocheh", "Koocheh");
    if (!pref) {
        engine::Log::Error(std::string("Data folder: no per-user folder: ") + SDL_GetError());
        return {};
    }
    std::filesystem::path folder(pref);
    // SDL allocated this string; it is freed only once the path holds its own copy.
    SDL_free(pref);
    return folder;
}

}  // namespace device
