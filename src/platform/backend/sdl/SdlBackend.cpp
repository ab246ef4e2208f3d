#include "platform/backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include "platform/audio/AudioSource.h"
#include "platform/backend/sdl/SdlAssets.h"
#include "platform/backend/sdl/SdlAudio.h"
#include "platform/backend/sdl/SdlRenderer.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/render/ScreenFit.h"
#include "platform/ui/Canvas.h"

namespace engine {
namespace {

// The mix's master level, of MIX_MAX_VOLUME (128): about -9 dB.
constexpr int kMasterVolume = 44;

constexpr int kCanvasWidth = static_cast<int>(Canvas::kReferenceWidth);
constexpr int kCanvasHeight = static_cast<int>(Canvas::kReferenceHeight);

// The names Input uses; other keys keep SDL's own name.
std::string KeyName(SDL_Keycode key) {
    switch (key) {
        case SDLK_SPACE:
            return "Space";
        case SDLK_ESCAPE:
            return "Escape";
        case SDLK_RETURN:
        // Both enter keys report one name, so game code asks for a single key.
        case SDLK_KP_ENTER:
            return "Return";
        case SDLK_LEFT:
            return "Left";
        case SDLK_RIGHT:
            return "Right";
        case SDLK_UP:
            return "Up";
        case SDLK_DOWN:
            return "Down";
        case SDLK_LALT:
            return "LeftAlt";
        case SDLK_RALT:
            return "RightAlt";
        case SDLK_LCTRL:
            return "LeftControl";
        case SDLK_RCTRL:
            return "RightControl";
        case SDLK_LSHIFT:
            return "LeftShift";
        case SDLK_RSHIFT:
            return "RightShift";
        default:
            break;
    }
    // Letters, digits and F1 to F12 each have consecutive key codes, so an offset is enough:
    // SDLK_q lies 16 past SDLK_a and gives "Q", SDLK_F5 lies 4 past SDLK_F1 and gives "F5".
    if (key >= SDLK_a && key <= SDLK_z)
        return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9)
        return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    if (key >= SDLK_F1 && key <= SDLK_F12) return "F" + std::to_string(1 + key - SDLK_F1);
    return SDL_GetKeyName(key);
}

// Without a display SDL falls back to drivers that draw nowhere; a window there is only
// wanted when asked for by name (tests ask for "dummy").
bool ShowsWindows() {
    // The driver name is null while no video driver runs; a std::string must not be built from
    // null, so it becomes empty.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver != "offscreen" && driver != "dummy") return true;
    // The hint also reflects the SDL_VIDEODRIVER environment variable, so a driver chosen there
    // counts as asked for.
    const char* wanted = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return wanted && driver == wanted;
}

// Whether this machine has a graphics device for GL to draw on. Without one (a server, a
// virtual display) Mesa's GL is a software rasteriser.
bool HasGraphicsDevice() {
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    std::error_code ec;
    return std::filesystem::exists("/dev/dri", ec) || std::filesystem::exists("/dev/nvidia0", ec);
#else
    return true;
#endif
}

bool UseSoftwareRenderer(WindowRenderer choice) {
    switch (choice) {
        case WindowRenderer::Software:
            return true;
        case WindowRenderer::Graphics:
            return false;
        case WindowRenderer::Automatic:
            break;
    }
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (asked && *asked) return std::string(asked) == "software";
    return !HasGraphicsDevice();
}

// Paints what lies around `viewport` in a target of `width` x `height` pixels black.
void FillBars(SDL_Renderer* renderer, int width, int height, const Rect& viewport) {
    const int x = static_cast<int>(viewport.x), y = static_cast<int>(viewport.y);
    const int w = static_cast<int>(viewport.width), h = static_cast<int>(viewport.height);
    const SDL_Rect bars[4] = {{0, 0, width, y},
                              {0, y + h, width, height - y - h},
                              {0, y, x, h},
                              {x + w, y, width - x - w, h}};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    for (const SDL_Rect& bar : bars) {
        if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer, &bar);
    }
}

bool SavePng(SDL_Surface* shot, const std::string& path) {
    // The frame is opaque; keep the file so.
    SDL_SetSurfaceBlendMode(shot, SDL_BLENDMODE_NONE);
    if (IMG_SavePNG(shot, path.c_str()) == 0) return true;
    Log::Error("Screenshot: cannot write " + path + ": " + IMG_GetError());
    return false;
}

}  // namespace

struct SdlBackend::State {
    SdlBackendOptions options;
    Uint32 subsystems = 0;
    bool ttf = false;
    bool image = false;
    bool mixer = false;
    SDL_Window* window = nullptr;
    SurfacePtr offscreen;  // headless: the frame is drawn here
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlRenderer> drawer;
    std::unique_ptr<SdlAudio> audio;
    std::filesystem::path contentRoot;
    bool frameDrawn = false;
    bool audioLater = false;  // the sound device opens on the second frame
    bool rendered = false;    // a frame has been rendered
    bool quit = false;
    bool fingerDown = false;
    // Meaningful only while fingerDown is true.
    SDL_FingerID finger = 0;
    // The setting last given to the renderer, 0 or 1; -1 matches neither, so the first frame
    // applies it.
    int vsync = -1;
    // When the next frame is due, in performance-counter ticks; 0 until pacing has begun.
    Uint64 nextFrame = 0;

    ~State() {
        if (World* w = World::TryCurrent()) {
            AudioSystem& sounds = w->GetSystem<AudioSystem>();
            if (audio && sounds.output() == audio.get()) sounds.SetOutput(nullptr);
        }
        drawer.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        offscreen.reset();
        if (window) SDL_DestroyWindow(window);
        audio.reset();
        if (mixer) {
            Mix_CloseAudio();
            Mix_Quit();
        }
        if (image) IMG_Quit();
        if (ttf) TTF_Quit();
        if (subsystems) SDL_QuitSubSystem(subsystems);
    }

    // Parts that need the world's content folder are made when the world is first seen.
    void Meet(World& world) {
        AudioSystem& sounds = world.GetSystem<AudioSystem>();
        if (!drawer || contentRoot != world.contentRoot()) {
            contentRoot = world.contentRoot();
            drawer = std::make_unique<SdlRenderer>(renderer, contentRoot);
            drawer->showColliders = options.showColliders;
            if (audio && sounds.output() == audio.get()) sounds.SetOutput(nullptr);
            audio.reset();
        }
        if (mixer && !audio) audio = std::make_unique<SdlAudio>(contentRoot);
        if (audio) sounds.SetOutput(audio.get());
    }

    // No sound device is no reason to stop: sources keep time and the game plays silent.
    void OpenAudio() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Error(std::string("Audio: no sound device: ") + SDL_GetError() +
                       "; playing without sound");
            return;
        }
        subsystems |= SDL_INIT_AUDIO;
        Mix_Init(MIX_INIT_OGG);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            Log::Error(std::string("Audio: cannot open the sound device: ") + Mix_GetError() +
                       "; playing without sound");
            Mix_Quit();
            return;
        }
        mixer = true;
        // Headroom: a scene starts music, ambience and effects together, each mastered near
        // full scale, and their sum must not clip. Every level below stays relative.
        Mix_MasterVolume(kMasterVolume);
    }

    ScreenFit Fit() const {
        int w = kCanvasWidth, h = kCanvasHeight;
        // Window units, as mouse events use them. On a high-DPI display these can be fewer than
        // the renderer's output pixels, which Render asks for separately. Without a window the
        // canvas size stands in.
        if (window) SDL_GetWindowSize(window, &w, &h);
        return ScreenFit::Of(w, h);
    }

    Vec2 Pixel(float x, float y) const { return Fit().WindowToCanvas({x, y}); }
};

std::unique_ptr<Backend> CreateSdlBackend(const SdlBackendOptions& options, std::string& error) {
    auto s = std::make_unique<SdlBackend::State>();
    s->options = options;
    if (options.headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display to open a window on (") + SDL_GetError() +
                "); run with --headless to play without one";
        return nullptr;
    }
    s->subsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    if (!options.headless && !ShowsWindows()) {
        error = std::string("no display to open a window on (only SDL's \"") +
                SDL_GetCurrentVideoDriver() +
                "\" driver runs); run with --headless to play without one";
        return nullptr;
    }

    if (options.headless) {
        s->offscreen.reset(SDL_CreateRGBSurfaceWithFormat(0, kCanvasWidth, kCanvasHeight, 32,
                                                          SDL_PIXELFORMAT_ARGB8888));
        if (s->offscreen) s->renderer = SDL_CreateSoftwareRenderer(s->offscreen.get());
        if (!s->renderer) {
            error = std::string("cannot draw offscreen: ") + SDL_GetError();
            return nullptr;
        }
    } else {
        s->window =
            SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(1, options.windowWidth), std::max(1, options.windowHeight),
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!s->window) {
            error = std::string("cannot open a window (") + SDL_GetError() +
                    "); run with --headless to play without one";
            return nullptr;
        }
        // The frame is drawn straight into the window (at the window's size); screenshots
        // draw theirs into a target texture.
        if (!UseSoftwareRenderer(options.renderer)) {
            s->renderer = SDL_CreateRenderer(s->window, -1,
                                             SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        }
        if (!s->renderer) {
            // SDL would show the window's pixels through a GL texture of their own, which
            // loads the GL driver this renderer is there to avoid. (A player's own setting of
            // the hint wins.)
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            s->renderer = SDL_CreateRenderer(s->window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!s->renderer) {
            error = std::string("cannot create a renderer: ") + SDL_GetError();
            return nullptr;
        }
    }

    if (TTF_Init() != 0) {
        error = std::string("cannot start the font library: ") + TTF_GetError();
        return nullptr;
    }
    s->ttf = true;
    IMG_Init(IMG_INIT_PNG);
    s->image = true;

    // Without audio nothing is opened, so nothing is waited for at exit either.
    if (options.audio && options.audioAfterFirstFrame)
        s->audioLater = true;
    else if (options.audio)
        s->OpenAudio();
    return std::unique_ptr<Backend>(new SdlBackend(std::move(s)));
}

SdlBackend::SdlBackend(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Defaulted here, where State is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
SdlBackend::~SdlBackend() = default;

bool SdlBackend::headless() const {
    return state_->options.headless;
}

Vec2 SdlBackend::WindowToCanvas(Vec2 windowPixel) const {
    return state_->Fit().WindowToCanvas(windowPixel);
}

int SdlBackend::ClipVolume(const AudioSource& source) const {
    // There is no audio object before the first Meet or when no sound device was opened; both read
    // as not playing.
    return state_->audio ? state_->audio->ClipVolume(source) : -1;
}

bool SdlBackend::Streams(const AudioSource& source) const {
    return state_->audio && state_->audio->Streams(source);
}

bool SdlBackend::PollInput(World& world) {
    State& s = *state_;
    if (s.audioLater && s.rendered) {
        s.audioLater = false;
        s.OpenAudio();
    }
    s.Meet(world);
    Input::BeginFrame();
    if (s.window) {
        int w = 0, h = 0;
        SDL_GetWindowSize(s.window, &w, &h);
        Screen::SetSize(w, h);
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                s.quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                    e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    world.SendApplicationFocus(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (e.key.repeat) break;
                const bool down = e.type == SDL_KEYDOWN;
                if (down && e.key.keysym.sym == SDLK_F11 && s.window) {
                    const bool full = SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                    SDL_SetWindowFullscreen(s.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                }
                Input::SetKey(KeyName(e.key.keysym.sym), down);
                break;
            }
            // Touch also arrives as mouse events; the finger events below speak for it.
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                Input::SetPointer(
                    s.Pixel(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                Input::SetPointer(
                    s.Pixel(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                Input::SetPointerHeld(e.type == SDL_MOUSEBUTTONDOWN);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions are fractions of the window.
                int w = kCanvasWidth, h = kCanvasHeight;
                if (s.window) SDL_GetWindowSize(s.window, &w, &h);
                const Vec2 at = s.Pixel(e.tfinger.x * static_cast<float>(w),
                                        e.tfinger.y * static_cast<float>(h));
                // The first finger down is the pointer, until it lifts; the others are
                // further touches.
                if (e.type == SDL_FINGERDOWN && !s.fingerDown) {
                    s.fingerDown = true;
                    s.finger = e.tfinger.fingerId;
                } else if (!s.fingerDown || e.tfinger.fingerId != s.finger) {
                    Input::SetTouch(static_cast<std::int64_t>(e.tfinger.fingerId), at,
                                    e.type != SDL_FINGERUP);
                    break;
                }
                Input::SetPointer(at);
                if (e.type == SDL_FINGERDOWN) Input::SetPointerHeld(true);
                if (e.type == SDL_FINGERUP) {
                    Input::SetPointerHeld(false);
                    s.fingerDown = false;
                }
                break;
            }
            default:
                break;
        }
    }
    return !s.quit;
}

void SdlBackend::Render(World& world) {
    State& s = *state_;
    s.rendered = true;
    const int every = std::max(s.options.headlessDrawEvery, 1);
    if (!s.window && world.clock().frameCount % every != 0) {
        s.frameDrawn = false;
        return;
    }
    s.Meet(world);
    s.frameDrawn = true;
    if (!s.window) {
        s.drawer->Draw(world);
        SDL_RenderFlush(s.renderer);
        return;
    }
    // In output pixels, which a high-density display has more of than window pixels.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(s.renderer, &w, &h);
    const Rect v = ScreenFit::Of(w, h).viewport;
    FillBars(s.renderer, w, h, v);
    if (v.width >= 1 && v.height >= 1) s.drawer->Draw(world, v);
    if (const int vsync = world.clock().vSyncCount > 0 ? 1 : 0; vsync != s.vsync) {
        SDL_RenderSetVSync(s.renderer, vsync);
        s.vsync = vsync;
    }
    SDL_RenderPresent(s.renderer);
    if (s.options.pace) Pace(world);
}

// Holds the frame rate against a running due time instead of sleeping a fixed amount, so the time
// spent on drawing is absorbed. A target of 0 or less means no limit.
void SdlBackend::Pace(World& world) {
    State& s = *state_;
    const Clock& clock = world.clock();
    if (clock.targetFrameRate <= 0) return;
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    // At 60 frames a second and a counter of 1,000,000,000 ticks a second this is 16,666,666
    // ticks.
    const Uint64 period = frequency / static_cast<Uint64>(clock.targetFrameRate);
    Uint64 now = SDL_GetPerformanceCounter();
    // After a long stall, start counting again rather than rushing to catch up.
    if (s.nextFrame == 0 || now > s.nextFrame + period) s.nextFrame = now;
    while (now < s.nextFrame) {
        const Uint64 left = s.nextFrame - now;
        // With more than 2 ms left it sleeps until about 1 ms before the due time, since a sleep
        // may overrun; the remainder is spent polling the counter. With 10 ms left it asks for 9.
        if (left * 1000 > frequency * 2)
            SDL_Delay(static_cast<Uint32>(left * 1000 / frequency - 1));
        now = SDL_GetPerformanceCounter();
    }
    // Counted from the due time, not from now, so a slightly late frame is followed by a shorter
    // wait and the average rate holds.
    s.nextFrame += period;
}

bool SdlBackend::Screenshot(World& world, const std::string& path) {
    State& s = *state_;
    s.Meet(world);
    if (!s.window && !s.frameDrawn) {
        s.drawer->Draw(world);
        s.frameDrawn = true;
    }
    SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, kCanvasWidth, kCanvasHeight, 32,
                                                   SDL_PIXELFORMAT_ARGB8888));
    bool ok = shot != nullptr;
    if (ok && s.window) {
        // The window shows the frame at its own size: the same frame is drawn again at the
        // reference size into a target made for it (its pictures grown to that size; they stay
        // so, within the picture cache's bounds, until the scenes change).
        TexturePtr frame(SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_TARGET, kCanvasWidth, kCanvasHeight));
        ok = frame && SDL_SetRenderTarget(s.renderer, frame.get()) == 0;
        if (ok) {
            s.drawer->Draw(world);
            ok = SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                      shot->pitch) == 0;
            SDL_SetRenderTarget(s.renderer, nullptr);
        }
    } else if (ok) {
        ok = SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                  shot->pitch) == 0;
    }
    std::string why = ok ? "" : SDL_GetError();
    if (ok && !s.window && s.options.screenWidth > 0 && s.options.screenHeight > 0) {
        // As a screen of that shape shows it: the canvas fitted in, black around it.
        SurfacePtr screen(SDL_CreateRGBSurfaceWithFormat(
            0, s.options.screenWidth, s.options.screenHeight, 32, SDL_PIXELFORMAT_ARGB8888));
        ok = screen != nullptr;
        if (ok) {
            SDL_FillRect(screen.get(), nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
            const Rect v = ScreenFit::Of(s.options.screenWidth, s.options.screenHeight).viewport;
            SDL_Rect dst{static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(v.width),
                         static_cast<int>(v.height)};
            SDL_SetSurfaceBlendMode(shot.get(), SDL_BLENDMODE_NONE);
            ok = SDL_BlitScaled(shot.get(), nullptr, screen.get(), &dst) == 0;
            shot = std::move(screen);
        }
        if (!ok) why = SDL_GetError();
    }
    if (!ok) {
        Log::Error("Screenshot: cannot write " + path + ": " + why);
        return false;
    }
    return SavePng(shot.get(), path);
}

bool SdlBackend::ScreenshotWindow(const std::string& path) {
    State& s = *state_;
    if (!s.window) return false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(s.renderer, &w, &h);
    SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!shot || SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                      shot->pitch) != 0) {
        Log::Error("Screenshot: cannot read the window: " + std::string(SDL_GetError()));
        return false;
    }
    return SavePng(shot.get(), path);
}

}  // namespace engine
