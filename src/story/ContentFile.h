#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace story {

// Replaces the existing content file at `assetPath` (under `contentRoot`) with `text`: written
// to a temporary file beside it, flushed to disk, then renamed over it, so a crash leaves the
// old file or the new one, never half of one. Only files inside the content folder, reached
// without "..", absolute paths or any link, are written: each folder is opened from the one
// above it without following links. Temp files of writes that were killed before their rename
// (".NAME.XXXXXX" beside the file) are removed first. False, with `error` set, when it could
// not.
bool ReplaceContentFile(const std::filesystem::path& contentRoot, const std::string& assetPath,
                        std::string_view text, std::string& error);

}  // namespace story
