#include "platform/backend/sdl/SdlAssets.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"
#include "platform/render/PictureSize.h"
#include "platform/video/MemoryMedia.h"

namespace engine {
namespace {

constexpr float kMaxRaster = 4096;
// Drawn this much larger than the raster, an SVG is rasterised again.
constexpr float kRegrow = 1.25f;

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

// How an SVG is first rasterised: at its own size, cut down to fit kMaxRaster (with a warning)
// so that a picture claiming to be 60000 pixels wide cannot take the memory. The raster size is
// always passed explicitly: the library's own reading of units could make it far larger.
// Without a readable size, a square of kUnknownRaster.
struct SvgRaster {
    int width, height;
    std::optional<Vec2> natural;  // set when the raster was cut down
};

SvgRaster FirstRaster(const std::vector<char>& data, const std::string& assetPath) {
    constexpr int kUnknownRaster = 512;
    const auto size = PictureSize::FromSvg(std::string_view(data.data(), data.size()));
    if (!size || !std::isfinite(size->x) || !std::isfinite(size->y) || size->x <= 0 ||
        size->y <= 0)
        return {kUnknownRaster, kUnknownRaster, std::nullopt};
    const float longest = std::max(size->x, size->y);
    float factor = 1;
    if (longest > kMaxRaster) {
        factor = kMaxRaster / longest;
        char line[160];
        std::snprintf(line, sizeof line,
                      "Image: \"%s\" is %.0fx%.0f; rasterised at most %.0f pixels on its "
                      "longer side",
                      assetPath.c_str(), size->x, size->y, kMaxRaster);
        Log::Warning(line);
    }
    return {std::max(1, static_cast<int>(std::lround(size->x * factor))),
            std::max(1, static_cast<int>(std::lround(size->y * factor))),
            factor < 1 ? size : std::nullopt};
}

// A PNG's header size; pictures past kMaxRaster on a side are not decoded at all.
std::string PngTooLarge(const std::filesystem::path& file) {
    const auto size = PictureSize::Read(file);
    if (!size || (size->x <= kMaxRaster && size->y <= kMaxRaster)) return {};
    char line[128];
    std::snprintf(line, sizeof line, "it is %.0fx%.0f, larger than %.0fx%.0f", size->x, size->y,
                  kMaxRaster, kMaxRaster);
    return line;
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

bool ImageCache::Opaque(SDL_Surface* surface) {
    if (!SDL_ISPIXELFORMAT_ALPHA(surface->format->format)) return true;
    SurfacePtr argb(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb || SDL_LockSurface(argb.get()) != 0) return false;
    bool opaque = true;
    for (int y = 0; opaque && y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            if ((row[x] >> 24) != 0xFF) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(argb.get());
    return opaque;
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

ImageCache::Picture ImageCache::GetMemory(const std::string& name) {
    const MemoryMedia::Picture* made = MemoryMedia::FindPicture(name);
    if (!made || made->width <= 0 || made->height <= 0 ||
        made->rgba.size() != static_cast<std::size_t>(made->width) * made->height * 4)
        return {};
    Entry& e = entries_[name];
    if (e.version == made->version && e.texture) return e.picture;
    if (!e.texture || e.picture.rasterSize.x != static_cast<float>(made->width) ||
        e.picture.rasterSize.y != static_cast<float>(made->height)) {
        e.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                          SDL_TEXTUREACCESS_STREAMING, made->width,
                                          made->height));
        if (!e.texture) return {};
        SDL_SetTextureScaleMode(e.texture.get(), SDL_ScaleModeLinear);
        e.picture.rasterSize = e.picture.naturalSize = {static_cast<float>(made->width),
                                                        static_cast<float>(made->height)};
        e.picture.texture = e.texture.get();
        e.picture.opaque = true;
    }
    SDL_UpdateTexture(e.texture.get(), nullptr, made->rgba.data(), made->width * 4);
    e.version = made->version;
    return e.picture;
}

ImageCache::Picture ImageCache::Get(const std::string& assetPath, Vec2 drawnSize) {
    if (MemoryMedia::IsMemoryName(assetPath)) return GetMemory(assetPath);
    auto it = entries_.find(assetPath);
    if (it == entries_.end()) {
        Entry e;
        std::string error;
        const std::filesystem::path file = ResolveAsset(contentRoot_, assetPath);
        SurfacePtr surface;
        std::optional<Vec2> natural;  // when it is not the raster's size
        if (file.empty()) {
            error = "the path leaves the content folder";
        } else if (IsSvg(assetPath)) {
            std::ifstream in(file, std::ios::binary);
            e.svgData.assign(std::istreambuf_iterator<char>(in), {});
            e.svg = true;
            if (!in && e.svgData.empty())
                error = "no such file";
            else {
                const SvgRaster raster = FirstRaster(e.svgData, assetPath);
                surface = RasterSvg(e.svgData, raster.width, raster.height);
                natural = raster.natural;
            }
        } else if (std::error_code ec; !std::filesystem::is_regular_file(file, ec)) {
            error = "no such file";
        } else if (error = PngTooLarge(file); error.empty()) {
            surface.reset(IMG_Load(file.string().c_str()));
        }
        if (!surface && error.empty()) error = IMG_GetError();
        if (surface) {
            e.texture = Upload(surface.get());
            e.picture.rasterSize = {static_cast<float>(surface->w),
                                    static_cast<float>(surface->h)};
            e.picture.naturalSize = natural.value_or(e.picture.rasterSize);
            e.picture.texture = e.texture.get();
            e.picture.opaque = Opaque(surface.get());
            if (!e.texture) error = SDL_GetError();
        }
        if (!e.texture) {
            Log::Error("Image: cannot load \"" + assetPath + "\": " + error);
            e.svgData.clear();
        }
        it = entries_.emplace(assetPath, std::move(e)).first;
    }
    Entry& e = it->second;
    if (e.svg && e.texture && e.picture.rasterSize.x > 0 && e.picture.rasterSize.y > 0) {
        const float grow =
            std::max(drawnSize.x / e.picture.rasterSize.x, drawnSize.y / e.picture.rasterSize.y);
        const float longest = std::max(e.picture.rasterSize.x, e.picture.rasterSize.y);
        if (grow > kRegrow && longest < kMaxRaster) {
            const float factor = std::min(grow, kMaxRaster / longest);
            const int w = static_cast<int>(std::ceil(e.picture.rasterSize.x * factor));
            const int h = static_cast<int>(std::ceil(e.picture.rasterSize.y * factor));
            SurfacePtr bigger = RasterSvg(e.svgData, w, h);
            if (bigger) {
                if (TexturePtr t = Upload(bigger.get())) {
                    e.texture = std::move(t);
                    e.picture.texture = e.texture.get();
                    e.picture.rasterSize = {static_cast<float>(bigger->w),
                                            static_cast<float>(bigger->h)};
                    e.picture.opaque = Opaque(bigger.get());
                }
            }
        }
    }
    return e.picture;
}

TTF_Font* FontCache::Get(const std::filesystem::path& file, int size) {
    const std::string name = file.string();
    auto key = std::make_pair(name, size);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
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
    fonts_.emplace(std::move(key), std::move(font));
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

void TextCache::EndFrame() {
    ++frame_;
    // Texts unseen for a few seconds (typed-out lines, counters) are let go.
    constexpr std::uint64_t kKeep = 150;
    if (frame_ % 30 != 0) return;
    std::erase_if(entries_, [&](const auto& kv) { return frame_ - kv.second.lastUsed > kKeep; });
}

}  // namespace engine
