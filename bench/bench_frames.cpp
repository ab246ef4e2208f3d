// Frames as the player waits on them: the whole game (update, physics, animators and drawing)
// with every frame drawn by SDL's software renderer at the reference size, the path of the
// headless game and of a machine without a graphics card. 30 frames a second leave 33.3 ms a
// frame; a frame that should never be felt stays under 16.7 ms.
//
// - BM_DrawnFrame/<scene>: a frame of the menu, of the street with the character standing and
//   walking, of a conversation while its line types out, and of each workplace in play.
// - BM_ConversationOpening: the first frame of a conversation in a street that has just been
//   entered (its pictures new to the renderer, as on a player's first conversation).
// - BM_SceneEntry/<scene>: from the request to load a scene from the menu to the first frame
//   drawn of it, the black page's fade included (worstFrameMs: the longest of those frames).
// - BM_WindowFrame/<scene>_<width>x<height>: a frame drawn into a window of that size (SDL's
//   dummy display, its software renderer drawing into the window's own pixels), bars and all.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "TestWorld.h"
#include "core/Scenes.h"
#include "dialogue/ConversationSystem.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "street/Story_CharacterMove.h"
#include "street/Story_GamePlay.h"

namespace {

constexpr const char* kConversation = "data/Conversations/Sample.json";

// The game from its core scene to the menu, drawn offscreen; a player who has had every
// workplace's tutorial, so a round starts at once.
// Drawn in a window of `windowWidth` x `windowHeight` when that is given.
struct Game {
    std::unique_ptr<TestWorld> w;
    std::unique_ptr<engine::Backend> backend;
    std::string error;

    explicit Game(int windowWidth = 0, int windowHeight = 0) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        w = std::make_unique<TestWorld>();
        engine::Log::SetCapture(false);
        engine::SdlBackendOptions options;
        options.headless = windowWidth <= 0;
        options.windowWidth = windowWidth;
        options.windowHeight = windowHeight;
        options.pace = false;
        options.audio = false;
        backend = engine::CreateSdlBackend(options, error);
        if (!backend) return;
        w->world().SetBackend(backend.get());
        for (int i = 1; i <= 5; ++i) w->plain.SetInt("GamePlay_" + std::to_string(i), 1);
        w->LoadScene("Core");
        if (!w->StepUntil([] { return Scenes::CurrentScene() == SceneEnum::Menu; }, 20))
            error = "the menu did not open";
    }
    ~Game() {
        if (w) w->world().SetBackend(nullptr);
    }

    bool Enter(SceneEnum scene) {
        if (!error.empty()) return false;
        if (Scenes::CurrentScene() == scene) return true;
        Scenes::Load(scene, true);
        if (!w->StepUntil([&] { return Scenes::CurrentScene() == scene; }, 20)) {
            error = std::string("the scene did not open: ") +
                    std::string(engine::EnumNames<SceneEnum>::names[static_cast<int>(scene)]);
            return false;
        }
        // Past the black page's fade.
        w->Seconds(2);
        return true;
    }
};

enum class Play { Still, Walking, Conversation };

void DrawnFrames(benchmark::State& state, SceneEnum scene, Play play, int windowWidth = 0,
                 int windowHeight = 0) {
    Game game(windowWidth, windowHeight);
    if (!game.Enter(scene)) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    TestWorld& w = *game.w;
    Story_CharacterMove* character = nullptr;
    if (scene == SceneEnum::Story_City && play != Play::Still) {
        Story_GamePlay* street = Story_GamePlay::Instance();
        character = street ? street->MyCharacter.Get() : nullptr;
        if (!character) {
            state.SkipWithError("the street has no character");
            return;
        }
    }
    if (play == Play::Conversation) {
        auto* system = Conversation::ConversationSystem::Instance();
        if (!system || !system->PlayConversationAsset(kConversation)) {
            state.SkipWithError("the conversation did not start");
            return;
        }
        w.Frames(10);
    }
    bool right = true;
    if (play == Play::Walking) character->OnClickRight_Down();
    for (auto _ : state) {
        // Back and forth along the alley, so the camera follows and the view changes.
        if (play == Play::Walking) {
            if (right && character->X() > 20) {
                character->OnClickRight_Up();
                character->OnClickLeft_Down();
                right = false;
            } else if (!right && character->X() < -20) {
                character->OnClickLeft_Up();
                character->OnClickRight_Down();
                right = true;
            }
        }
        w.Frames(1);
    }
}

void BM_WindowFrame(benchmark::State& state, SceneEnum scene, int width, int height) {
    DrawnFrames(state, scene, Play::Still, width, height);
}

void BM_ConversationOpening(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<Game>();
        game->Enter(SceneEnum::Story_City);
        auto* system = Conversation::ConversationSystem::Instance();
        if (!game->error.empty() || !system) {
            state.SkipWithError(game->error.empty() ? "no conversation system"
                                                    : game->error.c_str());
            state.ResumeTiming();
            break;
        }
        state.ResumeTiming();
        system->PlayConversationAsset(kConversation);
        game->w->Frames(1);
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}

void BM_SceneEntry(benchmark::State& state, SceneEnum scene) {
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<Game>();
        if (!game->error.empty()) {
            state.SkipWithError(game->error.c_str());
            state.ResumeTiming();
            break;
        }
        state.ResumeTiming();
        Scenes::Load(scene, true);
        // Until the scene is the current one and a frame of it has been drawn.
        bool entered = false;
        for (int frame = 0; frame < 600 && !entered; ++frame) {
            entered = Scenes::CurrentScene() == scene;
            const auto start = std::chrono::steady_clock::now();
            game->w->Frames(1);
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            worst = std::max(worst, took.count());
        }
        state.PauseTiming();
        if (!entered) state.SkipWithError("the scene did not open");
        game.reset();
        state.ResumeTiming();
    }
    state.counters["worstFrameMs"] = worst;
}

}  // namespace

BENCHMARK_CAPTURE(DrawnFrames, Menu, SceneEnum::Menu, Play::Still)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawnFrames, StreetStanding, SceneEnum::Story_City, Play::Still)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawnFrames, StreetWalking, SceneEnum::Story_City, Play::Walking)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawnFrames, Conversation, SceneEnum::Story_City, Play::Conversation)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawnFrames, Cleaning, SceneEnum::GamePlay_1, Play::Still)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawnFrames, Laundry, SceneEnum::GamePlay_2, Play::Still)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawnFrames, ParcelsWithSecurity, SceneEnum::GamePlay_3, Play::Still)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawnFrames, Parcels, SceneEnum::GamePlay_4, Play::Still)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawnFrames, Repair, SceneEnum::GamePlay_5, Play::Still)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowFrame, Menu_1280x720, SceneEnum::Menu, 1280, 720)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowFrame, Street_1280x720, SceneEnum::Story_City, 1280, 720)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowFrame, Street_1920x1080, SceneEnum::Story_City, 1920, 1080)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowFrame, Street_1024x768, SceneEnum::Story_City, 1024, 768)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowFrame, Laundry_1280x720, SceneEnum::GamePlay_2, 1280, 720)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConversationOpening)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_SceneEntry, Street, SceneEnum::Story_City)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_SceneEntry, Cleaning, SceneEnum::GamePlay_1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_SceneEntry, Laundry, SceneEnum::GamePlay_2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_SceneEntry, ParcelsWithSecurity, SceneEnum::GamePlay_3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_SceneEntry, Parcels, SceneEnum::GamePlay_4)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_SceneEntry, Repair, SceneEnum::GamePlay_5)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_MAIN();
