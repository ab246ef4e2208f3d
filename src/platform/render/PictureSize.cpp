/*
 * Finds a picture's pixel size without decoding the picture. Find resolves the asset path and
 * caches the answer, Read loads the start of the file, and FromPng and then FromSvg try to
 * interpret it. A parser that does not recognise its input returns nullopt, which sends Read on to
 * the next format and Find to its default. The cache lasts as long as the process and is keyed by
 * asset path alone, so contentRoot has no effect once a path is cached.
 */
#include "platform/render/PictureSize.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "platform/engine/Assets.h"

namespace engine {
namespace {

// Joins four bytes, highest first as PNG stores them; the caller must make sure they exist. The
// cast to unsigned char keeps bytes from 0x80 up from turning negative. Bytes 00 00 01 40 give
// 320.
std::uint32_t Big32(std::string_view b, std::size_t at) {
    auto u = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i]));
    };
    return u(0) << 24 | u(1) << 16 | u(2) << 8 | u(3);
}

// The number an attribute of the tag starts with ("64", "64px", "12.5"); nullopt for other
// units or none.
std::optional<float> Attribute(std::string_view tag, std::string_view name) {
    // Passes over matches inside longer names: with stroke-width="2" width="64" the first "width"
    // follows a '-', so the second one is used and gives 64.
    for (std::size_t at = tag.find(name); at != std::string_view::npos;
         at = tag.find(name, at + 1)) {
        const bool wordStart = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' ||
                                          tag[at - 1] == '\t' || tag[at - 1] == '\r');
        std::size_t i = at + name.size();
        while (i < tag.size() && tag[i] == ' ') ++i;
        if (!wordStart || i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && tag[i] == ' ') ++i;
        // The attribute has been found by now, so an unusable value ends the search instead of
        // moving on to a later match.
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return std::nullopt;
        const char quote = tag[i++];
        const std::size_t end = tag.find(quote, i);
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view value = tag.substr(i, end - i);
        // strtof rather than from_chars: the web toolchain's library has no float from_chars.
        // The game never changes the C locale, so the decimal point is '.'.
        const std::string number(value);
        // strtof would also take leading spaces, signs, "inf" and "nan"; asking for a digit or a
        // dot first rules them out.
        if (number.empty() || !(std::isdigit(static_cast<unsigned char>(number[0])) ||
                                number[0] == '.')) {
            return std::nullopt;
        }
        char* rest = nullptr;
        const float v = std::strtof(number.c_str(), &rest);
        if (!std::isfinite(v) || v <= 0) return std::nullopt;
        const std::string_view unit(rest);
        // What strtof left unread is the unit: "64px" leaves "px" and passes, "50%" leaves "%" and
        // is refused.
        if (!unit.empty() && unit != "px") return std::nullopt;
        return v;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Vec2> PictureSize::FromPng(std::string_view b) {
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    // The chunk type sits at byte 12, the width at 16 and the height at 20, hence at least 24
    // bytes. The length test must come first, since substr throws when it starts past the end.
    if (b.size() < 24 || b.substr(0, 8) != kSignature || b.substr(12, 4) != "IHDR")
        return std::nullopt;
    const std::uint32_t w = Big32(b, 16), h = Big32(b, 20);
    if (w == 0 || h == 0) return std::nullopt;
    return Vec2{static_cast<float>(w), static_cast<float>(h)};
}

std::optional<Vec2> PictureSize::FromSvg(std::string_view text) {
    const std::size_t open = text.find("<svg");
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t close = text.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view tag = text.substr(open, close - open);
    const auto w = Attribute(tag, "width"), h = Attribute(tag, "height");
    if (!w || !h) return std::nullopt;
    return Vec2{*w, *h};
}

std::optional<Vec2> PictureSize::Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // The header, or the root element of an SVG, sits in the first few kilobytes.
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A file shorter than the buffer makes the read fail, but gcount still tells how much arrived.
    // Cutting to it keeps the zero padding out of the parsers.
    head.resize(static_cast<std::size_t>(in.gcount()));
    if (auto png = FromPng(head)) return png;
    return FromSvg(head);
}

Vec2 PictureSize::Find(const std::filesystem::path& contentRoot, const std::string& assetPath) {
    static std::map<std::string, Vec2, std::less<>> sizes;
    if (auto it = sizes.find(assetPath); it != sizes.end()) return it->second;
    const std::filesystem::path file = ResolveAsset(contentRoot, assetPath);
    const Vec2 size = (file.empty() ? std::nullopt : Read(file)).value_or(Vec2{100, 100});
    sizes.emplace(assetPath, size);
    return size;
}

}  // namespace engine
