#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct FontDeleter {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;

// Pictures by asset path, loaded once. An SVG is rasterised again, larger, when it is drawn
// much larger than its last raster, so scaled-up vector art stays sharp.
class ImageCache {
public:
    struct Picture {
        SDL_Texture* texture = nullptr;  // nullptr: missing (drawn as a placeholder)
        Vec2 naturalSize{};              // the file's own size in pixels
        Vec2 rasterSize{};               // the texture's size
        bool opaque = false;             // no pixel lets what is below show through
    };

    ImageCache(SDL_Renderer* renderer, std::filesystem::path contentRoot);
    // `drawnSize`: how large it is about to be drawn, in target pixels.
    Picture Get(const std::string& assetPath, Vec2 drawnSize = {});
    // A 1x1 white texture for filled rectangles.
    SDL_Texture* White();

private:
    struct Entry {
        TexturePtr texture;
        Picture picture;
        bool svg = false;
        std::vector<char> svgData;
        std::uint64_t version = 0;  // of a picture made at run time
    };
    // A picture made at run time (a video's frame), uploaded again whenever it changed.
    Picture GetMemory(const std::string& name);
    TexturePtr Upload(SDL_Surface* surface);
    static bool Opaque(SDL_Surface* surface);

    SDL_Renderer* renderer_;
    std::filesystem::path contentRoot_;
    std::map<std::string, Entry, std::less<>> entries_;
    TexturePtr white_;
};

// Opened fonts by file and size.
class FontCache {
public:
    // nullptr when the file cannot be opened; the first failure of each file is logged.
    TTF_Font* Get(const std::filesystem::path& file, int size);

private:
    std::map<std::pair<std::string, int>, FontPtr> fonts_;
    std::set<std::string> failed_;
};

// Rendered runs of text (white, so one texture serves every colour), dropped when unused for a
// while.
class TextCache {
public:
    struct Run {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };
    explicit TextCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    Run Get(TTF_Font* font, int fontId, std::string_view text);
    // Width of `text` in `font`, in pixels.
    static int Width(TTF_Font* font, std::string_view text);
    // Called once a frame.
    void EndFrame();

private:
    struct Entry {
        TexturePtr texture;
        int width = 0;
        int height = 0;
        std::uint64_t lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    std::map<std::pair<int, std::string>, Entry> entries_;
    std::uint64_t frame_ = 0;
};

}  // namespace engine
