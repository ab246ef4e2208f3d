// Offscreen SDL frames at the reference size. Peers in one run: a full-screen picture with no
// see-through pixels against the same picture faded a little (which must blend every pixel),
// and a label that stays the same against one that changes every frame (as typed-out lines
// do, so its layout and rendered runs are made again).

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "TestWorld.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

using nlohmann::json;

json Scene(float backgroundAlpha) {
    json background = {{"name", "Background"},
                       {"components",
                        {{{"type", "RectTransform"},
                          {"anchorMin", {0, 0}},
                          {"anchorMax", {1, 1}},
                          {"sizeDelta", {0, 0}}},
                         {{"type", "Image"},
                          {"sprite", "art/menu_background.svg"},
                          {"color", {1, 1, 1, backgroundAlpha}}}}}};
    json label = {
        {"name", "Label"},
        {"components",
         {{{"type", "RectTransform"}, {"sizeDelta", {1200, 300}}},
          {{"type", "Text"}, {"text", "\uFEE1\uFEAE\uFEB4\uFEE3 Koocheh 123"}, {"fontSize", 60}}}}};
    return {{"objects",
             {{{"name", "Canvas"},
               {"components", {{{"type", "Canvas"}}}},
               {"children", {background, label}}}}}};
}

void Frames(benchmark::State& state, float backgroundAlpha, bool changingText) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TestWorld w;
    engine::SdlBackendOptions options;
    options.headless = true;
    std::string error;
    auto backend = engine::CreateSdlBackend(options, error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    w.world().SetBackend(backend.get());
    w.LoadJson(Scene(backgroundAlpha));
    auto* text = w.Get<engine::Text>("Canvas/Label");
    w.Frames(2);
    long n = 0;
    for (auto _ : state) {
        if (changingText) text->text = "Koocheh " + std::to_string(++n);
        w.Frames(1);
    }
    w.world().SetBackend(nullptr);
}

void BM_FrameOpaquePicture(benchmark::State& s) {
    Frames(s, 1.0f, false);
}
void BM_FrameFadedPicture(benchmark::State& s) {
    Frames(s, 0.99f, false);
}
void BM_FrameChangingLabel(benchmark::State& s) {
    Frames(s, 1.0f, true);
}

}  // namespace

// N labels on one object: a frame's cost per label stays the same as N grows (the object's
// box and fade are found once for all of them, not once per label).
void BM_FrameLabelsOnOneObject(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TestWorld w;
    engine::SdlBackendOptions options;
    options.headless = true;
    options.audio = false;
    std::string error;
    auto backend = engine::CreateSdlBackend(options, error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    w.world().SetBackend(backend.get());
    json components = {{{"type", "RectTransform"}, {"sizeDelta", {400, 60}}},
                       {{"type", "CanvasGroup"}}};
    for (int i = 0; i < state.range(0); ++i)
        components.push_back({{"type", "Text"}, {"text", "Koocheh"}, {"fontSize", 20}});
    const json labels = {{"name", "Labels"}, {"components", components}};
    const json canvas = {
        {"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", {labels}}};
    w.LoadJson({{"objects", {canvas}}});
    w.Frames(2);
    for (auto _ : state) w.Frames(1);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    w.world().SetBackend(nullptr);
}
BENCHMARK(BM_FrameLabelsOnOneObject)->Arg(50)->Arg(800)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_FrameOpaquePicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameFadedPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameChangingLabel)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
