// One frame of a world full of objects: with a trivial Update on each, and with none that
// overrides Update (which the frame should not visit at all).

#include <benchmark/benchmark.h>

#include "platform/engine/World.h"

namespace {

class Spinner : public engine::Component {
public:
    void Update() override { angle += 1.0f; }
    float angle = 0;
};

class Still : public engine::Component {};

template <class C>
void Frame(benchmark::State& state) {
    engine::World world(".");
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) world.CreateObject("o").AddComponent<C>();
    world.Step(1.0f / 30);  // every Start runs here
    for (auto _ : state) world.Step(1.0f / 30);
    state.counters["components"] = count;
    state.counters["per_component"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FrameWithUpdates(benchmark::State& state) {
    Frame<Spinner>(state);
}
void BM_FrameWithoutUpdates(benchmark::State& state) {
    Frame<Still>(state);
}

}  // namespace

BENCHMARK(BM_FrameWithUpdates)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithoutUpdates)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
