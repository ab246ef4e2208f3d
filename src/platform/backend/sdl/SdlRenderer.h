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

// Draws one frame of the world into the renderer's current target, which spans the reference
// canvas (1920x1080): the main camera's view of sprites and world-space canvases, then the
// screen-space canvases over it. It only reads the world.
class SdlRenderer {
public:
    SdlRenderer(SDL_Renderer* renderer, std::filesystem::path contentRoot);
    void Draw(World& world);
    bool showColliders = false;

    // The fonts labels use unless they name their own.
    static const char* DefaultFontFile();
    static const char* FallbackFontFile();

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
    // rasterises their pictures, and lets go of those no loaded scene names.
    void PreparePictures(World& world);
    void DrawColliders(World& world, const Camera& camera);
    void DrawUiObject(const GameObject& object, const Placement& placement);
    void DrawImage(const Image& image, const Placement& placement, const UiBox& box);
    void DrawLabel(const Text& text, const Placement& placement, const UiBox& box);
    void DrawSprite(const SpriteRenderer& sprite, const Placement& camera);
    // The part `source` of a picture (in its raster's pixels; null: all of it) over `quad`:
    // only what its texture holds, where that falls inside the quad.
    void DrawPicture(const ImageCache::Picture& picture, const SDL_Rect* source, const Quad& quad,
                     Color color, bool flipX, bool flipY);
    void DrawQuad(SDL_Texture* texture, const SDL_Rect* source, const Quad& quad, Color color,
                  bool flipX = false, bool flipY = false, bool opaque = false);

    // Up to three fonts for a label: its own, the Persian one, the Latin one (missing: null).
    std::vector<FontChoice> FontsFor(const Text& text);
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
};

}  // namespace engine
