/*
 * Finds a picture's width and height from the start of its file, without decoding any pixels. Find
 * is the cached entry: it resolves the asset path and has Read load the first 4096 bytes.
 * FromHeader then recognises a bitmap format by its leading bytes and reads the size at that
 * format's offsets; only data it doesn't recognise is searched for an SVG root tag. The byte
 * readers do no bounds checks, so each caller tests the length first.
 */
#include "platform/render/PictureSize.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "platform/engine/Assets.h"

namespace engine {
namespace {

std::uint32_t Big32(std::string_view b, std::size_t at) {
    auto u = [&](std::size_t i) {
        // The cast to unsigned char comes first: a plain char may be signed, and a byte such as
        // 0xFF would spread ones over the higher bits.
        return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i]));
    };
    return u(0) << 24 | u(1) << 16 | u(2) << 8 | u(3);
}

std::uint32_t Big16(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1]));
}

std::uint32_t Little16(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}

std::uint32_t Little24(std::string_view b, std::size_t at) {
    return Little16(b, at) | static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2]))
                                 << 16;
}

std::uint32_t Little32(std::string_view b, std::size_t at) {
    return Little16(b, at) | Little16(b, at + 2) << 16;
}

// A zero side counts as no size, so callers need not guard against empty pictures.
std::optional<Vec2> Size(std::uint32_t w, std::uint32_t h) {
    if (w == 0 || h == 0) return std::nullopt;
    return Vec2{static_cast<float>(w), static_cast<float>(h)};
}

// A JPEG's size sits in its start-of-frame segment, after any number of others.
std::optional<Vec2> JpegSize(std::string_view b) {
    // Skips the two-byte start-of-image marker, which FromHeader has already matched.
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (static_cast<unsigned char>(b[at]) != 0xFF) return std::nullopt;
        const unsigned marker = static_cast<unsigned char>(b[at + 1]);
        if (marker == 0xFF) {  // fill byte
            // Any number of 0xFF bytes may pad a marker; moving on by one lets the last of them
            // act as the marker's prefix.
            ++at;
            continue;
        }
        const std::size_t length = Big16(b, at + 2);
        // The frame markers share their range with three others, 0xC4, 0xC8 and 0xCC, which carry
        // no size.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > b.size()) return std::nullopt;
            // After the marker come two bytes of length and one of precision, then the height at 5
            // and the width at 7, so height is stored first.
            return Size(Big16(b, at + 7), Big16(b, at + 5));
        }
        // The length counts its own two bytes but not the marker, so a smaller value is malformed.
        // A segment at 2 with length 16 puts the next one at 2 + 2 + 16 = 20.
        if (length < 2) return std::nullopt;
        at += 2 + length;
    }
    return std::nullopt;
}

// The number an attribute of the tag starts with ("64", "64px", "12.5"); nullopt for other
// units or none.
std::optional<float> Attribute(std::string_view tag, std::string_view name) {
    // The name may also occur inside a longer one: "width" in "stroke-width" follows a hyphen, not
    // white space, so the search goes on to the next match.
    for (std::size_t at = tag.find(name); at != std::string_view::npos;
         at = tag.find(name, at + 1)) {
        const bool wordStart = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' ||
                                          tag[at - 1] == '\t' || tag[at - 1] == '\r');
        std::size_t i = at + name.size();
        while (i < tag.size() && tag[i] == ' ') ++i;
        if (!wordStart || i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && tag[i] == ' ') ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return std::nullopt;
        const char quote = tag[i++];
        const std::size_t end = tag.find(quote, i);
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view value = tag.substr(i, end - i);
        // strtof rather than from_chars: the web toolchain's library has no float from_chars.
        // The game never changes the C locale, so the decimal point is '.'.
        const std::string number(value);
        // strtof would also accept leading spaces, a sign, "inf" and "nan"; asking for a digit or
        // a point first rules those out.
        if (number.empty() ||
            !(std::isdigit(static_cast<unsigned char>(number[0])) || number[0] == '.')) {
            return std::nullopt;
        }
        char* rest = nullptr;
        const float v = std::strtof(number.c_str(), &rest);
        // A number too large for a float comes back as infinity and is refused here, as is zero.
        if (!std::isfinite(v) || v <= 0) return std::nullopt;
        // strtof leaves `rest` at the first character it did not use: "64px" leaves "px", while
        // "100%" leaves "%" and gives no size.
        const std::string_view unit(rest);
        if (!unit.empty() && unit != "px") return std::nullopt;
        return v;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Vec2> PictureSize::FromPng(std::string_view b) {
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    // Eight signature bytes and a four-byte chunk length put the chunk name at 12, the width at 16
    // and the height at 20, so 24 bytes are enough.
    if (b.size() < 24 || b.substr(0, 8) != kSignature || b.substr(12, 4) != "IHDR")
        return std::nullopt;
    const std::uint32_t w = Big32(b, 16), h = Big32(b, 20);
    if (w == 0 || h == 0) return std::nullopt;
    return Vec2{static_cast<float>(w), static_cast<float>(h)};
}

const char* PictureSize::DecoderName(Format format) {
    // There is no default label, so a compiler can warn when a new Format has no case here.
    switch (format) {
        case Format::Png:
            return "PNG";
        case Format::Jpeg:
            return "JPG";
        case Format::Gif:
            return "GIF";
        case Format::Bmp:
            return "BMP";
        case Format::Qoi:
            return "QOI";
        case Format::Webp:
            return "WEBP";
        case Format::Unknown:
            break;
    }
    return "";
}

// A recognised format is returned even when its size can't be read. Read relies on this to stop
// there and not search a damaged bitmap for an SVG tag.
PictureSize::Header PictureSize::FromHeader(std::string_view b) {
    const auto starts = [&](std::string_view magic) { return b.substr(0, magic.size()) == magic; };
    if (starts(std::string_view("\x89PNG\r\n\x1a\n", 8))) return {Format::Png, FromPng(b)};
    if (starts("\xFF\xD8\xFF")) return {Format::Jpeg, JpegSize(b)};
    if (starts("GIF87a") || starts("GIF89a")) {
        if (b.size() < 10) return {Format::Gif, std::nullopt};
        return {Format::Gif, Size(Little16(b, 6), Little16(b, 8))};
    }
    if (starts("BM")) {
        if (b.size() < 26) return {Format::Bmp, std::nullopt};
        // Rows stored top-down give a negative height.
        const auto w = static_cast<std::int32_t>(Little32(b, 18));
        const auto h = static_cast<std::int32_t>(Little32(b, 22));
        // INT32_MIN has no positive counterpart, so negating it below would overflow. A height of
        // -64 passes and becomes 64.
        if (w <= 0 || h == 0 || h == INT32_MIN) return {Format::Bmp, std::nullopt};
        return {Format::Bmp,
                Size(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h < 0 ? -h : h))};
    }
    if (starts("qoif")) {
        if (b.size() < 12) return {Format::Qoi, std::nullopt};
        return {Format::Qoi, Size(Big32(b, 4), Big32(b, 8))};
    }
    if (starts("RIFF") && b.size() >= 16 && b.substr(8, 4) == "WEBP") {
        const std::string_view chunk = b.substr(12, 4);
        // The low 14 bits of each field are the size; the top two hold a scaling hint and are
        // masked off.
        if (chunk == "VP8 " && b.size() >= 30)
            return {Format::Webp, Size(Little16(b, 26) & 0x3FFF, Little16(b, 28) & 0x3FFF)};
        if (chunk == "VP8L" && b.size() >= 25) {
            const std::uint32_t bits = Little32(b, 21);
            // Width and height are packed as 14 bits each, both stored less one: for 64 by 32 the
            // low bits hold 63 and the next 14 hold 31.
            return {Format::Webp, Size((bits & 0x3FFF) + 1, (bits >> 14 & 0x3FFF) + 1)};
        }
        // This variant stores each side less one in three bytes, the height directly after the
        // width, so 30 bytes are needed.
        if (chunk == "VP8X" && b.size() >= 30)
            return {Format::Webp, Size(Little24(b, 24) + 1, Little24(b, 27) + 1)};
        return {Format::Webp, std::nullopt};
    }
    return {};
}

std::optional<Vec2> PictureSize::FromSvg(std::string_view text) {
    const std::size_t open = text.find("<svg");
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t close = text.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view tag = text.substr(open, close - open);
    const auto w = Attribute(tag, "width"), h = Attribute(tag, "height");
    // Both sides must be given in usable units; a viewBox is not used in their place.
    if (!w || !h) return std::nullopt;
    return Vec2{*w, *h};
}

std::optional<Vec2> PictureSize::Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // The header, or the root element of an SVG, sits in the first few kilobytes.
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A file shorter than the buffer ends the read early. Cutting to the count actually read keeps
    // the padding zeros from passing as file data.
    head.resize(static_cast<std::size_t>(in.gcount()));
    if (const Header header = FromHeader(head); header.format != Format::Unknown)
        return header.size;
    return FromSvg(head);
}

Vec2 PictureSize::Find(const std::filesystem::path& contentRoot, const std::string& assetPath) {
    static std::map<std::string, Vec2, std::less<>> sizes;
    if (auto it = sizes.find(assetPath); it != sizes.end()) return it->second;
    const std::filesystem::path file = ResolveAsset(contentRoot, assetPath);
    // An asset that is not found or has no readable size counts as 100 by 100. That answer is
    // cached too, so later calls for the same path don't go back to the disk.
    const Vec2 size = (file.empty() ? std::nullopt : Read(file)).value_or(Vec2{100, 100});
    sizes.emplace(assetPath, size);
    return size;
}

}  // namespace engine
