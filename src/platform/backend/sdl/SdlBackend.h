#pragma once

#include <memory>
#include <string>

#include "platform/engine/Backend.h"
#include "platform/engine/Math.h"

namespace engine {

class AudioSource;

// Which of SDL's renderers draws into a window.
enum class WindowRenderer {
    // The player's SDL_RENDER_DRIVER when set; otherwise the graphics card's renderer, and
    // SDL's own software renderer on a machine without a graphics device (where GL would be a
    // software rasteriser: around 100 MB more and slower than SDL's own drawing).
    Automatic,
    Graphics,
    Software,
};

struct SdlBackendOptions {
    // No window and no sound card: SDL's dummy drivers, frames drawn offscreen at the
    // reference size (so screenshots still work), and no waiting between frames.
    bool headless = false;
    int windowWidth = 1280;
    int windowHeight = 720;
    // Headless: screenshots show the frame as a screen of this size would (the canvas fitted
    // in, bars around it); 0 takes the reference size.
    int screenWidth = 0;
    int screenHeight = 0;
    std::string title = "Koocheh";
    // Wait after each frame to hold Time::targetFrameRate(); a headless run never waits.
    bool pace = true;
    // Open the sound device (SDL's dummy one when headless); off, the game plays silent.
    bool audio = true;
    // Open it as the second frame starts, not before the first: a web page's first frame
    // comes sooner (making its audio context can take a loaded machine half a second), and a
    // sound started on the first frame plays from then on.
    bool audioAfterFirstFrame = false;
    // Authoring aid: outlines of the physics boxes over the world (triggers in green).
    bool showColliders = false;
    // Headless only: draw one frame in this many. Nothing is shown, so the others would only
    // cost time; a screenshot draws its own frame when the last one was skipped.
    int headlessDrawEvery = 1;
    WindowRenderer renderer = WindowRenderer::Automatic;
};

// The game on SDL: a resizable window (F11: full screen) showing the 1920x1080 reference
// canvas fitted in with black bars and drawn at the size it has there (a small window draws
// few pixels), mouse and first-finger touch as the pointer, keys by name, sound through
// SDL_mixer, and PNG screenshots of the last frame. Vertical sync follows Time::vSyncCount().
class SdlBackend : public Backend {
public:
    ~SdlBackend() override;

    bool PollInput(World& world) override;
    void Render(World& world) override;
    // The last frame at the reference size, 1920x1080 (in a window, drawn again at that size).
    bool Screenshot(World& world, const std::string& path) override;
    // For tests and diagnostics: the window as it shows the last frame, bars included, at its
    // own size in pixels. False without a window.
    bool ScreenshotWindow(const std::string& path);

    bool headless() const;
    // Window pixels (top-left origin) to reference-canvas units, through the current letterbox.
    Vec2 WindowToCanvas(Vec2 windowPixel) const;
    // For tests and diagnostics: the mixer volume (0..128) the source's clip plays at, or -1
    // when it is not playing.
    int ClipVolume(const AudioSource& source) const;
    // True while the source's clip plays decoded as it plays rather than whole.
    bool Streams(const AudioSource& source) const;

private:
    friend std::unique_ptr<Backend> CreateSdlBackend(const SdlBackendOptions&, std::string&);
    struct State;
    explicit SdlBackend(std::unique_ptr<State> state);
    void Pace(World& world);
    std::unique_ptr<State> state_;
};

// Opens the window (or the offscreen target), fonts and audio device. On failure returns
// nullptr and says why in `error` (for a missing display it suggests --headless). No sound
// device is not a failure: the game then plays silent, with one error line.
std::unique_ptr<Backend> CreateSdlBackend(const SdlBackendOptions& options, std::string& error);

}  // namespace engine
