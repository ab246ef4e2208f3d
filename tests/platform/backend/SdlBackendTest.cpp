#include "platform/backend/sdl/SdlAssets.h"
#include "platform/backend/sdl/SdlAudio.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "TestWorld.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLength.h"
#include "platform/input/Input.h"
#include "platform/render/ScreenFit.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/video/MemoryMedia.h"
#include "platform/video/TheoraClip.h"
#include "text/PersianLang.h"

namespace {

using engine::Vec2;
using nlohmann::json;

struct Rgb {
    int r, g, b;
};

// A PNG read back, its pixels in ARGB.
class Png {
public:
    // Whatever format the file has, it is converted to 32-bit ARGB so that At can read a pixel as
    // one Uint32. If loading or converting fails, surface_ stays null.
    explicit Png(const std::filesystem::path& file) {
        if (SDL_Surface* loaded = IMG_Load(file.string().c_str())) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    // SDL_FreeSurface accepts null, so a picture that failed to load needs no special case.
    ~Png() { SDL_FreeSurface(surface_); }
    // The destructor frees the surface, so a copy would free it twice.
    Png(const Png&) = delete;
    Png& operator=(const Png&) = delete;

    // The size getters and At dereference surface_ without a check, so ask this first.
    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    // (x, y) from the top-left corner.
    Rgb At(int x, int y) const {
        // The pitch is the row length in bytes and may include padding, so the row is found with
        // byte arithmetic before the cast to 32-bit pixels.
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch);
        // The value is laid out as 0xAARRGGBB: 0xFFE04030 gives r 224, g 64, b 48, and alpha is
        // dropped.
        const Uint32 p = row[x];
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                static_cast<int>(p & 0xFF)};
    }

private:
    SDL_Surface* surface_ = nullptr;
};

// Each channel may differ by 3 out of 255, which leaves room for rounding in blending and scaling.
// The trace puts the name of the sampled spot into a failure message. Sample away from edges,
// where antialiasing mixes colours.
void ExpectColour(const Png& png, int x, int y, Rgb want, const char* what) {
    SCOPED_TRACE(what);
    const Rgb got = png.At(x, y);
    EXPECT_NEAR(got.r, want.r, 3);
    EXPECT_NEAR(got.g, want.g, 3);
    EXPECT_NEAR(got.b, want.b, 3);
}

class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Never a real window or sound card, however the tests are started.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // One folder per test and process: several checkouts may run these tests at once.
        dir_ = std::filesystem::temp_directory_path() /
               ("koocheh_sdl_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        if (world_) world_->world().SetBackend(nullptr);
        backend_.reset();
        world_.reset();
        // KOOCHEH_KEEP=1 leaves the written frames behind for a look.
        if (!std::getenv("KOOCHEH_KEEP")) std::filesystem::remove_all(dir_);
    }

    // Created on first use and then shared, so repeated calls within a test reach the same world.
    TestWorld& World() {
        if (!world_) world_ = std::make_unique<TestWorld>();
        return *world_;
    }

    // The world's backend, made with `options`; null (and a failure) when it cannot be made.
    engine::SdlBackend* Backend(const engine::SdlBackendOptions& options) {
        std::string error;
        backend_ = engine::CreateSdlBackend(options, error);
        EXPECT_TRUE(backend_) << error;
        World().world().SetBackend(backend_.get());
        return static_cast<engine::SdlBackend*>(backend_.get());
    }
    engine::SdlBackend& Backend(bool headless = true, int width = 1280, int height = 720) {
        engine::SdlBackendOptions options;
        options.headless = headless;
        options.windowWidth = width;
        options.windowHeight = height;
        return *Backend(options);
    }

    // A scene of the black-backed camera and one object: what the picture tests draw.
    static json CameraAnd(json object) {
        return json{
            {"objects",
             {{{"name", "Camera"},
               {"tag", "MainCamera"},
               {"components",
                {{{"type", "Camera"}, {"orthographicSize", 5.4}, {"backgroundColor", "#000000"}}}}},
              std::move(object)}}};
    }

    // The picture as the system's SVG rasteriser makes it at width x height, in the canvas's
    // pixel format: what a frame showing it whole is compared with. Null when it cannot be read.
    engine::SurfacePtr ReferenceRaster(const char* file, int width, int height) {
        const auto path = World().world().contentRoot() / file;
        SDL_RWops* rw = SDL_RWFromFile(path.string().c_str(), "rb");
        if (!rw) return nullptr;
        engine::SurfacePtr raster(IMG_LoadSizedSVG_RW(rw, width, height));
        SDL_RWclose(rw);
        if (!raster) return nullptr;
        return engine::SurfacePtr(
            SDL_ConvertSurfaceFormat(raster.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    }

    static Uint32 PixelAt(const SDL_Surface& s, int x, int y) {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) +
                                               y * s.pitch)[x];
    }

    std::filesystem::path dir_;
    std::unique_ptr<TestWorld> world_;
    std::unique_ptr<engine::Backend> backend_;
};

TEST_F(SdlBackendTest, HeadlessFrameIsDrawnAndWrittenAtTheReferenceSize) {
    TestWorld& w = World();
    Backend();
    ASSERT_TRUE(w.LoadFixture("render/SdlFrame"));
    w.Get<engine::Text>("Ui/Label")->text = PersianLang::GetText("سلام کوچه");
    w.Frames(3);
    // Screenshots go into folders that exist; none is made for them.
    EXPECT_FALSE(w.world().backend()->Screenshot(w.world(), (dir_ / "shots/frame.png").string()));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "shots"));
    const auto file = dir_ / "frame.png";
    ASSERT_TRUE(w.world().backend()->Screenshot(w.world(), file.string()));

    Png png(file);
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png.width(), 1920);
    EXPECT_EQ(png.height(), 1080);
    ExpectColour(png, 100, 100, {0x20, 0x40, 0x60}, "screen-space backdrop");
    ExpectColour(png, 360, 240, {0xe0, 0x40, 0x30}, "filled rectangle");
    ExpectColour(png, 960, 240, {0x3f, 0x8f, 0x5a}, "SVG picture");
    ExpectColour(png, 1560, 240, {255, 0, 255}, "missing picture placeholder");
    ExpectColour(png, 1800, 1000, {0x10, 0x20, 0x30}, "camera background below the UI");
    ExpectColour(png, 210, 940, {0x30, 0xc0, 0x60}, "world sprite through the camera");
    // A 2x0.5 sprite turned a quarter: tall and thin.
    ExpectColour(png, 960, 940 - 80, {0xc0, 0x50, 0xe0}, "turned sprite, along its length");
    // Unturned, the sprite would cover this point 60 pixels to the side and miss the one 80 pixels
    // above its centre, so the pair of samples proves the rotation.
    ExpectColour(png, 960 + 60, 940, {0x10, 0x20, 0x30}, "turned sprite, beside it");
    ExpectColour(png, 1660 - 90, 940 + 40, {0xd0, 0xd0, 0x20}, "world-space canvas");
    ExpectColour(png, 1660 + 110, 940, {0x10, 0x20, 0x30}, "beside the world-space canvas");
    ExpectColour(png, 810, 960, {0x80, 0x40, 0x00}, "filled from the right: right half");
    ExpectColour(png, 710, 960, {0x10, 0x20, 0x30}, "filled from the right: left half empty");
    // The lower half of the button shows the picture's lower half, below its highlight.
    ExpectColour(png, 1360, 990, {0x3f, 0x8f, 0x5a},
                 "filled from the bottom: picture's lower half");
    ExpectColour(png, 1360, 930, {0x10, 0x20, 0x30}, "filled from the bottom: upper half empty");

    // The label (x 360..1560, rows 640..840) has white ink, centred, and none outside it.
    int inked = 0, left = 1920, right = 0;
    // The scan covers the full width and 40 rows above and below the label, so ink that spills out
    // of its box is seen too.
    for (int y = 600; y < 880; ++y) {
        for (int x = 0; x < 1920; ++x) {
            const Rgb p = png.At(x, y);
            // All three channels must exceed 200, which picks out white ink and skips coloured
            // areas such as the magenta placeholder with its zero green.
            if (p.r > 200 && p.g > 200 && p.b > 200) {
                ++inked;
                left = std::min(left, x);
                right = std::max(right, x);
                EXPECT_TRUE(x >= 360 && x < 1560 && y >= 640 && y < 840) << x << "," << y;
                // Stops at the first stray pixel; otherwise a misplaced label would report
                // thousands of failures.
                if (HasFailure()) return;
            }
        }
    }
    EXPECT_GT(inked, 2000);
    // The label spans 360 to 1560, so its middle is 960; 30 pixels of slack allow for uneven glyph
    // edges.
    EXPECT_NEAR((left + right) / 2.0, 960, 30);
    EXPECT_GT(right - left, 300);

    // The missing picture was reported once, for all the frames that drew it.
    EXPECT_EQ(w.Count("art/no_such_picture.png"), 1);
}

TEST_F(SdlBackendTest, LabelsDrawTheirCharactersLeftToRightAsGiven) {
    TestWorld& w = World();
    Backend();
    ASSERT_TRUE(w.LoadFixture("render/SdlFrame"));
    // Isolated alefs stand on the baseline; isolated meems hang below it. Drawn as given the
    // alefs come first; any reordering (a right-to-left run, a shaper's guess) swaps them.
    std::string text;
    // These are presentation-form code points, each already fixed to its isolated shape, so no
    // joining is needed to draw them.
    for (int i = 0; i < 6; ++i) text += "\uFE8D";
    for (int i = 0; i < 6; ++i) text += "\uFEE1";
    w.Get<engine::Text>("Ui/Label")->text = text;
    w.Frames(1);
    const auto file = dir_ / "order.png";
    ASSERT_TRUE(w.world().backend()->Screenshot(w.world(), file.string()));
    Png png(file);
    // Columns without ink keep -1. Rows are scanned downwards, so the last write to a column is
    // its lowest inked row.
    std::vector<int> lowest(1920, -1);  // the lowest inked row of each column
    for (int y = 640; y < 840; ++y) {
        for (int x = 360; x < 1560; ++x) {
            const Rgb p = png.At(x, y);
            if (p.r > 200 && p.g > 200 && p.b > 200) lowest[static_cast<std::size_t>(x)] = y;
        }
    }
    // Both ends move inwards to the first column with ink, which makes the comparison independent
    // of where the label is centred.
    int left = 0, right = 1919;
    while (left < 1919 && lowest[static_cast<std::size_t>(left)] < 0) ++left;
    while (right > 0 && lowest[static_cast<std::size_t>(right)] < 0) --right;
    ASSERT_LT(left, right);
    // Lowest inked row over the columns from `from` up to but not including `to`, or -1 if none
    // has ink.
    auto bottom = [&](int from, int to) {
        int b = -1;
        for (int x = from; x < to; ++x) b = std::max(b, lowest[static_cast<std::size_t>(x)]);
        return b;
    };
    // A fifth of the inked width at each end stays within one kind of letter. Rows grow downwards,
    // so the meems at the right must reach a row more than 15 below the alefs at the left.
    const int fifth = (right - left) / 5;
    EXPECT_GT(bottom(right - fifth, right + 1), bottom(left, left + fifth) + 15);
}

TEST_F(SdlBackendTest, ScreenshotBeforeAnyFrameDrawsOneAndABadPathFails) {
    TestWorld& w = World();
    Backend();
    ASSERT_TRUE(w.LoadFixture("render/SdlFrame"));
    const auto file = dir_ / "first.png";
    // No frame has been stepped yet, so the backend has to draw one for the screenshot itself.
    ASSERT_TRUE(w.world().backend()->Screenshot(w.world(), file.string()));
    ExpectColour(Png(file), 360, 240, {0xe0, 0x40, 0x30}, "drawn on demand");

    // A regular file stands where the path needs a folder, so the picture cannot be written.
    std::ofstream(dir_ / "plain.txt") << "not a folder";
    // The count is taken just before the call, so errors already logged, such as those for the
    // fixture's missing picture, do not disturb the check for exactly one new line.
    const int errors = w.ErrorLines();
    EXPECT_FALSE(
        w.world().backend()->Screenshot(w.world(), (dir_ / "plain.txt" / "x.png").string()));
    EXPECT_EQ(w.ErrorLines(), errors + 1);
}

TEST_F(SdlBackendTest, AWindowedFrameIsCapturedAtTheReferenceSize) {
    TestWorld& w = World();
    // A 4:3 window much smaller than the reference size: a capture that merely copied the window
    // would have neither the right size nor the right shape.
    Backend(false, 640, 480);
    ASSERT_TRUE(w.LoadFixture("render/SdlFrame"));
    w.Frames(2);
    const auto file = dir_ / "window.png";
    ASSERT_TRUE(w.world().backend()->Screenshot(w.world(), file.string()));
    Png png(file);
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png.width(), 1920);
    EXPECT_EQ(png.height(), 1080);
    ExpectColour(png, 360, 240, {0xe0, 0x40, 0x30}, "filled rectangle");
}

TEST_F(SdlBackendTest, MixerGroupGainReachesTheChannelEveryFrame) {
    TestWorld& w = World();
    engine::SdlBackend& sdl = Backend();
    ASSERT_TRUE(w.LoadJson({{"objects",
                             {{{"name", "Music"},
                               {"components",
                                {{{"type", "AudioSource"},
                                  {"clip", "audio/menu_theme.ogg"},
                                  {"loop", true},
                                  {"volume", 0.5},
                                  {"output", "Music"},
                                  {"playOnAwake", true}}}}}}}}));
    const auto* music = w.Get<engine::AudioSource>("Music");
    w.Frames(1);
    // SDL_mixer's full volume is 128, so the source's own 0.5 gives 64.
    EXPECT_EQ(sdl.ClipVolume(*music), 64);
    // -80 dB is a factor of 0.0001: 64 x 0.0001 rounds down to 0. The source is silent but must
    // still count as playing.
    engine::AudioMixer::SetFloat("Music", -80);
    w.Frames(1);
    EXPECT_EQ(sdl.ClipVolume(*music), 0);
    EXPECT_TRUE(music->isPlaying());
    // 10^(-6.0206 / 20) is 0.5, so 64 becomes 32. The new gain reaches the channel during the next
    // frame, hence the step before each reading.
    engine::AudioMixer::SetFloat("Music", -6.0206f);  // half
    w.Frames(1);
    EXPECT_EQ(sdl.ClipVolume(*music), 32);

    // The decoded length agrees with the one read from the file's last page.
    const auto header = engine::ClipLength::Read(w.world().contentRoot() / "audio/menu_theme.ogg");
    ASSERT_TRUE(header);
    // Broad limits that catch a wildly wrong length before the two ways of measuring are compared
    // with each other.
    EXPECT_GT(*header, 20);
    EXPECT_LT(*header, 40);
    EXPECT_NEAR(engine::AudioClips::Length("audio/menu_theme.ogg"), *header, 0.05f);

    w.Get<engine::AudioSource>("Music")->Stop();
    w.Frames(1);
    // -1 means that the source has no clip on a channel, unlike 0, which is a silent one.
    EXPECT_EQ(sdl.ClipVolume(*music), -1);
}

// The loudest sample the mixer has put out since `Reset`, read after every effect.
struct OutputPeak {
    static void Listen(int, void* buffer, int bytes, void*) {
        const auto* samples = static_cast<const Sint16*>(buffer);
        for (int i = 0; i < bytes / 2; ++i) peak = std::max(peak, std::abs(int{samples[i]}));
    }
    static inline int peak = 0;
};

// Music and ambience (clips that loop, in Ogg Vorbis) are decoded as they play, at the
// source's level, and sound; other clips are decoded whole.
TEST_F(SdlBackendTest, LoopingOggClipsAreDecodedAsTheyPlay) {
    TestWorld& w = World();
    engine::SdlBackend& sdl = Backend();
    const auto source = [](const char* name, const char* clip, bool loop) {
        return json{{"name", name},
                    {"components",
                     {{{"type", "AudioSource"},
                       {"clip", clip},
                       {"loop", loop},
                       {"volume", 0.5},
                       {"playOnAwake", true}}}}};
    };
    ASSERT_TRUE(w.LoadJson({{"objects",
                             {source("Music", "audio/menu_theme.ogg", true),
                              source("Ambience", "audio/street/street_evening.ogg", true),
                              source("Voice", "audio/laundry/take_1.ogg", false),
                              source("Hum", "audio/laundry/press.wav", true)}}}));
    w.Frames(1);
    auto* music = w.Get<engine::AudioSource>("Music");
    EXPECT_TRUE(sdl.Streams(*music));
    EXPECT_TRUE(sdl.Streams(*w.Get<engine::AudioSource>("Ambience")));
    for (const char* whole : {"Voice", "Hum"}) {
        SCOPED_TRACE(whole);
        const auto* s = w.Get<engine::AudioSource>(whole);
        EXPECT_FALSE(sdl.Streams(*s));
        EXPECT_EQ(sdl.ClipVolume(*s), 64);
    }
    EXPECT_EQ(sdl.ClipVolume(*music), 64);

    // What the streams decode reaches the output (the dummy sound card plays in real time).
    for (const char* quiet : {"Voice", "Hum"}) w.Get<engine::AudioSource>(quiet)->Stop();
    w.Frames(1);
    SDL_LockAudio();
    OutputPeak::peak = 0;
    SDL_UnlockAudio();
    ASSERT_NE(Mix_RegisterEffect(MIX_CHANNEL_POST, OutputPeak::Listen, nullptr, nullptr), 0);
    SDL_Delay(400);
    Mix_UnregisterEffect(MIX_CHANNEL_POST, OutputPeak::Listen);
    EXPECT_GT(OutputPeak::peak, 500);

    music->Stop();
    w.Frames(1);
    EXPECT_FALSE(sdl.Streams(*music));
    EXPECT_EQ(sdl.ClipVolume(*music), -1);
    music->Play();
    w.Frames(1);
    EXPECT_TRUE(sdl.Streams(*music));
    EXPECT_EQ(w.ErrorLines(), 0);
}

TEST_F(SdlBackendTest, MissingSoundIsReportedOnceAndTheGameGoesOn) {
    TestWorld& w = World();
    engine::SdlBackend& sdl = Backend();
    ASSERT_TRUE(w.LoadJson(
        {{"objects",
          {{{"name", "Speaker"},
            {"components", {{{"type", "AudioSource"}, {"clip", "audio/no_such_sound.ogg"}}}}}}}}));
    auto* speaker = w.Get<engine::AudioSource>("Speaker");
    // Three rounds with a normal play and a one-shot each make six attempts at the missing file,
    // yet a single log line is expected.
    for (int i = 0; i < 3; ++i) {
        speaker->Play();
        speaker->PlayOneShot("audio/no_such_sound.ogg");
        w.Frames(2);
    }
    EXPECT_EQ(w.Count("audio/no_such_sound.ogg"), 1);
    EXPECT_EQ(sdl.ClipVolume(*speaker), -1);
}

// A clip whose headers promise more than a clip may hold is left out before it is decoded, with
// one line naming it; a clip cut short plays what it holds, with one line.
TEST_F(SdlBackendTest, SoundsAreBoundedBeforeDecodingAndACutClipStillPlays) {
    TestWorld& w = World();
    Backend();
    // 83 KB of WAV claiming 8 channels at 1 Hz: at the mixer's rate that would be 1.8 GB.
    {
        std::string wav("RIFF\0\0\0\0WAVEfmt ", 16);
        auto put = [&](std::uint32_t v, int bytes) {
            for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<char>(v >> (8 * i)));
        };
        put(16, 4), put(1, 2), put(8, 2), put(1, 4), put(16, 4), put(16, 2), put(16, 2);
        wav += "data";
        put(83000, 4);
        wav.resize(wav.size() + 83000, '\0');
        std::ofstream(dir_ / "eight_channels.wav", std::ios::binary) << wav;
    }
    {
        std::ifstream in(w.world().contentRoot() / "audio/menu_theme.ogg", std::ios::binary);
        std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(dir_ / "cut.ogg", std::ios::binary) << whole.substr(0, whole.size() / 2);
    }
    ASSERT_TRUE(w.LoadJson(
        {{"objects", {{{"name", "Speaker"}, {"components", {{{"type", "AudioSource"}}}}}}}}));
    auto* speaker = w.Get<engine::AudioSource>("Speaker");
    engine::SdlAudio audio(dir_);
    for (int i = 0; i < 2; ++i) audio.PlayOneShot(*speaker, "eight_channels.wav", 1);
    EXPECT_TRUE(audio.OneShotVolumes(*speaker).empty());
    EXPECT_EQ(w.Count("\"eight_channels.wav\""), 1);
    EXPECT_TRUE(w.Logged("a rate of 1 Hz"));

    audio.PlayOneShot(*speaker, "cut.ogg", 1);
    EXPECT_EQ(audio.OneShotVolumes(*speaker).size(), 1u);
    EXPECT_EQ(w.Count("\"cut.ogg\" is cut short"), 1);
    audio.Release(*speaker);
}

// A window draws the canvas itself at the size it has there, between black bars: what the
// window shows is read back at the window's own size, for a wide, a 4:3, a tall phone and a
// square-ish window.
TEST_F(SdlBackendTest, AWindowDrawsTheCanvasAtItsOwnSizeBetweenBlackBars) {
    struct Case {
        int width, height;
    };
    struct Spot {
        int x, y;  // canvas pixels from the top-left corner
        Rgb colour;
        const char* what;
    };
    const Spot spots[] = {
        {100, 100, {0x20, 0x40, 0x60}, "screen-space backdrop"},
        {360, 240, {0xe0, 0x40, 0x30}, "filled rectangle"},
        {960, 240, {0x3f, 0x8f, 0x5a}, "SVG picture"},
        {1800, 1000, {0x10, 0x20, 0x30}, "camera background"},
        {210, 940, {0x30, 0xc0, 0x60}, "world sprite"},
    };
    for (const Case c : {Case{1280, 720}, Case{640, 480}, Case{360, 780}, Case{1000, 400}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        if (world_) world_->world().SetBackend(nullptr);
        backend_.reset();
        world_.reset();
        TestWorld& w = World();
        engine::SdlBackend& sdl = Backend(false, c.width, c.height);
        ASSERT_TRUE(w.LoadFixture("render/SdlFrame"));
        w.Get<engine::Text>("Ui/Label")->text = "Koocheh";
        w.Frames(2);
        const auto file = dir_ / "window.png";
        ASSERT_TRUE(sdl.ScreenshotWindow(file.string()));
        Png png(file);
        ASSERT_TRUE(png.ok());
        ASSERT_EQ(png.width(), c.width);
        ASSERT_EQ(png.height(), c.height);
        const engine::ScreenFit fit = engine::ScreenFit::Of(c.width, c.height);
        const engine::Rect v = fit.viewport;
        const auto at = [&](float x, float y) {
            return Vec2{v.x + x * fit.scale, v.y + y * fit.scale};
        };
        for (const Spot& spot : spots) {
            const Vec2 p = at(static_cast<float>(spot.x), static_cast<float>(spot.y));
            ExpectColour(png, static_cast<int>(p.x), static_cast<int>(p.y), spot.colour, spot.what);
        }
        // Bars: every pixel outside the canvas is black; a row or column inside its edge is not.
        int lit = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                if (x >= v.x && x < v.x + v.width && y >= v.y && y < v.y + v.height) continue;
                const Rgb p = png.At(x, y);
                if (p.r + p.g + p.b > 0) ++lit;
            }
        }
        EXPECT_EQ(lit, 0);
        ExpectColour(png, static_cast<int>(v.x + v.width / 2), static_cast<int>(v.y),
                     {0x20, 0x40, 0x60}, "the canvas's top row");
        ExpectColour(png, static_cast<int>(v.x), static_cast<int>(v.y + v.height - 1),
                     {0x10, 0x20, 0x30}, "the canvas's bottom-left corner");
        // The label's ink (canvas 360..1560 x 640..840) stays in its rectangle, centred.
        int inked = 0, left = c.width, right = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const Rgb p = png.At(x, y);
                if (p.r < 200 || p.g < 200 || p.b < 200) continue;
                ++inked;
                left = std::min(left, x);
                right = std::max(right, x);
                const Vec2 lo = at(360, 640), hi = at(1560, 840);
                EXPECT_TRUE(x >= lo.x - 1 && x <= hi.x && y >= lo.y - 1 && y <= hi.y)
                    << x << "," << y;
                if (HasFailure()) return;
            }
        }
        EXPECT_GT(inked, 0);
        EXPECT_NEAR((left + right) / 2.0, at(960, 0).x, 30 * fit.scale + 2);

        // The pointer lands on the canvas point under it.
        const Vec2 under = at(480, 270);
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<int>(std::lround(under.x));
        e.motion.y = static_cast<int>(std::lround(under.y));
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        w.Frames(1);
        EXPECT_NEAR(engine::Input::pointerPosition().x, 480, 1 / fit.scale + 1);
        EXPECT_NEAR(engine::Input::pointerPosition().y, 1080 - 270, 1 / fit.scale + 1);

        // A screenshot is still the whole reference frame, and the window draws on after it.
        const auto shot = dir_ / "shot.png";
        ASSERT_TRUE(w.world().backend()->Screenshot(w.world(), shot.string()));
        Png reference(shot);
        ASSERT_TRUE(reference.ok());
        EXPECT_EQ(reference.width(), 1920);
        EXPECT_EQ(reference.height(), 1080);
        for (const Spot& spot : spots)
            ExpectColour(reference, spot.x, spot.y, spot.colour, spot.what);
        w.Frames(1);
        ASSERT_TRUE(sdl.ScreenshotWindow(file.string()));
        Png again(file);
        const Vec2 svg = at(960, 240);
        ExpectColour(again, static_cast<int>(svg.x), static_cast<int>(svg.y), {0x3f, 0x8f, 0x5a},
                     "SVG picture after the screenshot");
        EXPECT_EQ(w.Count("Screenshot"), 0);
    }
}

TEST_F(SdlBackendTest, PointerAndKeysComeThroughTheLetterbox) {
    TestWorld& w = World();
    // A square window: the canvas is 1000x563 pixels with bars of 218 above and 219 below.
    engine::SdlBackend& sdl = Backend(false, 1000, 1000);
    ASSERT_TRUE(w.LoadJson({{"objects", json::array()}}));
    // Window y runs down and canvas y runs up, so the first row below the upper bar maps to the
    // canvas top, 1080.
    const Vec2 corner = sdl.WindowToCanvas({0, 218});
    EXPECT_NEAR(corner.x, 0, 1);
    EXPECT_NEAR(corner.y, 1080, 2);

    // SDL copies the event into its queue, so the same variable can be changed and pushed again. A
    // return of 1 means it was queued.
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); };
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    // Halfway across the window gives 500 / 1000 x 1920 = 960. For y, (500 - 218) / 563 is just
    // over one half, which lands about a pixel from 540.
    e.button.x = 500;
    e.button.y = 500;
    push(e);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    for (SDL_Keycode k : {SDLK_a, SDLK_SPACE, SDLK_RETURN, SDLK_7, SDLK_LEFT}) {
        key.key.keysym.sym = k;
        push(key);
    }
    w.Frames(1);
    EXPECT_NEAR(engine::Input::pointerPosition().x, 960, 1);
    EXPECT_NEAR(engine::Input::pointerPosition().y, 540, 2);
    EXPECT_TRUE(engine::Input::pointerDown());
    for (const char* name : {"A", "Space", "Return", "7", "Left"}) {
        EXPECT_TRUE(engine::Input::GetKeyDown(name)) << name;
    }

    // Touch from a mouse is ignored; the first finger leads until it lifts.
    e.type = SDL_MOUSEBUTTONUP;
    // SDL marks mouse events that it makes up from touches with this id. The release is therefore
    // skipped and the button pressed above stays held.
    e.button.which = SDL_TOUCH_MOUSEID;
    push(e);
    w.Frames(1);
    EXPECT_TRUE(engine::Input::pointerHeld());
    // Now the release comes from a real mouse and counts. It is queued ahead of the finger
    // presses, and all of them are handled in one frame.
    e.button.which = 0;
    push(e);
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 7;
    // Finger positions are fractions of the window, not pixels: 0.25 x 1920 = 480, and 0.5 of the
    // height is near 540.
    f.tfinger.x = 0.25f;
    f.tfinger.y = 0.5f;
    push(f);
    f.tfinger.fingerId = 8;
    // If this second finger led, the pointer would be at 0.9 x 1920 = 1728 instead of 480.
    f.tfinger.x = 0.9f;
    push(f);
    w.Frames(1);
    EXPECT_NEAR(engine::Input::pointerPosition().x, 480, 1);
    EXPECT_NEAR(engine::Input::pointerPosition().y, 540, 2);
    EXPECT_TRUE(engine::Input::pointerHeld());
    f.type = SDL_FINGERUP;
    push(f);  // the second finger lifts: nothing changes
    w.Frames(1);
    EXPECT_TRUE(engine::Input::pointerHeld());
    // The first finger led the pointer, so its lift is the one that ends the press.
    f.tfinger.fingerId = 7;
    push(f);
    w.Frames(1);
    EXPECT_TRUE(engine::Input::pointerUp());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    // Polled directly instead of through a frame, because the return value is what tells the
    // caller to stop.
    EXPECT_FALSE(w.world().backend()->PollInput(w.world()));
}

}  // namespace

namespace {

// A picture that claims a size far past any screen is cut down (SVG, with a warning) or left
// out (PNG, with an error line) instead of taking gigabytes.
TEST_F(SdlBackendTest, HugePicturesAreRasterisedAtMost4096PixelsASide) {
    std::ofstream(dir_ / "huge.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="60000" height="30000">)"
           R"(<rect width="60000" height="30000" fill="#e04030"/></svg>)";
    // A PNG header of 60000x60000 and nothing after it.
    const unsigned char png[] = {0x89, 'P',  'N', 'G', '\r', '\n', 0x1a, '\n', 0,    0, 0,
                                 13,   'I',  'H', 'D', 'R',  0,    0,    0xea, 0x60, 0, 0,
                                 0xea, 0x60, 8,   6,   0,    0,    0,    0,    0,    0, 0};
    std::ofstream(dir_ / "huge.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png), sizeof png);

    World();
    engine::SurfacePtr target(
        SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target.get());
    ASSERT_NE(renderer, nullptr);
    {
        engine::ImageCache images(renderer, dir_);
        const auto svg = images.Get("huge.svg", {100000, 100000});
        ASSERT_NE(svg.texture, nullptr);
        EXPECT_EQ(svg.rasterSize, (Vec2{4096, 2048}));
        EXPECT_EQ(svg.naturalSize, (Vec2{60000, 30000}));
        EXPECT_EQ(images.Get("huge.png").texture, nullptr);
        EXPECT_EQ(images.Get("huge.png").texture, nullptr);
    }
    SDL_DestroyRenderer(renderer);
    int warnings = 0;
    for (const engine::LogLine& l : engine::Log::Captured())
        warnings += l.level == engine::LogLevel::Warning;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(World().Logged("\"huge.svg\" is 60000x30000; rasterised at most 4096 pixels"));
    EXPECT_EQ(World().ErrorLines(), 1);
    EXPECT_TRUE(World().Logged("\"huge.png\": it is 60000x60000, larger than 4096x4096"));
}

// A software renderer over a small target, for the picture cache alone.
class CacheTarget {
public:
    CacheTarget()
        : target_(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer_(SDL_CreateSoftwareRenderer(target_.get())) {}
    ~CacheTarget() { SDL_DestroyRenderer(renderer_); }
    SDL_Renderer* renderer() const { return renderer_; }

private:
    engine::SurfacePtr target_;
    SDL_Renderer* renderer_;
};

// A picture's texture, as its pixels: copied unblended onto a target of its size and read back.
std::vector<Uint32> TexturePixels(SDL_Renderer* renderer, const engine::ImageCache::Picture& p) {
    const int w = p.texels.x, h = p.texels.y;
    engine::TexturePtr canvas(
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
    std::vector<Uint32> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    SDL_BlendMode mode{};
    SDL_GetTextureBlendMode(p.texture, &mode);
    SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(renderer, canvas.get());
    SDL_RenderCopy(renderer, p.texture, nullptr, nullptr);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetTextureBlendMode(p.texture, mode);
    return pixels;
}

std::string SvgOf(int width, int height, const std::string& body = "") {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
           "\" height=\"" + std::to_string(height) + "\"><rect width=\"" + std::to_string(width) +
           "\" height=\"" + std::to_string(height) + "\" fill=\"#3080c0\"/>" + body + "</svg>";
}

// Every picture is checked before anything decodes it, whatever its name says, and a refused
// one is told in one line naming it, however often it is drawn.
TEST_F(SdlBackendTest, PicturesAreCheckedBeforeDecodingWithOneLineNamingTheFile) {
    const auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    };
    // A JPEG header of 30000x30000 and nothing after it, named as a PNG.
    write("huge_jpeg.png", std::string("\xFF\xD8\xFF\xC0\0\x11\x08\x75\x30\x75\x30\x03", 12));
    write("words.png", "not a picture at all, only words");
    std::string path = "M0 0";
    for (int i = 0; i < 12000; ++i) path += " L" + std::to_string(i % 90) + " 5";
    write("busy.svg", SvgOf(100, 100, "<path d=\"" + path + "\"/>"));
    write("long.svg", SvgOf(10, 10, "<!-- " + std::string(1100000, 'x') + " -->"));
    {
        engine::SurfacePtr small(
            SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_ARGB8888));
        SDL_FillRect(small.get(), nullptr, 0xFF3080C0);
        ASSERT_EQ(IMG_SavePNG(small.get(), (dir_ / "png_named.jpg").string().c_str()), 0);
    }
    struct Case {
        const char* file;
        const char* line;  // empty: it loads
    };
    const Case cases[] = {
        {"huge_jpeg.png", "it is 30000x30000, larger than 4096x4096"},
        {"words.png", "not a picture in a form the game reads"},
        {"busy.svg", "it has about 12001 path segments, more than 10000"},
        {"long.svg", "the file is larger than 1024 KB"},
        {"png_named.jpg", ""},
    };
    World();
    CacheTarget target;
    engine::ImageCache images(target.renderer(), dir_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto first = images.Get(c.file, {100, 100});
        const auto again = images.Get(c.file, {200, 200});
        if (*c.line) {
            EXPECT_EQ(first.texture, nullptr);
            EXPECT_EQ(again.texture, nullptr);
            EXPECT_EQ(World().Count(std::string("\"") + c.file + "\""), 1);
            EXPECT_TRUE(World().Logged(c.line));
        } else {
            EXPECT_NE(again.texture, nullptr);
            EXPECT_EQ(again.rasterSize, (Vec2{8, 4}));
        }
    }
    // A drawing cut short draws what it holds, and says so once.
    const std::string whole = SvgOf(40, 40, "<rect width=\"40\" height=\"40\" fill=\"#c03030\"/>");
    write("cut.svg", whole.substr(0, whole.rfind("</svg")));
    write("whole.svg", whole + "\n");
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(images.Get("cut.svg", {40, 40}).texture, nullptr);
        EXPECT_NE(images.Get("whole.svg", {40, 40}).texture, nullptr);
    }
    EXPECT_EQ(World().Count("\"cut.svg\" ends before its closing </svg>"), 1);
    EXPECT_EQ(World().Count("whole.svg"), 0);
}

// An SVG is rasterised at the size it is drawn at: by the smaller ratio when stretched, within
// a pixel budget (one warning), growing while drawn and following the scene down when a new
// one is prepared.
TEST_F(SdlBackendTest, SvgsAreRasterisedAtTheirDrawnSizeWithinABudget) {
    std::ofstream(dir_ / "card.svg") << SvgOf(100, 50);
    struct Case {
        Vec2 drawn;
        Vec2 raster;
    };
    const Case cases[] = {
        {{0, 0}, {100, 50}},
        {{200, 100}, {200, 100}},
        {{30, 15}, {30, 15}},
        {{7200, 100}, {200, 100}},  // stretched: the smaller ratio
        {{20000, 20000}, {4096, 2048}},
    };
    World();
    CacheTarget target;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.drawn.x << "x" << c.drawn.y);
        engine::ImageCache images(target.renderer(), dir_);
        const auto picture = images.Get("card.svg", c.drawn);
        EXPECT_EQ(picture.rasterSize, c.raster);
        EXPECT_EQ(picture.naturalSize, (Vec2{100, 50}));
    }
    EXPECT_EQ(World().Count("\"card.svg\" is drawn at 20000x20000; rasterised at most 4096x2048"),
              1);

    engine::ImageCache images(target.renderer(), dir_);
    images.Get("card.svg", {400, 200});
    EXPECT_EQ(images.Get("card.svg", {440, 220}).rasterSize, (Vec2{400, 200})) << "near enough";
    EXPECT_EQ(images.Get("card.svg", {100, 50}).rasterSize, (Vec2{400, 200}))
        << "drawn smaller in the same scene: kept";
    images.Prepare({{"card.svg", {100, 50}}});
    EXPECT_EQ(images.Get("card.svg", {100, 50}).rasterSize, (Vec2{100, 50}));
    images.Prepare({});
    EXPECT_EQ(images.Count(), 0u);
}

// The renderer's first frame rasterises only the pictures it shows; the next frame, before it
// draws, the rest of the scene's. A scene loaded later has all of its pictures ready at once.
TEST_F(SdlBackendTest, TheFirstFrameRasterisesOnlyThePicturesItShows) {
    for (const char* file : {"shown.svg", "faded.svg", "off.svg", "later.svg"})
        std::ofstream(dir_ / file) << SvgOf(100, 50);
    const auto image = [](const char* name, const char* file, json extra = json::object()) {
        json o = {{"name", name},
                  {"components",
                   {{{"type", "RectTransform"}, {"sizeDelta", {100, 50}}},
                    {{"type", "Image"}, {"sprite", file}}}}};
        o.update(extra);
        return o;
    };
    const auto canvas = [](json children) {
        return json{{"objects",
                     {{{"name", "Ui"},
                       {"components", {{{"type", "Canvas"}}}},
                       {"children", std::move(children)}}}}};
    };
    TestWorld& w = World();
    ASSERT_TRUE(w.LoadJson(canvas({image("Shown", "shown.svg"), image("Faded", "faded.svg"),
                                   image("Off", "off.svg", {{"active", false}})})));
    w.Get<engine::Image>("Ui/Faded")->color.a = 0;
    CacheTarget target;
    engine::SdlRenderer renderer(target.renderer(), dir_);
    renderer.Draw(w.world());
    EXPECT_EQ(renderer.PicturesHeld(), 1u) << "the first frame: only the picture it shows";
    renderer.Draw(w.world());
    EXPECT_EQ(renderer.PicturesHeld(), 3u) << "the next: all of the scene's";

    json later = canvas({image("Later", "later.svg")});
    later["objects"][0]["name"] = "Panel";
    ASSERT_TRUE(w.LoadJson(later, "Later", engine::LoadSceneMode::Additive));
    w.Get<engine::Image>("Panel/Later")->color.a = 0;
    renderer.Draw(w.world());
    EXPECT_EQ(renderer.PicturesHeld(), 4u) << "a later scene's, shown or not, on its first frame";
}

// What a screen picture over the whole canvas hides (the street under a visit's room, under
// the black page of a load) is not drawn, so its pictures hold no textures; a cover that lets
// the street show through hides nothing.
TEST_F(SdlBackendTest, WhatAPictureOverTheWholeCanvasHidesIsNotDrawn) {
    const char* house = "art/street/house_brick.svg";
    json scene = CameraAnd(
        {{"name", "House"},
         {"components", {{{"type", "SpriteRenderer"}, {"sprite", house}, {"size", {4.4, 6.8}}}}}});
    scene["objects"].push_back({{"name", "Ui"},
                                {"components", {{{"type", "Canvas"}}}},
                                {"children",
                                 {{{"name", "Cover"},
                                   {"components",
                                    {{{"type", "RectTransform"},
                                      {"anchorMin", {0, 0}},
                                      {"anchorMax", {1, 1}},
                                      {"sizeDelta", {0, 0}}},
                                     {{"type", "Image"}}}}}}}});
    TestWorld& w = World();
    ASSERT_TRUE(w.LoadJson(scene));
    struct Case {
        const char* name;
        const char* sprite;
        float alpha;
        bool hides;
    };
    const Case cases[] = {
        {"a visit's room", "art/story/room_farrokhi.svg", 1, true},
        {"the black page", "", 1, true},
        {"a dimmer", "", 0.8f, false},
        {"a panel with rounded corners", "art/panel.svg", 1, false},
    };
    CacheTarget target;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* cover = w.Get<engine::Image>("Ui/Cover");
        cover->sprite = c.sprite;
        cover->color.a = c.alpha;
        engine::SdlRenderer renderer(target.renderer(), w.world().contentRoot());
        for (int frame = 0; frame < 3; ++frame) renderer.Draw(w.world());
        const std::size_t texture = 440 * 680 * 4;
        if (c.hides) {
            EXPECT_LT(renderer.PictureBytesHeld(house), texture / 4) << "only its packed form";
        } else {
            EXPECT_GE(renderer.PictureBytesHeld(house), texture);
        }
    }
}

// A picture crossing the canvas's edge, mirrored or turned, shows the same pixels where it is
// on the screen as the same picture drawn whole in the middle.
TEST_F(SdlBackendTest, PicturesCutAtTheCanvasEdgeShowTheSamePixels) {
    TestWorld& w = World();
    Backend();
    struct Case {
        const char* what;
        Vec2 at;  // world units; the screen is 19.2 x 10.8 around the origin
        float angle;
        bool flipX;
    };
    const Case cases[] = {
        {"across the left edge", {-9.6f, 0}, 0, false},
        {"across the top right corner", {9, 5}, 0, false},
        {"across the bottom edge, mirrored", {2, -5.2f}, 0, true},
        {"across the left edge, mirrored", {-9, 0.5f}, 0, true},
        {"across the right edge, turned and mirrored", {9.5f, -2}, -50, true},
        {"across the left edge, turned", {-9.4f, 1}, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto scene = [&](Vec2 at) {
            return CameraAnd({{"name", "Picture"},
                              {"transform", {{"position", {at.x, at.y}}, {"rotation", c.angle}}},
                              {"components",
                               {{{"type", "SpriteRenderer"},
                                 {"sprite", "art/menu_background.svg"},
                                 {"size", {6.4, 3.6}},
                                 {"flipX", c.flipX}}}}});
        };
        const auto shot = [&](Vec2 at, const std::string& name) {
            EXPECT_TRUE(w.LoadJson(scene(at)));
            w.Frames(1);
            const auto file = dir_ / name;
            EXPECT_TRUE(w.world().backend()->Screenshot(w.world(), file.string()));
            return std::make_unique<Png>(file);
        };
        const auto whole = shot({0, 0}, "whole.png");
        const auto cut = shot(c.at, "cut.png");
        ASSERT_TRUE(whole->ok() && cut->ok());
        const double a = c.angle * 3.14159265358979 / 180;
        int compared = 0, alike = 0;
        for (int u = -310; u <= 310; u += 20) {
            for (int v = -170; v <= 170; v += 20) {
                // From the picture's centre, turned with it (the screen's y grows downwards).
                const double dx = u * std::cos(a) - v * std::sin(a);
                const double dy = -(u * std::sin(a) + v * std::cos(a));
                const int x = static_cast<int>(std::lround(960 + c.at.x * 100 + dx));
                const int y = static_cast<int>(std::lround(540 - c.at.y * 100 + dy));
                if (x < 2 || y < 2 || x > 1917 || y > 1077) continue;
                const int rx = static_cast<int>(std::lround(960 + dx));
                const int ry = static_cast<int>(std::lround(540 + dy));
                // A turned picture lands on whole pixels, so a pixel's match may sit one off.
                const Rgb p = cut->At(x, y);
                bool same = false;
                for (int sx = -1; sx <= 1 && !same; ++sx) {
                    for (int sy = -1; sy <= 1 && !same; ++sy) {
                        const Rgb q = whole->At(rx + sx, ry + sy);
                        same =
                            std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) <= 24;
                    }
                }
                ++compared;
                alike += same;
            }
        }
        EXPECT_GT(compared, 60);
        EXPECT_GE(alike, compared * 95 / 100) << alike << " of " << compared << " alike";
    }
}

// A picture is kept without its fully transparent margins: upright, mirrored either way or
// turned, what shows is where the whole raster would put it.
TEST_F(SdlBackendTest, PicturesKeptWithoutTheirMarginsShowWhereTheWholeWould) {
    TestWorld& w = World();
    Backend();
    // Stains low and to the right on a wide transparent canvas (160x150), drawn 4 times larger.
    const char* file = "art/laundry/stains.svg";
    const int width = 640, height = 600;
    const engine::SurfacePtr reference = ReferenceRaster(file, width, height);
    ASSERT_TRUE(reference);
    struct Case {
        const char* what;
        float angle;
        bool flipX, flipY;
    };
    const Case cases[] = {
        {"upright", 0, false, false},
        {"mirrored", 0, true, false},
        {"upside down", 0, false, true},
        {"turned and mirrored", 30, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(w.LoadJson(CameraAnd({{"name", "Picture"},
                                          {"transform", {{"rotation", c.angle}}},
                                          {"components",
                                           {{{"type", "SpriteRenderer"},
                                             {"sprite", file},
                                             {"size", {6.4, 6.0}},
                                             {"flipX", c.flipX},
                                             {"flipY", c.flipY}}}}})));
        w.Frames(1);
        const auto shot = dir_ / "shot.png";
        ASSERT_TRUE(w.world().backend()->Screenshot(w.world(), shot.string()));
        Png png(shot);
        ASSERT_TRUE(png.ok());
        const double a = c.angle * 3.14159265358979 / 180;
        int compared = 0, alike = 0, stained = 0;
        for (int u = -316; u <= 316; u += 6) {
            for (int v = -296; v <= 296; v += 6) {
                // The raster's pixel at (u, v) from its centre, read mirrored as it is drawn.
                const int rx = width / 2 + (c.flipX ? -u : u), ry = height / 2 + (c.flipY ? -v : v);
                const Uint32 p = PixelAt(*reference, rx, ry);
                // Over the black background.
                const int alpha = static_cast<int>(p >> 24);
                const auto over = [&](int shift) {
                    return static_cast<int>((p >> shift) & 0xFF) * alpha / 255;
                };
                const Rgb want{over(16), over(8), over(0)};
                // Where it lands on the screen, turned with the picture (y grows downwards).
                const double dx = u * std::cos(a) + v * std::sin(a);
                const double dy = -u * std::sin(a) + v * std::cos(a);
                const int x = static_cast<int>(std::lround(960 + dx));
                const int y = static_cast<int>(std::lround(540 + dy));
                bool same = false;
                for (int sx = -1; sx <= 1 && !same; ++sx) {
                    for (int sy = -1; sy <= 1 && !same; ++sy) {
                        const Rgb q = png.At(x + sx, y + sy);
                        same = std::abs(q.r - want.r) + std::abs(q.g - want.g) +
                                   std::abs(q.b - want.b) <=
                               24;
                    }
                }
                ++compared;
                alike += same;
                stained += alpha > 64;
            }
        }
        EXPECT_GT(stained, 100);
        EXPECT_GE(alike, compared * 99 / 100) << alike << " of " << compared << " alike";
    }
}

// A gradient (a sky) is kept as one column or one row of itself, and drawn stretched it shows
// what the whole raster would.
TEST_F(SdlBackendTest, PicturesOfOneColourAlongOneWayAreKeptAsOneColumnOrRow) {
    const auto gradient = [](const char* name, const char* to, const char* stops) {
        return std::string(
                   "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"90\" "
                   "height=\"60\"><defs><linearGradient id=\"g\" x1=\"0%\" "
                   "y1=\"0%\" ") +
               to + "><stop offset=\"0\" stop-color=\"#23264f\"/><stop offset=\"1\" " + stops +
               "/></linearGradient></defs><rect width=\"90\" height=\"60\" " +
               "fill=\"url(#g)\"/></svg><!-- " + name + " -->";
    };
    struct Case {
        const char* file;
        std::string svg;
        SDL_Point texels;
    };
    const Case cases[] = {
        {"down.svg", gradient("down", "x2=\"0%\" y2=\"100%\"", "stop-color=\"#ffc27a\""), {1, 60}},
        {"across.svg",
         gradient("across", "x2=\"100%\" y2=\"0%\"", "stop-color=\"#ffc27a\" stop-opacity=\"0.3\""),
         {90, 1}},
        {"slant.svg",
         gradient("slant", "x2=\"100%\" y2=\"100%\"", "stop-color=\"#ffc27a\""),
         {90, 60}},
        {"flat.svg", SvgOf(90, 60), {1, 1}},
    };
    World();
    CacheTarget target;
    engine::ImageCache images(target.renderer(), dir_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::ofstream(dir_ / c.file) << c.svg;
        const auto picture = images.Get(c.file);
        ASSERT_NE(picture.texture, nullptr);
        EXPECT_EQ(picture.texels.x, c.texels.x);
        EXPECT_EQ(picture.texels.y, c.texels.y);
        int w = 0, h = 0;
        SDL_QueryTexture(picture.texture, nullptr, nullptr, &w, &h);
        EXPECT_EQ(w, c.texels.x);
        EXPECT_EQ(h, c.texels.y);
    }

    // The night sky, drawn far wider than the canvas and crossing its edges, as in the street.
    TestWorld& w = World();
    Backend();
    const char* file = "art/street/sky.svg";
    ASSERT_TRUE(w.LoadJson(CameraAnd(
        {{"name", "Sky"},
         {"transform", {{"position", {3, 0}}}},
         {"components", {{{"type", "SpriteRenderer"}, {"sprite", file}, {"size", {74, 12.2}}}}}})));
    w.Frames(1);
    const auto shot = dir_ / "shot.png";
    ASSERT_TRUE(w.world().backend()->Screenshot(w.world(), shot.string()));
    Png png(shot);
    ASSERT_TRUE(png.ok());
    const engine::SurfacePtr reference = ReferenceRaster(file, 452, 1220);
    ASSERT_TRUE(reference);
    // The sky is 1220 pixels tall about the canvas's middle: canvas row y is its row y + 70.
    for (int y = 0; y < 1080; y += 40) {
        const Uint32 p = PixelAt(*reference, 200, y + 70);
        const Rgb want{static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                       static_cast<int>(p & 0xFF)};
        for (int x : {0, 777, 1919}) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const Rgb q = png.At(x, y);
            EXPECT_LE(std::abs(q.r - want.r) + std::abs(q.g - want.g) + std::abs(q.b - want.b), 6);
        }
    }
}

// A large picture is kept packed: drawn, it shows every pixel of its whole raster; not drawn
// for a few seconds, only the packed form stays, and drawn again it is the same.
TEST_F(SdlBackendTest, PackedPicturesShowTheirWholeRasterAndLetTheirTexturesGo) {
    TestWorld& w = World();
    Backend();
    const char* file = "art/panel.svg";
    const int width = 1100, height = 560;
    ASSERT_TRUE(w.LoadJson(
        CameraAnd({{"name", "Panel"},
                   {"components",
                    {{{"type", "SpriteRenderer"}, {"sprite", file}, {"size", {11.0, 5.6}}}}}})));
    w.Frames(1);
    const auto shot = dir_ / "shot.png";
    ASSERT_TRUE(w.world().backend()->Screenshot(w.world(), shot.string()));
    Png png(shot);
    ASSERT_TRUE(png.ok());
    const engine::SurfacePtr reference = ReferenceRaster(file, width, height);
    ASSERT_TRUE(reference);
    int compared = 0, alike = 0;
    for (int y = 0; y < height; y += 5) {
        for (int x = 0; x < width; x += 5) {
            const Uint32 p = PixelAt(*reference, x, y);
            const int alpha = static_cast<int>(p >> 24);
            const auto over = [&](int shift) {
                return static_cast<int>((p >> shift) & 0xFF) * alpha / 255;
            };
            const Rgb q = png.At(960 - width / 2 + x, 540 - height / 2 + y);
            ++compared;
            alike +=
                std::abs(q.r - over(16)) + std::abs(q.g - over(8)) + std::abs(q.b - over(0)) <= 6;
        }
    }
    EXPECT_EQ(alike, compared);

    // The panel, a house with few repeated columns, and a portrait's face.
    CacheTarget target;
    engine::ImageCache images(target.renderer(), w.world().contentRoot());
    double now = 0;  // seconds
    for (const char* picture :
         {file, "art/street/house_brick.svg", "art/portraits/Malook/head.svg"}) {
        SCOPED_TRACE(picture);
        const Vec2 drawn = images.NaturalSize(picture);
        const std::size_t others = images.HeldBytes();  // the packed forms of those before
        const engine::ImageCache::Picture first = images.Get(picture, drawn);
        ASSERT_NE(first.texture, nullptr);
        const std::vector<Uint32> pixels = TexturePixels(target.renderer(), first);
        const std::size_t shown = images.HeldBytes() - others;
        images.EndFrame(now += 1);
        EXPECT_EQ(images.HeldBytes() - others, shown) << "drawn a second ago, it keeps its texture";
        for (int second = 1; second <= 5; ++second) images.EndFrame(now += 1);
        EXPECT_LT((images.HeldBytes() - others) * 4, shown) << "only the packed form is left";
        const engine::ImageCache::Picture again = images.Get(picture, drawn);
        ASSERT_NE(again.texture, nullptr);
        EXPECT_EQ(images.HeldBytes() - others, shown);
        EXPECT_TRUE(TexturePixels(target.renderer(), again) == pixels)
            << "made again from its packed form, it is the same picture";
        for (int second = 1; second <= 5; ++second) images.EndFrame(now += 1);
    }
}

// A line typed out letter by letter leaves one run behind for every letter: past the budget
// they go, and a text drawn every frame stays.
TEST_F(SdlBackendTest, TypedOutLinesStayWithinTheTextBudget) {
    World();
    Backend();
    CacheTarget target;
    engine::FontCache fonts;
    TTF_Font* font = fonts.Get(engine::SdlRenderer::FallbackFontFile(), 40);
    ASSERT_NE(font, nullptr);
    engine::TextCache texts(target.renderer());
    const engine::TextCache::Run title = texts.Get(font, 1, "Coins: 500");
    const std::string line(160, 'w');
    std::size_t largest = 0;
    for (std::size_t letters = 1; letters <= line.size(); ++letters) {
        EXPECT_EQ(texts.Get(font, 1, "Coins: 500").texture, title.texture);
        const engine::TextCache::Run typed = texts.Get(font, 1, line.substr(0, letters));
        largest = std::max(largest, static_cast<std::size_t>(typed.width) * typed.height * 4);
        texts.EndFrame();
        EXPECT_LE(texts.HeldBytes(), engine::TextCache::kBudget + largest +
                                         static_cast<std::size_t>(title.width) * title.height * 4);
    }
}

// A scene of one music source that plays as it wakes.
json MusicOnAwake() {
    return {{"objects",
             {{{"name", "Music"},
               {"components",
                {{{"type", "AudioSource"},
                  {"clip", "audio/menu_theme.ogg"},
                  {"playOnAwake", true}}}}}}}};
}

// Opened after the first frame, the sound device plays what a source started on that frame.
TEST_F(SdlBackendTest, ASoundDeviceOpenedAfterTheFirstFramePlaysWhatItStarted) {
    TestWorld& w = World();
    engine::SdlBackendOptions options;
    options.headless = true;
    options.audioAfterFirstFrame = true;
    ASSERT_NE(Backend(options), nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "nothing opened before the first frame";
    ASSERT_TRUE(w.LoadJson(MusicOnAwake()));
    const auto& sdl = static_cast<engine::SdlBackend&>(*backend_);
    w.Frames(1);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(sdl.ClipVolume(*w.Get<engine::AudioSource>("Music")), -1);
    w.Frames(1);
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_TRUE(w.Get<engine::AudioSource>("Music")->isPlaying());
    EXPECT_GE(sdl.ClipVolume(*w.Get<engine::AudioSource>("Music")), 0)
        << "the source started on the first frame is heard from the second";
    EXPECT_EQ(w.ErrorLines(), 0);
}

// A run without a sound card opens no audio device at all (nothing to wait for at exit).
TEST_F(SdlBackendTest, WithoutAudioNoSoundDeviceIsOpened) {
    TestWorld& w = World();
    engine::SdlBackendOptions options;
    options.headless = true;
    options.audio = false;
    ASSERT_NE(Backend(options), nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    ASSERT_TRUE(w.LoadJson(MusicOnAwake()));
    w.Frames(2);
    EXPECT_TRUE(w.Get<engine::AudioSource>("Music")->isPlaying());
    EXPECT_EQ(static_cast<engine::SdlBackend&>(*backend_).ClipVolume(
                  *w.Get<engine::AudioSource>("Music")),
              -1);
    EXPECT_EQ(w.ErrorLines(), 0);
}

}  // namespace

namespace {

// A video's frames and sound are made while the game runs, under "memory:" names: the picture
// is uploaded again whenever it changes, and the sound plays through the mixer like a file.
TEST_F(SdlBackendTest, PicturesAndSoundsMadeAtRunTimeAreDrawnAndPlayed) {
    TestWorld& w = World();
    engine::SdlBackend& sdl = Backend();
    auto solid = [](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        std::vector<std::uint8_t> p(16, 255);
        for (std::size_t i = 0; i < 16; i += 4) {
            p[i] = r;
            p[i + 1] = g;
            p[i + 2] = b;
        }
        engine::MemoryMedia::SetPicture("memory:frame", 2, 2, p);
    };
    solid(200, 30, 40);
    std::string error;
    auto clip = engine::TheoraClip::OpenFile(
        std::filesystem::path(KOOCHEH_FIXTURES_DIR) / "video/colours.ogv", error);
    ASSERT_TRUE(clip) << error;
    engine::MemoryMedia::SetSound("memory:sound/tone", clip->SoundAsWav(), 1);
    json frame = {{"name", "Frame"},
                  {"components",
                   {{{"type", "RectTransform"},
                     {"anchorMin", {0, 0}},
                     {"anchorMax", {1, 1}},
                     {"sizeDelta", {0, 0}}},
                    {{"type", "Image"}, {"sprite", "memory:frame"}}}}};
    json ui = {{"name", "Ui"},
               {"components", json::array({{{"type", "Canvas"}}})},
               {"children", json::array({frame})}};
    json sound = {{"name", "Sound"},
                  {"components", json::array({{{"type", "AudioSource"},
                                               {"clip", "memory:sound/tone"},
                                               {"loop", true},
                                               {"playOnAwake", true}}})}};
    ASSERT_TRUE(w.LoadJson({{"objects", json::array({ui, sound})}}));
    w.Frames(2);
    const auto first = dir_ / "first.png";
    ASSERT_TRUE(w.world().backend()->Screenshot(w.world(), first.string()));
    ExpectColour(Png(first), 960, 540, {200, 30, 40}, "the first picture");
    solid(20, 180, 90);
    w.Frames(1);
    const auto second = dir_ / "second.png";
    ASSERT_TRUE(w.world().backend()->Screenshot(w.world(), second.string()));
    ExpectColour(Png(second), 960, 540, {20, 180, 90}, "the picture after it changed");
    EXPECT_GT(sdl.ClipVolume(*w.Get<engine::AudioSource>("Sound")), 0);
    EXPECT_EQ(w.ErrorLines(), 0);
}

}  // namespace
