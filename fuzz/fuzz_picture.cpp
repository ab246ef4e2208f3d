// Picture files of every form the game opens, read the way the game reads them: the bytes
// under a PNG name and under an SVG name, through the image cache's checks (header size, SVG
// length and path segments, drawing cut short) and, when they pass, the decoder or the SVG
// rasteriser at its own size and at a drawn size.
#include <SDL.h>

#include <cstdint>
#include <memory>

#include "FuzzContent.h"
#include "platform/backend/sdl/SdlAssets.h"

namespace {

// A software renderer on a small surface: no window, no video driver beyond the dummy one.
SDL_Renderer* Renderer() {
    static SDL_Renderer* renderer = [] {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_Init(SDL_INIT_VIDEO);
        SDL_Surface* target =
            SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        return SDL_CreateSoftwareRenderer(target);
    }();
    return renderer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    for (const char* asset : {"art/Fuzz.png", "art/Fuzz.svg"}) {
        fuzz::ScratchContent::Put(asset, data, size);
        // A cache of its own: the cache keeps what it read by name.
        engine::ImageCache images(Renderer(), fuzz::ScratchContent::Root());
        (void)images.NaturalSize(asset);
        (void)images.Get(asset);
        (void)images.Get(asset, {300, 200});
    }
    return 0;
}
