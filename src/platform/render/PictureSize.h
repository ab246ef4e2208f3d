#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"

namespace engine {

// A picture's own size in pixels, read from its header alone (PNG, JPEG, GIF, BMP, QOI, WebP)
// or its root element's width and height (SVG), so sprite bounds are known where no image
// library runs, and a picture's size is checked before anything decodes it.
class PictureSize {
public:
    // The raster formats whose header is read here, by their first bytes whatever the file is
    // named; a picture in any other form is not decoded at all.
    enum class Format { Unknown, Png, Jpeg, Gif, Bmp, Qoi, Webp };
    struct Header {
        Format format = Format::Unknown;
        std::optional<Vec2> size;  // unset: the header is cut short or names no size
    };
    // SDL_image's name of a format ("PNG", "JPG", ...), for decoding as exactly that format.
    static const char* DecoderName(Format format);
    static Header FromHeader(std::string_view bytes);

    static std::optional<Vec2> Read(const std::filesystem::path& file);
    static std::optional<Vec2> FromPng(std::string_view bytes);
    static std::optional<Vec2> FromSvg(std::string_view text);
    // Cached by asset path; a file that cannot be read is tried once and counts as 100x100.
    static Vec2 Find(const std::filesystem::path& contentRoot, const std::string& assetPath);
};

}  // namespace engine
