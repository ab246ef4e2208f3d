// Scene files: parsed as the loader parses them, built, adopted and run for two frames, with
// the game's components and the game's content around them (prefabs and data assets resolve).
#include <cstdint>

#include "FuzzContent.h"
#include "TestWorld.h"
#include "platform/engine/Assets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::JsonProblem problem;
    const auto scene = engine::ParseJson(fuzz::Text(data, size), problem);
    if (!scene) return 0;
    TestWorld w;
    fuzz::Quiet();
    if (w.LoadJson(*scene, "Fuzz")) w.Frames(2);
    return 0;
}
