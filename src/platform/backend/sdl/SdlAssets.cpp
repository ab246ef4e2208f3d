#include "platform/backend/sdl/SdlAssets.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"
#include "platform/render/PictureSize.h"
#include "platform/video/MemoryMedia.h"

namespace engine {
namespace {

// Drawn this much larger, or this much smaller, than its raster, an SVG is rasterised again.
constexpr float kRegrow = 1.25f;
constexpr float kReshrink = 0.5f;
// An SVG whose root names no readable size is taken to be this large.
constexpr float kUnknownSide = 512;

bool IsSvg(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == "svg";
}

SurfacePtr RasterSvg(const std::vector<char>& data, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    if (!rw) return nullptr;
    SurfacePtr s(IMG_LoadSizedSVG_RW(rw, width, height));
    SDL_RWclose(rw);
    return s;
}

// A whole drawing closes its root element: a file cut short (a broken copy or download) does
// not, and the rasteriser draws what it holds without a word.
bool EndsTheDrawing(std::string_view text) {
    const std::size_t end = text.find_last_not_of(" \t\r\n");
    if (end == std::string_view::npos) return false;
    const std::size_t close = text.rfind("</svg");
    return close != std::string_view::npos && text.find('>', close) == end;
}

// Reads at most `limit` bytes; false (and `error` set) when the file is missing or larger.
bool ReadFile(const std::filesystem::path& file, std::size_t limit, std::vector<char>& out,
              std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "no such file";
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > limit) {
        error = "the file is larger than " + std::to_string(limit >> 10) + " KB";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    out.resize(static_cast<std::size_t>(size));
    if (!in.read(out.data(), static_cast<std::streamsize>(out.size()))) {
        error = "cannot read the file";
        return false;
    }
    return true;
}

// Path segments bound the rasteriser's work, which grows faster than their number: each
// needs at least one pair of numbers in a `d` or `points` attribute, so half the numbers
// there is an upper bound.
std::size_t SvgSegments(std::string_view text) {
    std::size_t numbers = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const bool d = text.compare(at, 3, "d=\"") == 0 || text.compare(at, 3, "d='") == 0;
        const bool points =
            text.compare(at, 8, "points=\"") == 0 || text.compare(at, 8, "points='") == 0;
        if (!d && !points) continue;
        if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) ||
                       text[at - 1] == '-' || text[at - 1] == '_'))
            continue;
        at += d ? 3 : 8;
        const char quote = text[at - 1];
        bool inNumber = false;
        for (; at < text.size() && text[at] != quote; ++at) {
            const char c = text[at];
            const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
            if (digit && !inNumber) ++numbers;
            // "1.5.5" and "1-2" hold two numbers each; a digit run after a separator starts one.
            inNumber = digit || (inNumber && c == 'e');
        }
    }
    return (numbers + 1) / 2;
}

std::string Number(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.0f", v);
    return b;
}

}  // namespace

ImageCache::ImageCache(SDL_Renderer* renderer, std::filesystem::path contentRoot)
    : renderer_(renderer), contentRoot_(std::move(contentRoot)) {}

TexturePtr ImageCache::Upload(SDL_Surface* surface) {
    TexturePtr t(SDL_CreateTextureFromSurface(renderer_, surface));
    if (t) {
        SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
    }
    return t;
}

SurfacePtr ImageCache::Prepared(SDL_Surface* surface, int width, int height, bool& opaque,
                                SDL_Rect& trim) {
    opaque = false;
    // The rasteriser's size is rounded up from a float scale and may spill a row or a column
    // past the size asked for; those are left out.
    SurfacePtr view;
    if (surface->w > width || surface->h > height) {
        if (SDL_LockSurface(surface) != 0) return nullptr;
        view.reset(SDL_CreateRGBSurfaceWithFormatFrom(
            surface->pixels, std::min(surface->w, std::max(width, 1)),
            std::min(surface->h, std::max(height, 1)), surface->format->BitsPerPixel,
            surface->pitch, surface->format->format));
        SDL_UnlockSurface(surface);
        if (!view) return nullptr;
    }
    // The canvas's own pixel format makes every copy to it the blitter's fastest kind.
    SurfacePtr argb(
        SDL_ConvertSurfaceFormat(view ? view.get() : surface, SDL_PIXELFORMAT_ARGB8888, 0));
    if (argb) trim = {0, 0, argb->w, argb->h};
    if (!argb || SDL_LockSurface(argb.get()) != 0) return argb;
    const auto row = [&](int y) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb->pixels) + y * argb->pitch);
    };
    // Opaque inside, a picture is opaque: a last row or column only partly covered (the
    // picture's edge falling inside a pixel) is made whole, so it is copied without blending.
    bool inside = true;
    for (int y = 0; inside && y + 1 < argb->h; ++y) {
        const Uint32* r = row(y);
        for (int x = 0; x + 1 < argb->w; ++x) {
            if ((r[x] >> 24) != 0xFF) {
                inside = false;
                break;
            }
        }
    }
    if (inside) {
        for (int y = 0; y < argb->h; ++y) row(y)[argb->w - 1] |= 0xFF000000u;
        for (int x = 0; x < argb->w; ++x) row(argb->h - 1)[x] |= 0xFF000000u;
    }
    opaque = inside;
    if (inside) {
        SDL_UnlockSurface(argb.get());
        return argb;
    }
    // The smallest rectangle that holds every pixel not wholly transparent.
    int left = argb->w, right = -1, top = -1, bottom = -1;
    for (int y = 0; y < argb->h; ++y) {
        const Uint32* r = row(y);
        int first = 0;
        while (first < argb->w && (r[first] >> 24) == 0) ++first;
        if (first == argb->w) continue;
        int last = argb->w - 1;
        while ((r[last] >> 24) == 0) --last;
        if (top < 0) top = y;
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    SDL_UnlockSurface(argb.get());
    if (top < 0) return argb;  // nothing shows: kept whole, it is drawn as it is
    const SDL_Rect inner{left, top, right - left + 1, bottom - top + 1};
    // Margins under a tenth of the picture are not worth a surface of their own.
    if (static_cast<long>(inner.w) * inner.h * 10 > static_cast<long>(argb->w) * argb->h * 9)
        return argb;
    SurfacePtr cut(
        SDL_CreateRGBSurfaceWithFormat(0, inner.w, inner.h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!cut) return argb;
    SDL_SetSurfaceBlendMode(argb.get(), SDL_BLENDMODE_NONE);
    SDL_Rect from = inner;
    if (SDL_BlitSurface(argb.get(), &from, cut.get(), nullptr) != 0) return argb;
    trim = inner;
    return cut;
}

SDL_Texture* ImageCache::White() {
    if (!white_) {
        SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!s) return nullptr;
        SDL_FillRect(s.get(), nullptr, 0xFFFFFFFF);
        white_ = Upload(s.get());
    }
    return white_.get();
}

ImageCache::Entry& ImageCache::Load(const std::string& assetPath) {
    if (auto it = entries_.find(assetPath); it != entries_.end()) return it->second;
    Entry& e = entries_[assetPath];
    std::string error;
    const std::filesystem::path file = ResolveAsset(contentRoot_, assetPath);
    std::vector<char> data;
    if (file.empty()) {
        error = "the path leaves the content folder";
    } else if (IsSvg(assetPath)) {
        e.svg = true;
        if (ReadFile(file, kMaxSvgBytes, data, error)) {
            const std::string_view text(data.data(), data.size());
            const auto size = PictureSize::FromSvg(text);
            if (const std::size_t segments = SvgSegments(text); segments > kMaxSvgSegments) {
                error = "it has about " + std::to_string(segments) + " path segments, more than " +
                        std::to_string(kMaxSvgSegments);
            } else if (size && std::isfinite(size->x) && std::isfinite(size->y)) {
                e.picture.naturalSize = *size;
            } else {
                e.picture.naturalSize = {kUnknownSide, kUnknownSide};
            }
            if (error.empty() && !EndsTheDrawing(text))
                Log::Warning("Image: \"" + assetPath +
                             "\" ends before its closing </svg>; it draws what it holds");
        }
        if (error.empty()) e.data = std::move(data);
    } else if (ReadFile(file, kMaxFileBytes, data, error)) {
        // The bytes say what the picture is, whatever its name; only a format whose header
        // gives a size within the limit is handed to the decoder, and to that decoder alone.
        const std::string_view bytes(data.data(), data.size());
        const PictureSize::Header header = PictureSize::FromHeader(bytes);
        if (header.format == PictureSize::Format::Unknown) {
            error = "not a picture in a form the game reads (PNG, JPEG, GIF, BMP, QOI, WebP, SVG)";
        } else if (!header.size) {
            error = "its header is damaged or cut short";
        } else if (header.size->x > kMaxSide || header.size->y > kMaxSide) {
            error = "it is " + Number(header.size->x) + "x" + Number(header.size->y) +
                    ", larger than " + Number(kMaxSide) + "x" + Number(kMaxSide);
        } else {
            SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
            SurfacePtr surface(rw ? IMG_LoadTyped_RW(rw, 1, PictureSize::DecoderName(header.format))
                                  : nullptr);
            if (surface && (surface->w != static_cast<int>(header.size->x) ||
                            surface->h != static_cast<int>(header.size->y))) {
                error = "the picture does not match the size its header gives";
            } else if (surface) {
                SurfacePtr ready = Prepared(surface.get(), surface->w, surface->h, e.picture.opaque,
                                            e.picture.trim);
                e.texture = ready ? Upload(ready.get()) : nullptr;
                if (!e.texture) error = SDL_GetError();
                e.picture.rasterSize = *header.size;
                e.picture.naturalSize = *header.size;
            } else {
                error = IMG_GetError();
            }
        }
    }
    e.picture.texture = e.texture.get();
    if (!error.empty()) {
        e.failed = true;
        e.texture.reset();
        e.picture = {};
        e.data.clear();
        Log::Error("Image: cannot load \"" + assetPath + "\": " + error);
    } else if (e.svg && std::max(e.picture.naturalSize.x, e.picture.naturalSize.y) > kMaxSide) {
        Log::Warning("Image: \"" + assetPath + "\" is " + Number(e.picture.naturalSize.x) + "x" +
                     Number(e.picture.naturalSize.y) + "; rasterised at most " + Number(kMaxSide) +
                     " pixels on its longer side");
    }
    return e;
}

void ImageCache::Raster(Entry& e, const std::string& assetPath, Vec2 drawnSize, bool mayShrink) {
    const Vec2 natural = e.picture.naturalSize;
    // Stretched, it is rasterised by the smaller ratio: the longer way a stretched picture
    // (the sky, a gradient made wide) has nothing finer to show.
    float factor = 1;
    if (drawnSize.x > 0 && drawnSize.y > 0 && std::isfinite(drawnSize.x) &&
        std::isfinite(drawnSize.y))
        factor = std::min(drawnSize.x / natural.x, drawnSize.y / natural.y);
    const float wanted = factor;
    factor = std::min({factor, kMaxSide / std::max(natural.x, natural.y),
                       std::sqrt(kMaxPixels / (natural.x * natural.y))});
    if (factor < wanted && drawnSize.x > 0 && !e.capped &&
        std::max(natural.x, natural.y) <= kMaxSide) {
        e.capped = true;
        Log::Warning("Image: \"" + assetPath + "\" is drawn at " + Number(drawnSize.x) + "x" +
                     Number(drawnSize.y) + "; rasterised at most " + Number(natural.x * factor) +
                     "x" + Number(natural.y * factor));
    }
    // The rasteriser scales both sides by the smaller of the two ratios asked for: the longer
    // side is asked for in whole pixels and the shorter rounded up, so the drawing fills the
    // longer side to its last column (tiles of a strip meet without a seam) at any size.
    // Rounded up, a raster is never smaller than where it is drawn, which copies it pixel for
    // pixel (see SdlRenderer::DrawQuad).
    const bool wide = natural.x >= natural.y;
    const float along = wide ? natural.x : natural.y, across = wide ? natural.y : natural.x;
    const int longer = std::max(1, static_cast<int>(std::ceil(along * factor - 1e-3f)));
    const int shorter = std::max(
        1, static_cast<int>(std::ceil(across * static_cast<float>(longer) / along - 1e-3f)));
    const int w = wide ? longer : shorter;
    const int h = wide ? shorter : longer;
    if (e.texture) {
        const float now = std::max(e.picture.rasterSize.x, e.picture.rasterSize.y);
        const float next = static_cast<float>(std::max(w, h));
        if (next <= now * kRegrow && (!mayShrink || next >= now * kReshrink)) return;
    }
    SurfacePtr surface = RasterSvg(e.data, w, h);
    const Vec2 size = surface ? Vec2{static_cast<float>(std::min(surface->w, w)),
                                     static_cast<float>(std::min(surface->h, h))}
                              : Vec2{};
    bool opaque = false;
    SDL_Rect trim{};
    if (surface) surface = Prepared(surface.get(), w, h, opaque, trim);
    TexturePtr texture = surface ? Upload(surface.get()) : nullptr;
    if (!texture) {
        if (!e.texture) {
            e.failed = true;
            e.data.clear();
            Log::Error("Image: cannot load \"" + assetPath +
                       "\": " + (surface ? SDL_GetError() : IMG_GetError()));
        }
        return;
    }
    e.texture = std::move(texture);
    e.picture.texture = e.texture.get();
    e.picture.rasterSize = size;
    e.picture.trim = trim;
    e.picture.opaque = opaque;
}

ImageCache::Picture ImageCache::GetMemory(const std::string& name) {
    const MemoryMedia::Picture* made = MemoryMedia::FindPicture(name);
    if (!made || made->width <= 0 || made->height <= 0 || made->width > kMaxSide ||
        made->height > kMaxSide ||
        made->rgba.size() != static_cast<std::size_t>(made->width) * made->height * 4)
        return {};
    Entry& e = entries_[name];
    if (e.version == made->version && e.texture) return e.picture;
    if (!e.texture || e.picture.rasterSize.x != static_cast<float>(made->width) ||
        e.picture.rasterSize.y != static_cast<float>(made->height)) {
        e.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                          SDL_TEXTUREACCESS_STREAMING, made->width, made->height));
        if (!e.texture) return {};
        SDL_SetTextureScaleMode(e.texture.get(), SDL_ScaleModeLinear);
        e.picture.rasterSize = e.picture.naturalSize = {static_cast<float>(made->width),
                                                        static_cast<float>(made->height)};
        e.picture.texture = e.texture.get();
        e.picture.trim = {0, 0, made->width, made->height};
        e.picture.opaque = true;
    }
    SDL_UpdateTexture(e.texture.get(), nullptr, made->rgba.data(), made->width * 4);
    e.version = made->version;
    return e.picture;
}

ImageCache::Picture ImageCache::Get(const std::string& assetPath, Vec2 drawnSize) {
    if (MemoryMedia::IsMemoryName(assetPath)) return GetMemory(assetPath);
    Entry& e = Load(assetPath);
    if (e.failed) return {};
    if (e.svg) Raster(e, assetPath, drawnSize, false);
    return e.failed ? Picture{} : e.picture;
}

Vec2 ImageCache::NaturalSize(const std::string& assetPath) {
    if (MemoryMedia::IsMemoryName(assetPath)) return GetMemory(assetPath).naturalSize;
    const Entry& e = Load(assetPath);
    return e.failed ? Vec2{} : e.picture.naturalSize;
}

void ImageCache::Prepare(const std::map<std::string, Vec2, std::less<>>& wanted) {
    std::erase_if(entries_, [&](const auto& kv) { return !wanted.count(kv.first); });
    for (const auto& [path, size] : wanted) {
        if (MemoryMedia::IsMemoryName(path)) continue;  // uploaded when drawn
        Entry& e = Load(path);
        if (!e.failed && e.svg) Raster(e, path, size, true);
    }
}

TTF_Font* FontCache::Get(const std::filesystem::path& file, int size) {
    const std::string name = file.string();
    auto key = std::make_pair(name, size);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.font.get();
    }
    if (failed_.count(name)) return nullptr;
    FontPtr font(TTF_OpenFont(name.c_str(), size));
    if (!font) {
        Log::Error("Font: cannot open \"" + name + "\": " + TTF_GetError());
        failed_.insert(name);
        return nullptr;
    }
    // Text arrives in display order (Persian already shaped): lay glyphs out left to right,
    // and name a neutral script so the shaper does not guess Arabic and join or reorder them.
    TTF_SetFontDirection(font.get(), TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font.get(), "Zyyy");
    TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
    TTF_Font* raw = font.get();
    fonts_.emplace(std::move(key), Entry{std::move(font), frame_});
    return raw;
}

int TextCache::Width(TTF_Font* font, std::string_view text) {
    if (text.empty()) return 0;
    int w = 0, h = 0;
    const std::string s(text);
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

TextCache::Run TextCache::Get(TTF_Font* font, int fontId, std::string_view text) {
    auto key = std::make_pair(fontId, std::string(text));
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        Entry e;
        SurfacePtr s(
            TTF_RenderUTF8_Blended(font, key.second.c_str(), SDL_Color{255, 255, 255, 255}));
        if (s) {
            e.texture.reset(SDL_CreateTextureFromSurface(renderer_, s.get()));
            if (e.texture) {
                SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(e.texture.get(), SDL_ScaleModeLinear);
            }
            e.width = s->w;
            e.height = s->h;
        }
        it = entries_.emplace(std::move(key), std::move(e)).first;
    }
    it->second.lastUsed = frame_;
    return {it->second.texture.get(), it->second.width, it->second.height};
}

void FontCache::EndFrame() {
    ++frame_;
    constexpr std::uint64_t kKeep = 600;
    if (frame_ % 60 != 0) return;
    std::erase_if(fonts_, [&](const auto& kv) { return frame_ - kv.second.lastUsed > kKeep; });
}

void TextCache::EndFrame() {
    ++frame_;
    // Texts unseen for a few seconds (typed-out lines, counters) are let go.
    constexpr std::uint64_t kKeep = 150;
    if (frame_ % 30 != 0) return;
    std::erase_if(entries_, [&](const auto& kv) { return frame_ - kv.second.lastUsed > kKeep; });
}

}  // namespace engine
