#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/backend/sdl/SdlAssets.h"
#include "platform/engine/Math.h"
#include "platform/render/Placement.h"

namespace engine {

class Camera;
class Scene;
class GameObject;
class Image;
class SpriteRenderer;
class Text;
class World;

// Draws one frame of the world into the renderer's current target: the main camera's view of
// sprites and world-space canvases, then the screen-space canvases over it. It only reads the
// world. The reference canvas (1920x1080 units) is drawn into `viewport` (target pixels, by
// default the whole 1920x1080 target) at that rectangle's own resolution: pictures are
// rasterised and labels rendered at the size they take there, so a small window shades and
// keeps only the pixels it shows. Nothing is drawn outside the viewport.
class SdlRenderer {
public:
    SdlRenderer(SDL_Renderer* renderer, std::filesystem::path contentRoot);
    void Draw(World& world, const Rect& viewport = {0, 0, 1920, 1080});
    bool showColliders = false;

    // The fonts labels use unless they name their own.
    static const char* DefaultFontFile();
    static const char* FallbackFontFile();

    // The size a label is drawn at in a rectangle of `size` (canvas units), and whether its
    // lines fit there at that size.
    struct LabelFit {
        int fontSize = 0;
        bool fits = false;
    };
    LabelFit FitLabel(const Text& text, Vec2 size);
    // How many pictures are read or rasterised and kept, and the bytes they hold.
    std::size_t PicturesHeld() const { return images_.Count(); }
    std::size_t PictureBytesHeld(const std::string& assetPath) const {
        return images_.HeldBytes(assetPath);
    }

private:
    struct FontChoice {
        TTF_Font* font = nullptr;
        int id = -1;
    };
    struct TextRun {
        std::string text;
        int font = 0;  // index into the label's fonts
        float width = 0;
    };
    struct TextLine {
        std::vector<TextRun> runs;
        float width = 0;
    };
    struct LaidOutText {
        std::vector<TextLine> lines;
        std::uint64_t lastUsed = 0;
    };

    // An object's rectangle and faded alpha, found once for all of its pictures and labels
    // (finding them walks its components and its parents).
    struct UiBox {
        Rect rect;
        float alpha;
    };
    // On the first frame after the loaded scenes change (behind the black page of a load):
    // rasterises their pictures, and lets go of those no loaded scene names. On the
    // renderer's first frame, only the pictures that frame shows.
    void PreparePictures(World& world);
    void DrawColliders(World& world, const Camera& camera);
    void DrawUiObject(const GameObject& object, const Placement& placement);
    // Whether the screen object `o` hides the whole canvas: an opaque picture (or colour),
    // wholly shown, upright, over all of it.
    bool HidesCanvas(const GameObject& o);
    void DrawImage(const Image& image, const Placement& placement, const UiBox& box);
    void DrawLabel(const Text& text, const Placement& placement, const UiBox& box);
    void DrawSprite(const SpriteRenderer& sprite, const Placement& camera);
    // The part `source` of a picture (in its raster's pixels; null: all of it) over `quad`:
    // only what its texture holds, where that falls inside the quad.
    void DrawPicture(const ImageCache::Picture& picture, const SDL_Rect* source, const Quad& quad,
                     Color color, bool flipX, bool flipY);
    void DrawQuad(SDL_Texture* texture, const SDL_Rect* source, const Quad& quad, Color color,
                  bool flipX = false, bool flipY = false, bool opaque = false);
    // A rectangle of canvas units (top-left origin, y down) in target pixels.
    SDL_FRect ToTarget(SDL_FRect canvas) const;

    // A label's lines at one font size, with the grid they sit on.
    struct LabelBlock {
        std::vector<FontChoice> fonts;
        const LaidOutText* laid = nullptr;
        float ascent = 0;
        float fontHeight = 0;
        float lineHeight = 0;
        int fontSize = 0;
        bool fits = false;  // in the rectangle it was laid out for
    };
    LabelBlock BlockAt(const Text& text, int fontSize, Vec2 size);
    // The block of the largest size the label allows at which it fits (the smallest when none
    // does). No fonts at all: a block without lines.
    LabelBlock FittedBlock(const Text& text, Vec2 size);

    // Up to three fonts for a label at `size`: its own, the Persian one, the Latin one
    // (missing: null).
    std::vector<FontChoice> FontsFor(const Text& text, int size);
    int FontFor(const std::vector<FontChoice>& fonts, char32_t c) const;
    const LaidOutText& Layout(const Text& text, const std::vector<FontChoice>& fonts, float width);
    std::filesystem::path FindFont(const std::string& name);

    SDL_Renderer* renderer_;
    std::filesystem::path contentRoot_;
    ImageCache images_;
    FontCache fonts_;
    TextCache texts_;
    std::map<std::pair<std::string, int>, int> fontIds_;
    std::map<std::string, std::filesystem::path> fontFiles_;
    std::map<std::string, LaidOutText> layouts_;
    std::uint64_t frame_ = 0;
    std::vector<std::pair<const Scene*, std::string>> scenes_;  // as last prepared
    float preparedScale_ = 0;                                   // and at this scale
    // This frame's viewport, and its target pixels per canvas unit.
    Rect viewport_{0, 0, 1920, 1080};
    float scale_ = 1;
};

}  // namespace engine
