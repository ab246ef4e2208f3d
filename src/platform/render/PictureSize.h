#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"

namespace engine {

// A picture's own size in pixels, read from its header alone (PNG) or its root element's
// width and height (SVG), so sprite bounds are known where no image library runs.
class PictureSize {
public:
    static std::optional<Vec2> Read(const std::filesystem::path& file);
    static std::optional<Vec2> FromPng(std::string_view bytes);
    static std::optional<Vec2> FromSvg(std::string_view text);
    // Cached by asset path; a file that cannot be read is tried once and counts as 100x100.
    static Vec2 Find(const std::filesystem::path& contentRoot, const std::string& assetPath);
};

}  // namespace engine
