#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/store/MemoryStore.h"

// A headless game for one test: fresh in-memory stores, seeded random, captured log lines, the
// game's statics reset, and a fixed frame time of 1/30 s. Only one exists at a time.
class TestWorld {
public:
    static constexpr float kFrame = 1.0f / 30.0f;

    explicit TestWorld(std::uint64_t seed = 1);
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    engine::World& world() { return *world_; }

    // A scene from content/scenes, at once.
    bool LoadScene(const std::string& name,
                   engine::LoadSceneMode mode = engine::LoadSceneMode::Single);
    // A scene from tests/fixtures/<name>.json.
    bool LoadFixture(const std::string& name,
                     engine::LoadSceneMode mode = engine::LoadSceneMode::Single);
    // A scene written in the test itself.
    bool LoadJson(const nlohmann::json& scene, const std::string& name = "Test",
                  engine::LoadSceneMode mode = engine::LoadSceneMode::Single);

    void Frames(int count);
    void Seconds(float seconds);
    // Steps until `done` holds or `maxSeconds` have passed; true if it held.
    template <class Pred>
    bool StepUntil(Pred done, float maxSeconds = 10) {
        for (float t = 0; t < maxSeconds; t += kFrame) {
            if (done()) return true;
            world_->Step(kFrame);
        }
        return done();
    }

    engine::GameObject* Find(const std::string& path) const { return world_->Find(path); }
    template <class T>
    T* Get(const std::string& path) const {
        engine::GameObject* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }

    // Press and release (a click) on the button at `path`; false when there is no button that
    // takes input there.
    bool Tap(const std::string& path);
    bool Press(const std::string& path);
    bool Release(const std::string& path);
    // A tap as a player makes it: the pointer held down over the middle of the laid-out object at
    // `path` for one frame and lifted the next, through the input routing; false when there is no
    // such object.
    bool PointerTap(const std::string& path);

    bool Logged(const std::string& text) const { return engine::Log::Contains(text); }
    int Count(const std::string& text) const { return engine::Log::Count(text); }
    int ErrorLines() const;

    store::MemoryStore plain;
    store::MemoryStore protectedStore;

private:
    engine::HeadlessBackend backend_;
    std::unique_ptr<engine::World> world_;
};
