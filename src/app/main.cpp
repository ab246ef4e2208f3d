// The game's entry point: command line, saved preferences, backend, first scene, frame loop.

#include <cstdio>
#include <memory>

#include "app/CommandLine.h"
#include "core/GameComponents.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/device/DataFolder.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/Preferences.h"
#include "platform/store/SqliteStore.h"

namespace {

constexpr const char* kFirstScene = "Splash";
constexpr float kHeadlessFrame = 1.0f / 30.0f;
constexpr long kHeadlessDefaultFrames = 300;

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    switch (ParseCommandLine(argc, argv, options, error)) {
        case ParseResult::Help: std::fputs(UsageText(), stdout); return 0;
        case ParseResult::Error:
            std::fprintf(stderr, "koocheh: %s\n%s", error.c_str(), UsageText());
            return 2;
        case ParseResult::Run: break;
    }

    if (options.seed) engine::Random::Seed(*options.seed);

    // Saved preferences; without a working store the game still runs, on defaults.
    std::unique_ptr<store::SqlitePreferences> prefs;
    store::MemoryStore fallbackPlain, fallbackProtected;
    const auto dataFolder = device::DataFolder(options.dataDir);
    if (!dataFolder.empty()) prefs = store::SqlitePreferences::Open(dataFolder);
    if (prefs) {
        store::Preferences::Install(&prefs->Plain(), &prefs->Protected());
    } else {
        engine::Log::Error("Preferences: no saved state this run; playing on defaults");
        store::Preferences::Install(&fallbackPlain, &fallbackProtected);
    }

    RegisterGameComponents();
    int status = 0;
    {
        // The world goes before the stores: its objects may still save as they are destroyed.
        engine::World world(options.contentDir.empty() ? KOOCHEH_CONTENT_DIR
                                                       : options.contentDir);
        engine::HeadlessBackend headless;
        world.SetBackend(&headless);

        const std::string first = options.scene.empty() ? kFirstScene : options.scene;
        if (!world.LoadSceneNow(first)) {
            std::fprintf(stderr, "koocheh: cannot start in scene \"%s\"\n", first.c_str());
            status = 1;
        } else {
            const long frames = options.frames.value_or(kHeadlessDefaultFrames);
            for (long i = 0; i < frames; ++i) world.Step(kHeadlessFrame);
        }
    }
    store::Preferences::Install(nullptr, nullptr);
    return status;
}
