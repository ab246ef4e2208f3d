#pragma once

#include <filesystem>
#include <string>

namespace device {

// The folder for the game's saved preferences and caches: `overrideDir` when it is not empty
// (the --data-dir option, tests), else the per-user folder the platform keeps for the game,
// created if missing. Empty, with an error line, when the platform has no such folder.
std::filesystem::path DataFolder(const std::string& overrideDir);

}  // namespace device
