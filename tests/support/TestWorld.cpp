/*
 * Runs a headless game for one test. The constructor seeds the random source, installs the
 * fixture's two stores, resets the process-wide state and only then makes the world; the
 * destructor takes this down again, world first. Scenes come in by name, from a fixture or from
 * JSON, and game time advances by stepping frames of kFrame. Controls are driven either directly,
 * by Press and Release, or through the pointer input, by PointerTap.
 */
#include "TestWorld.h"

#include <cstdlib>

#include "app/GameComponents.h"
#include "core/GameSettings.h"
#include "core/Scenes.h"
#include "economy/BoosterDB.h"
#include "economy/CurrencyDB.h"
#include "economy/CurrencyShopHook.h"
#include "economy/PlayerWallet.h"
#include "interaction/ConversationLink.h"
#include "platform/audio/AudioMixer.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/JavaBridge.h"
#include "platform/device/OpenURL.h"
#include "platform/device/WallClock.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneLoader.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/GameBackend.h"
#include "platform/store/Preferences.h"
#include "platform/store/SaveStatus.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiLayout.h"
#include "platform/video/MemoryMedia.h"
#include "story/StoryData.h"

namespace {

// Every process-wide value of the engine and the game, back to the state of a fresh run.
void ResetGlobals() {
    store::SaveStatus::Reset();
    engine::Input::Reset();
    engine::AudioMixer::Reset();
    engine::Screen::Reset();
    services::Analytics::Reset();
    CurrencyShopHook::Reset();
    CurrencyDB::Reset();
    BoosterDB::Reset();
    PlayerWallet::Reset();
    interaction::Conversations::Reset();
    engine::MemoryMedia::Reset();
    StoryData::Reset();
    GameSettings::Reset();
    device::DeviceInfo::Reset();
    services::GameBackend::Install(nullptr);
    device::JavaBridge::Install(nullptr);
    device::WallClock::Install(nullptr);
    services::AdNetwork::Install(nullptr);
    device::SetUrlOpener(nullptr);
}

}  // namespace

TestWorld::TestWorld(std::uint64_t seed) {
    // The variable's presence alone turns the echo on, whatever its value.
    engine::Log::SetEcho(std::getenv("KOOCHEH_TEST_LOG") != nullptr);
    engine::Log::SetCapture(true);
    engine::Log::ClearCaptured();
    engine::Random::Seed(seed);
    store::Preferences::Install(&plain, &protectedStore);
    ResetGlobals();
    RegisterGameComponents();
    world_ = std::make_unique<engine::World>(KOOCHEH_CONTENT_DIR);
    world_->SetBackend(&backend_);
    world_->loader().AddSceneFolder(std::filesystem::path(KOOCHEH_FIXTURES_DIR) / "scenes");
}

TestWorld::~TestWorld() {
    // The world goes before the reset, so that whatever its teardown leaves in the globals is
    // cleared as well, and while the stores are still installed.
    world_.reset();
    ResetGlobals();
    // The stores are members and die after this body, so they are uninstalled here while they
    // still exist.
    store::Preferences::Install(nullptr, nullptr);
    engine::Log::SetCapture(false);
    engine::Log::ClearCaptured();
}

bool TestWorld::LoadScene(const std::string& name, engine::LoadSceneMode mode) {
    return world_->LoadSceneNow(name, mode);
}

bool TestWorld::LoadFixture(const std::string& name, engine::LoadSceneMode mode) {
    return world_->LoadSceneFile(std::filesystem::path(KOOCHEH_FIXTURES_DIR) / (name + ".json"),
                                 mode);
}

bool TestWorld::LoadJson(const nlohmann::json& scene, const std::string& name,
                         engine::LoadSceneMode mode) {
    auto built = world_->loader().Build(scene, name + ".json", name);
    if (!built) return false;
    return world_->AdoptScene(std::move(built), mode);
}

void TestWorld::Frames(int count) {
    for (int i = 0; i < count; ++i) world_->Step(kFrame);
}

void TestWorld::Seconds(float seconds) {
    // Rounds to the nearest whole frame: 0.02 s is 0.6 of a frame and gives 1, 0.01 s is 0.3 and
    // gives 0.
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    Frames(frames);
}

bool TestWorld::Press(const std::string& path) {
    engine::Selectable* control = Get<engine::Selectable>(path);
    if (!control || !control->CanInteract()) return false;
    control->Press();
    return true;
}

bool TestWorld::Release(const std::string& path) {
    engine::Selectable* control = Get<engine::Selectable>(path);
    // Needs an earlier Press that still holds; a control that is not pressed gives false.
    if (!control || !control->IsPressed()) return false;
    control->Release(true);
    return true;
}

bool TestWorld::Tap(const std::string& path) {
    // No frame is stepped between the two, and a refused press skips the release.
    return Press(path) && Release(path);
}

bool TestWorld::PointerTap(const std::string& path) {
    const engine::GameObject* o = Find(path);
    if (!o) return false;
    // The rectangle is measured once, before the first frame, so press and lift use the same point
    // even if the object moves in between. The result says that the object existed, not that it
    // reacted.
    const engine::Rect r = engine::UiLayout::RectOf(*o);
    for (const bool held : {true, false}) {
        engine::Input::BeginFrame();
        engine::Input::SetPointer({r.x + r.width / 2, r.y + r.height / 2});
        engine::Input::SetPointerHeld(held);
        Frames(1);
    }
    return true;
}

int TestWorld::ErrorLines() const {
    int n = 0;
    for (const auto& line : engine::Log::Captured()) {
        if (line.level == engine::LogLevel::Error) ++n;
    }
    return n;
}
