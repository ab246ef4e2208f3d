// One frame of the cleaning workplace in play: the round's clock running, the figure walking
// back and forth through the room (so places leave the view and get dirty), the edge arrows
// and the camera following. Peers in one run: the frame without drawing (the game's own work,
// physics and visibility) and the same frame drawn offscreen by the SDL renderer.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "TestWorld.h"
#include "core/Scenes.h"
#include "minigames/cleaning/Cleaner.h"
#include "platform/backend/sdl/SdlBackend.h"

namespace {

void Frames(benchmark::State& state, bool drawn) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Log::SetCapture(false);
    TestWorld w;
    std::unique_ptr<engine::Backend> backend;
    if (drawn) {
        engine::SdlBackendOptions options;
        options.headless = true;
        std::string error;
        backend = engine::CreateSdlBackend(options, error);
        if (!backend) {
            state.SkipWithError(error.c_str());
            return;
        }
        w.world().SetBackend(backend.get());
    }
    // A player who has had the tutorial: the round starts at once.
    w.plain.SetInt("GamePlay_1", 1);
    w.LoadScene("GamePlay_1");
    if (!w.StepUntil([] { return Scenes::CurrentScene() == SceneEnum::GamePlay_1; }, 20)) {
        state.SkipWithError("the workplace did not open");
        return;
    }
    w.Seconds(1);
    const char* buttons[] = {"Canvas/Controls/RightButton", "Canvas/Controls/LeftButton"};
    int side = 0;
    long frame = 0;
    w.Press(buttons[side]);
    for (auto _ : state) {
        // Across the room and back, about every seven seconds.
        if (++frame % 200 == 0) {
            w.Release(buttons[side]);
            side = 1 - side;
            w.Press(buttons[side]);
        }
        w.Frames(1);
    }
    // Shows that the round was really in play: places got dirty and the figure walked.
    state.counters["dirtyPlaces"] = w.Get<Cleaner>("Figure")->dirtCounts.totalDirtyPlaces;
    state.counters["figureX"] = w.Find("Figure")->transform.position().x;
    w.world().SetBackend(nullptr);
}

void BM_WorkplaceFrame(benchmark::State& state) {
    Frames(state, false);
}
void BM_WorkplaceFrameDrawn(benchmark::State& state) {
    Frames(state, true);
}

BENCHMARK(BM_WorkplaceFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK(BM_WorkplaceFrameDrawn)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
