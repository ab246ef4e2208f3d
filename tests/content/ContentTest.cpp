// Every scene under content/scenes must build: known component types and fields, values of the
// right type, links that resolve. A broken scene would otherwise show up only when played.

#include <filesystem>

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/engine/SceneLoader.h"

namespace {

TEST(ContentTest, EverySceneBuilds) {
    TestWorld w;
    const std::filesystem::path scenes = std::filesystem::path(KOOCHEH_CONTENT_DIR) / "scenes";
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(scenes)) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().filename().string());
        engine::Log::ClearCaptured();
        auto scene = w.world().loader().LoadFile(entry.path(), entry.path().stem().string());
        EXPECT_NE(scene, nullptr) << (engine::Log::Captured().empty()
                                          ? std::string()
                                          : engine::Log::Captured().back().text);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
