#include "core/Scenes.h"

#include "core/BlackPage.h"
#include "core/Core.h"
#include "core/ErrorScreen.h"
#include "core/MainMusic.h"
#include "core/MessageWindow.h"
#include "platform/engine/Log.h"
#include "platform/engine/System.h"
#include "platform/engine/World.h"

namespace {

// The switcher's memory, kept by the world as one of its parts; it has nothing to do in the
// frame.
struct SceneFlow final : engine::System {
    SceneEnum currentScene = SceneEnum::Core;
    SceneEnum lastScene = SceneEnum::Core;
    SceneEnum catchScene = SceneEnum::Menu;
    engine::Event<SceneEnum> onLoadScene;

    void Run(engine::Phase, engine::World&) override {}
};

SceneFlow* Flow() {
    engine::World* world = engine::World::TryCurrent();
    return world ? &world->GetSystem<SceneFlow>() : nullptr;
}

// Told to the player when a scene did not load (display form): "This part of the game did not
// open." and "Try again."
constexpr const char* kNotLoadedLine1 = ".ﺪﺸﻧ ﺯﺎﺑ ﯼﺯﺎﺑ ﺶﺨﺑ ﻦﯾﺍ";
constexpr const char* kNotLoadedLine2 = ".ﺪﯿﻨﮐ ﻥﺎﺤﺘﻣﺍ ﻩﺭﺎﺑﻭﺩ";

BlackPage* CoreBlackPage() {
    Core* core = Core::Instance();
    return core ? core->BlackPageRefrence.Get() : nullptr;
}

// The scenes that were live stay live, and the player must not be left before a black page: it
// is lifted off them, without announcing them as newly shown, and the player is told.
void OnSceneNotLoaded() {
    const engine::Scene* live = engine::World::Current().ActiveScene();
    engine::Log::Info("Scenes: the scene did not load; staying in " +
                      (live ? live->name() : std::string("no scene")));
    BlackPage* page = CoreBlackPage();
    // A fade to black still running belongs to a later change of scene.
    if (page && page->IsBlack() && !page->ShowPending()) page->Hide({});
    if (MessageWindow* box = MessageWindow::Instance()) {
        box->ShowMessage(kNotLoadedLine1, kNotLoadedLine2);
    } else {
        // The message box lives in the Core: without it, the program's own screen.
        ErrorScreen::Show();
    }
}

void LoadSingle(const std::string& name) {
    engine::World::Current().LoadScene(name, engine::LoadSceneMode::Single, OnSceneNotLoaded);
}

void LoadNow(SceneEnum scene) {
    LoadSingle(Scenes::GetSceneName(scene));
}

}  // namespace

std::string Scenes::GetSceneName(SceneEnum scene) {
    const auto index = static_cast<std::size_t>(scene);
    const auto& names = engine::EnumNames<SceneEnum>::names;
    return index < names.size() ? std::string(names[index]) : std::string();
}

void Scenes::Load(SceneEnum scene, bool withBlackPage) {
    BlackPage* page = withBlackPage ? CoreBlackPage() : nullptr;
    if (!page) {
        LoadNow(scene);
        return;
    }
    page->Show([scene] { LoadNow(scene); }, true);
}

bool Scenes::IsLeaving() {
    const BlackPage* page = CoreBlackPage();
    return page && page->ShowPending();
}

SceneEnum Scenes::CurrentScene() {
    const SceneFlow* flow = Flow();
    return flow ? flow->currentScene : SceneEnum::Core;
}

SceneEnum Scenes::LastScene() {
    const SceneFlow* flow = Flow();
    return flow ? flow->lastScene : SceneEnum::Core;
}

std::string Scenes::CatchScene() {
    return GetSceneName(CatchSceneEnum());
}

SceneEnum Scenes::CatchSceneEnum() {
    const SceneFlow* flow = Flow();
    return flow ? flow->catchScene : SceneEnum::Menu;
}

engine::Event<SceneEnum>& Scenes::OnLoadSceneEvent() {
    return engine::World::Current().GetSystem<SceneFlow>().onLoadScene;
}

void Scenes::SetCatchScene(SceneEnum scene) {
    if (SceneFlow* flow = Flow()) flow->catchScene = scene;
}

void Scenes::LoadStartScene() {
    Load(CatchSceneEnum(), true);
}

void Scenes::SceneLoaded(SceneEnum scene) {
    if (SceneFlow* flow = Flow()) {
        flow->lastScene = flow->currentScene;
        flow->currentScene = scene;
    }
    MainMusic* music = MainMusic::Instance();
    if (!music) return;
    if (scene == SceneEnum::Core || scene == SceneEnum::Menu || scene == SceneEnum::Connection) {
        music->Play();
    } else if (GetSceneName(scene) != "") {
        music->Stop();
    }
}

void Scenes::HideBlackPage() {
    BlackPage* page = CoreBlackPage();
    // The page is going down for a change of scene: the scene being left is not the one to
    // announce, and the change must happen (its caller has already acted on it). The scene
    // that comes up lifts the page.
    if (page && page->ShowPending()) {
        engine::Log::Info("HideBlackPage: a change of scene is under way; the page stays down");
        return;
    }
    if (page && page->IsBlack()) {
        page->Hide([] { OnLoadSceneEvent().Raise(CurrentScene()); });
        return;
    }
    OnLoadSceneEvent().Raise(CurrentScene());
}

void Scenes::LoadAdditive(const std::string& name) {
    engine::World::Current().LoadScene(name, engine::LoadSceneMode::Additive);
}

void Scenes::LoadScene(const std::string& name) {
    LoadSingle(name);
}
