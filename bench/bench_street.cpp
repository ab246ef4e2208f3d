// One frame of the street as the game plays it (update, fixed steps with the physics, the
// animators, visibility, and the build of the draw lists; no drawing): the Story_City scene
// with its content and the character walking, against the same with 200 more sprites and 50
// more triggers along the alley. The figure to watch is the frame time with the extra load.
// BM_StreetFrameWithOverlappingTriggers/N: N still triggers crowded into the alley, every one
// overlapping many others; only the moving side (the character) is looked up, so the frame
// grows with N at most linearly.

#include <benchmark/benchmark.h>

#include "TestWorld.h"
#include "core/Scenes.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/DrawOrder.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiLayout.h"
#include "street/Story_CharacterMove.h"
#include "street/Story_GamePlay.h"

namespace {

void AddLoad(engine::World& world) {
    engine::GameObject* env = world.Find("Story_City/Environments/Koocheh");
    engine::GameObject& extra = world.CreateObject("BenchLoad", env);
    for (int i = 0; i < 200; ++i) {
        engine::GameObject& o = world.CreateObject("Sprite" + std::to_string(i), &extra);
        o.transform.localPosition = {-24.0f + 0.24f * static_cast<float>(i), -2.0f + (i % 5)};
        auto& s = o.AddComponent<engine::SpriteRenderer>();
        s.sprite = i % 2 ? "art/street/pots.svg" : "art/street/lamp.svg";
        s.size = {1, 1};
    }
    for (int i = 0; i < 50; ++i) {
        engine::GameObject& o = world.CreateObject("Trigger" + std::to_string(i), &extra);
        o.transform.localPosition = {-22.0f + 0.9f * static_cast<float>(i), -2.0f};
        auto& c = o.AddComponent<engine::BoxCollider2D>();
        c.isTrigger = true;
        c.size = {0.6f, 2};
    }
}

// `count` still triggers over the alley's middle, each 2 units wide, 0.01 units apart.
void AddTriggers(engine::World& world, int count) {
    engine::GameObject* env = world.Find("Story_City/Environments/Koocheh");
    engine::GameObject& extra = world.CreateObject("BenchTriggers", env);
    for (int i = 0; i < count; ++i) {
        engine::GameObject& o = world.CreateObject("Trigger" + std::to_string(i), &extra);
        o.transform.localPosition = {-8.0f + 0.01f * static_cast<float>(i), -2.0f};
        auto& c = o.AddComponent<engine::BoxCollider2D>();
        c.isTrigger = true;
        c.size = {2, 2};
    }
}

void StreetFrames(benchmark::State& state, bool extraLoad, int triggers = 0) {
    TestWorld w;
    w.LoadScene("Core");
    w.StepUntil([] { return Scenes::CurrentScene() == SceneEnum::Menu; });
    Scenes::Load(SceneEnum::Story_City, true);
    w.StepUntil([] { return Scenes::CurrentScene() == SceneEnum::Story_City; });
    Story_GamePlay* game = Story_GamePlay::Instance();
    if (!game || !game->MyCharacter) {
        state.SkipWithError("the street did not start");
        return;
    }
    if (extraLoad) AddLoad(w.world());
    if (triggers > 0) AddTriggers(w.world(), triggers);
    w.Frames(2);
    Story_CharacterMove& character = *game->MyCharacter;
    bool right = true;
    character.OnClickRight_Down();
    std::size_t drawn = 0;
    for (auto _ : state) {
        // Back and forth along the alley, so the camera follows and triggers come and go.
        if (right && character.X() > 20) {
            character.OnClickRight_Up();
            character.OnClickLeft_Down();
            right = false;
        } else if (!right && character.X() < -20) {
            character.OnClickLeft_Up();
            character.OnClickRight_Down();
            right = true;
        }
        w.Frames(1);
        drawn = engine::DrawOrder::WorldItems(w.world()).size() +
                engine::UiLayout::ScreenObjectsInDrawOrder(w.world()).size();
        benchmark::DoNotOptimize(drawn);
    }
    state.counters["drawn"] = static_cast<double>(drawn);
}

void BM_StreetFrame(benchmark::State& s) {
    StreetFrames(s, false);
}
void BM_StreetFrameWith200SpritesAnd50Triggers(benchmark::State& s) {
    StreetFrames(s, true);
}
void BM_StreetFrameWithOverlappingTriggers(benchmark::State& s) {
    StreetFrames(s, false, static_cast<int>(s.range(0)));
}

}  // namespace

BENCHMARK(BM_StreetFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StreetFrameWith200SpritesAnd50Triggers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StreetFrameWithOverlappingTriggers)
    ->Arg(400)
    ->Arg(800)
    ->Arg(1600)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
