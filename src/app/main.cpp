// The game's entry point: command line, settings, saved preferences, backend, first scene,
// frame loop or automation script.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/CommandLine.h"
#include "app/DrivenBackend.h"
#include "app/GameComponents.h"
#include "app/ScriptRunner.h"
#include "app/WebPage.h"
#include "core/GameSettings.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/device/DataFolder.h"
#include "platform/device/OpenURL.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "platform/net/HttpClient.h"
#ifdef __EMSCRIPTEN__
#include "platform/net/FetchHttpClient.h"
#else
#include "platform/net/CurlHttpClient.h"
#endif
#include "platform/device/DeviceInfo.h"
#include "platform/services/GameBackend.h"
#include "platform/services/QueuedAnalytics.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/Preferences.h"
#include "platform/store/SaveStatus.h"
#include "platform/store/SqliteStore.h"
#include "story/StoryData.h"
#ifdef __ANDROID__
#include "ads/AndroidAdNetwork.h"
#include "platform/services/AdNetwork.h"
#endif

namespace {

constexpr const char* kFirstScene = "Splash";
// Equal to ScriptRunner::kFrame, so frames stepped after a script has ended are as long as the
// script's own.
constexpr float kHeadlessFrame = 1.0f / 30.0f;
// 300 frames of 1/30 s are 10 s of game time; used when a headless run has neither a script nor a
// frame count.
constexpr long kHeadlessDefaultFrames = 300;
#ifndef __EMSCRIPTEN__
// A frame longer than this (a stall, a debugger) is played as this long.
constexpr float kLongestFrame = 0.25f;

// Steps by measured real time until the player quits or, when `frames` is set, until that many
// frames have run. steady_clock is used because it cannot jump back when the system time is
// changed.
void RunWindowed(engine::World& world, std::optional<long> frames) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (long i = 0; !world.QuitRequested() && (!frames || i < *frames); ++i) {
        const auto now = Clock::now();
        const float seconds = std::chrono::duration<float>(now - last).count();
        // `last` takes the real time, not the clamped one, so the rest of a stall is dropped:
        // after 2 s the world advances 0.25 s and the other 1.75 s are not made up.
        last = now;
        world.Step(std::clamp(seconds, 0.0f, kLongestFrame));
    }
}
#endif

// Steps of fixed length, independent of real time. A zero or negative `frames` steps nothing,
// which the call after a script relies on.
void RunHeadless(engine::World& world, long frames) {
    for (long i = 0; i < frames && !world.QuitRequested(); ++i) world.Step(kHeadlessFrame);
}

// The saved preferences, installed for the run; without a working store the game still runs,
// on defaults.
struct SavedState {
    std::unique_ptr<store::SqlitePreferences> prefs;
    store::MemoryStore fallbackPlain, fallbackProtected;

    explicit SavedState(const std::filesystem::path& dataFolder) {
        if (!dataFolder.empty()) prefs = store::SqlitePreferences::Open(dataFolder);
        if (prefs) {
            store::Preferences::Install(&prefs->Plain(), &prefs->Protected());
#ifdef __EMSCRIPTEN__
            web::KeepSavedStateInBrowser();
#endif
        } else {
            engine::Log::Error("Preferences: no saved state this run; playing on defaults");
            store::SaveStatus::ReportFailure("no store could be opened");
            store::Preferences::Install(&fallbackPlain, &fallbackProtected);
        }
    }
    ~SavedState() {
        store::Preferences::Install(nullptr, nullptr);
    }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;
};

// The outside world of the run: the HTTP client, the game's backend when an address is set
// (the --backend option over the settings), the device's id and the analytics queue.
struct Online {
#ifdef __EMSCRIPTEN__
    net::FetchHttpClient http;
#else
    net::CurlHttpClient http;
#endif
    std::unique_ptr<services::GameBackend> backend;
    std::unique_ptr<services::QueuedAnalytics> analytics;

    Online(const Options& options, const std::filesystem::path& dataFolder) {
        net::Http::Install(&http);
        std::string address = GameSettings::Current().Backend;
        if (!options.backend.empty()) address = options.backend == "none" ? "" : options.backend;
        device::DeviceInfo::SetUniqueIdentifier(
            device::DeviceInfo::LoadUniqueIdentifier(dataFolder));
        engine::SetDataFolderForAssets(dataFolder);
        if (!address.empty()) {
            backend = std::make_unique<services::GameBackend>(address);
            services::GameBackend::Install(backend.get());
            engine::Log::Info("Backend: " + address);
        } else {
            engine::Log::Info("Backend: none set; the game plays offline");
        }
        device::DeviceInfo::SetInternetReachable(backend != nullptr);
        analytics = std::make_unique<services::QueuedAnalytics>(dataFolder);
        services::Analytics::Install(analytics.get());
    }
    ~Online() {
        services::Analytics::Install(nullptr);
        services::GameBackend::Install(nullptr);
        net::Http::Install(nullptr);
        engine::SetDataFolderForAssets({});
    }
    Online(const Online&) = delete;
    Online& operator=(const Online&) = delete;
};

// The frame loop of the run, or its automation script; the exit status.
int Run(const Options& options, const std::filesystem::path& content, engine::Backend* sdl,
        ScriptRunner& script) {
    int status = 0;
    engine::HeadlessBackend nothing;
    // The world goes before the stores: its objects may still save as they are destroyed.
    engine::World world(content);
    DrivenBackend backend(sdl ? *sdl : static_cast<engine::Backend&>(nothing));
    world.SetBackend(&backend);
#ifdef __EMSCRIPTEN__
    world.HoldSceneChangesWhile(web::HoldSceneChanges);
#endif

    const std::string first = options.scene.empty() ? kFirstScene : options.scene;
    if (!world.LoadSceneNow(first)) {
        std::fprintf(stderr, "koocheh: cannot start in scene \"%s\"\n", first.c_str());
        status = 1;
    } else if (!options.script.empty()) {
        const ScriptRunner::Outcome outcome = script.Run(world, backend);
#ifdef __EMSCRIPTEN__
        // The page reads the outcome; the game then goes on under the player's hands.
        web::ReportOutcome(outcome.ok, outcome.error);
        web::RunFrames(world);
#endif
        if (!outcome.ok) {
            std::fprintf(stderr, "koocheh: %s\n", outcome.error.c_str());
            status = 1;
        } else if (!outcome.quit && world.QuitRequested()) {
            std::fprintf(stderr, "koocheh: the game was closed before the script ended\n");
            status = 1;
        } else if (!outcome.quit && options.frames) {
            RunHeadless(world, *options.frames - outcome.frames);
        }
    } else if (options.headless) {
        RunHeadless(world, options.frames.value_or(kHeadlessDefaultFrames));
    } else {
#ifdef __EMSCRIPTEN__
        web::RunFrames(world);
#else
        RunWindowed(world, options.frames);
#endif
    }

    if (status == 0 && !options.screenshot.empty() &&
        !backend.Screenshot(world, options.screenshot)) {
        std::fprintf(stderr, "koocheh: the screenshot %s was not written\n",
                     options.screenshot.c_str());
        status = 1;
    }
    world.SetBackend(nullptr);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    switch (ParseCommandLine(argc, argv, options, error)) {
        case ParseResult::Help:
            std::fputs(UsageText(), stdout);
            return 0;
        case ParseResult::Error:
            std::fprintf(stderr, "koocheh: %s\n%s", error.c_str(), UsageText());
            return 2;
        case ParseResult::Run:
            break;
    }

    if (!CheckPaths(options, error)) {
        std::fprintf(stderr, "koocheh: %s\n", error.c_str());
        return 2;
    }

    ScriptRunner script;
    if (!options.script.empty()) {
        if (!script.Load(options.script, error)) {
            std::fprintf(stderr, "koocheh: %s\n", error.c_str());
            return 1;
        }
        // expect-log looks through the lines of the run.
        engine::Log::SetCapture(true);
    }

    if (options.seed) engine::Random::Seed(*options.seed);
    StoryData::SetRecordingAllowed(options.record);

    const std::filesystem::path content =
        options.contentDir.empty() ? KOOCHEH_CONTENT_DIR : options.contentDir;
    GameSettings::Load(content / "config" / "settings.json");
    if (options.market == "cafebazaar") GameSettings::Current().Store = Stores::CafeBazaar;
    if (options.market == "myket") GameSettings::Current().Store = Stores::Myket;

    engine::SdlBackendOptions sdlOptions;
    sdlOptions.headless = options.headless;
    if (options.windowWidth > 0) {
        sdlOptions.windowWidth = sdlOptions.screenWidth = options.windowWidth;
        sdlOptions.windowHeight = sdlOptions.screenHeight = options.windowHeight;
    }
    // In a web page the browser paces the frames.
#ifdef __EMSCRIPTEN__
    sdlOptions.pace = false;
#else
    sdlOptions.pace = !options.headless;
#endif
    sdlOptions.audio = !options.headless;
#ifdef __EMSCRIPTEN__
    sdlOptions.audioAfterFirstFrame = true;
#endif
    sdlOptions.showColliders = options.showColliders;
    // Headless runs (automation, tests) are watched through screenshots only.
    if (options.headless) sdlOptions.headlessDrawEvery = 10;
    std::unique_ptr<engine::Backend> sdl = engine::CreateSdlBackend(sdlOptions, error);
    if (!sdl && !options.headless) {
        std::fprintf(stderr, "koocheh: cannot open the game window: %s\n", error.c_str());
        return 2;
    }
    if (!sdl) engine::Log::Info("Headless: nothing is drawn this run (" + error + ")");
    // Only a player at a window may have pages opened in the browser.
    if (!options.headless) device::SetUrlOpener(device::SystemUrlOpener);

    const auto dataFolder = device::DataFolder(options.dataDir);
    // The saved preferences and the outside world of the run.
    std::optional<SavedState> saved;
    std::optional<Online> online;
    const auto openStores = [&] {
        saved.emplace(dataFolder);
        online.emplace(options, dataFolder);
    };
#ifdef __EMSCRIPTEN__
    // A player's start in a browser opens them as the splash ends, before the next scene
    // loads: the splash reads and writes none of them. A run with a scene or a script
    // (automation, tests) may start anywhere: they open first.
    if (options.scene.empty() && options.script.empty()) {
        web::BeforeFirstSceneChange(openStores);
    } else {
        openStores();
    }
#else
    openStores();
    // With a backend in the run, a script's frames keep the pace of a player's, so that the
    // network's answers arrive in as many frames as they would in play.
    script.SetRealTime(online->backend != nullptr);
#endif

    // On a phone the ads come from the network's SDK through Java; elsewhere the core's house
    // adverts install themselves.
#ifdef __ANDROID__
    AndroidAdNetwork androidAds;
    services::AdNetwork::Install(&androidAds);
#endif
    RegisterGameComponents();
    const int status = Run(options, content, sdl.get(), script);
#ifdef __ANDROID__
    services::AdNetwork::Install(nullptr);
#endif
    device::SetUrlOpener(nullptr);
    return status;
}
