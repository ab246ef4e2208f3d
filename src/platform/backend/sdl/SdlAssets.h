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

// Pictures by asset path. A file is read and checked once: a raster picture's header must
// name a format the game reads and a size within the limit before it is decoded; an SVG must
// stay within a size and a number of path segments. An SVG is rasterised at the size it is
// drawn at (the smaller of its two scale ratios when it is stretched, within a pixel budget),
// and again when it is drawn much larger or much smaller, so the copy to the screen is mostly
// pixel for pixel and a picture costs the memory of what it shows.
class ImageCache {
public:
    struct Picture {
        SDL_Texture* texture = nullptr;  // nullptr: missing (drawn as a placeholder)
        Vec2 naturalSize{};              // the file's own size in pixels
        Vec2 rasterSize{};               // the size it was rasterised at
        // The part of the raster the texture holds: all of it but the fully transparent
        // margins (a portrait's eyes on a canvas the size of the whole face).
        SDL_Rect trim{0, 0, 0, 0};
        // The texture's size: the kept part's, or one column (one row) of it when every row
        // (every column) is of one colour; then it stands for the whole part, stretched.
        SDL_Point texels{0, 0};
        bool opaque = false;  // no pixel lets what is below show through
    };

    // Limits on what a picture may cost. Sides in pixels.
    static constexpr float kMaxSide = 4096;
    static constexpr float kMaxPixels = 4096.0f * 2048.0f;
    static constexpr std::size_t kMaxFileBytes = 16 << 20;
    static constexpr std::size_t kMaxSvgBytes = 1 << 20;
    static constexpr std::size_t kMaxSvgSegments = 10000;

    ImageCache(SDL_Renderer* renderer, std::filesystem::path contentRoot);
    // `drawnSize`: how large it is about to be drawn, in target pixels (zero: its own size).
    // While drawing, a raster only grows: a picture drawn at two sizes in one frame is not
    // rasterised again and again.
    Picture Get(const std::string& assetPath, Vec2 drawnSize = {});
    // The picture's own size in pixels, without rasterising it; zero when it cannot be read.
    Vec2 NaturalSize(const std::string& assetPath);
    // The pictures of the scenes just loaded, each at the largest size it is drawn at there:
    // rasterised now (larger or smaller than before), and every other picture let go. Packed
    // pictures give their textures back: what the new scenes show is made ready as it is
    // drawn, so the textures of what they hide are never held beside it.
    void Prepare(const std::map<std::string, Vec2, std::less<>>& wanted);
    std::size_t Count() const { return entries_.size(); }
    // Whether the picture hides all that is under it, as far as it is known: false until it
    // has been read or rasterised.
    bool Opaque(const std::string& assetPath) const;
    // Bytes held by the pictures' textures and packed forms; by one picture's when named.
    std::size_t HeldBytes() const;
    std::size_t HeldBytes(const std::string& assetPath) const;
    // Called once a drawn frame, after drawing, with the world's real seconds: a packed
    // picture not drawn for a few seconds gives its texture back.
    void EndFrame(double now);
    // A 1x1 white texture for filled rectangles.
    SDL_Texture* White();

private:
    // A picture kept compressed, a band of rows at a time: its texture is made from it when it
    // is drawn and let go when it has not been drawn for a while, so a picture out of view (a
    // house the camera left behind, a closed panel, the portraits of the next conversation)
    // costs a fraction of its pixels.
    struct Packed {
        std::vector<char> bytes;
        std::vector<std::size_t> bandEnds;  // where each band of rows ends in `bytes`
    };
    struct Entry {
        TexturePtr texture;
        std::unique_ptr<Packed> packed;
        double lastDrawn = 0;  // the world's real seconds when it was last drawn
        Picture picture;
        bool svg = false;
        bool failed = false;
        bool capped = false;        // the drawn-size cap has been reported
        std::vector<char> data;     // the SVG's text, kept to rasterise it again
        std::uint64_t version = 0;  // of a picture made at run time
    };
    Entry& Load(const std::string& assetPath);
    // A picture made at run time (a video's frame), uploaded again whenever it changed.
    Picture GetMemory(const std::string& name);
    void Raster(Entry& e, const std::string& assetPath, Vec2 drawnSize, bool mayShrink);
    // Pixels ready for a texture: rows of ARGB8888 (the canvas's format), whatever format
    // `owner`, which holds them, names.
    struct Ready {
        SurfacePtr owner;
        const void* pixels = nullptr;  // nullptr: nothing could be made
        int pitch = 0;                 // bytes from one row to the next
        SDL_Rect part{0, 0, 0, 0};     // the part kept: all but the fully transparent margins
        SDL_Point texels{0, 0};        // the texture's size: the part's, or one row or column
        bool opaque = false;           // no pixel lets what is below show through
    };
    // A texture of the kept part.
    TexturePtr Upload(const Ready& ready);
    // `surface` made ready, in place where it can be: cut to `width` x `height`, then to the
    // part inside its fully transparent margins.
    static Ready Prepared(SurfacePtr surface, int width, int height);
    // `ready`'s kept part, compressed; null when it is small enough to keep as a texture.
    std::unique_ptr<Packed> Pack(const Ready& ready);
    static std::size_t BytesOf(const Entry& e);
    TexturePtr Unpack(const Packed& packed, int width, int height);
    // The picture `ready` holds, kept packed or as a texture: false when neither could be made.
    bool Keep(Entry& e, const Ready& ready);

    SDL_Renderer* renderer_;
    std::filesystem::path contentRoot_;
    std::map<std::string, Entry, std::less<>> entries_;
    TexturePtr white_;
    std::vector<char> band_;  // one band of rows, packed or unpacked
    double now_ = 0;          // the world's real seconds at the end of the last drawn frame
    double swept_ = 0;        // when the textures of undrawn pictures were last let go
};

// Opened fonts by file and size, closed when unused for a while (a window being resized
// passes through many sizes).
class FontCache {
public:
    // nullptr when the file cannot be opened; the first failure of each file is logged. Valid
    // until the next EndFrame.
    TTF_Font* Get(const std::filesystem::path& file, int size);
    // Called once a frame.
    void EndFrame();

private:
    struct Entry {
        FontPtr font;
        std::uint64_t lastUsed = 0;
    };
    std::map<std::pair<std::string, int>, Entry> fonts_;
    std::set<std::string> failed_;
    std::uint64_t frame_ = 0;
};

// Rendered runs of text (white, so one texture serves every colour), dropped when unused for a
// while, and sooner when they hold more than a budget (a line typed out letter by letter leaves
// one run behind for every letter).
class TextCache {
public:
    struct Run {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };
    // Bytes of runs not drawn in the last frame that may stay until they are a few seconds old.
    static constexpr std::size_t kBudget = 1 << 20;
    explicit TextCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    Run Get(TTF_Font* font, int fontId, std::string_view text);
    // Bytes held by every run's texture.
    std::size_t HeldBytes() const { return bytes_; }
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
    static std::size_t Bytes(const Entry& e) {
        return e.texture
                   ? static_cast<std::size_t>(e.width) * static_cast<std::size_t>(e.height) * 4
                   : 0;
    }
    SDL_Renderer* renderer_;
    std::map<std::pair<int, std::string>, Entry> entries_;
    std::size_t bytes_ = 0;  // of every entry's texture
    std::uint64_t frame_ = 0;
};

}  // namespace engine
