#include "core/Scenes.h"

#include "core/BlackPage.h"
#include "core/Core.h"
#include "core/MainMusic.h"
#include "platform/engine/World.h"

namespace {

void LoadNow(SceneEnum scene) {
    engine::World::Current().LoadScene(Scenes::GetSceneName(scene), engine::LoadSceneMode::Single);
}

BlackPage* CoreBlackPage() {
    Core* core = Core::Instance();
    return core ? core->BlackPageRefrence.Get() : nullptr;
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

void Scenes::SetCatchScene(SceneEnum scene) {
    CatchScene = GetSceneName(scene);
    CatchSceneEnum = scene;
}

void Scenes::LoadStartScene() { Load(CatchSceneEnum, true); }

void Scenes::SceneLoaded(SceneEnum scene) {
    _lastScene = _currentScene;
    _currentScene = scene;
    MainMusic* music = MainMusic::Instance();
    if (!music) return;
    if (scene == SceneEnum::Core || scene == SceneEnum::Menu) {
        music->Play();
    } else if (GetSceneName(scene) != "") {
        music->Stop();
    }
}

void Scenes::HideBlackPage() {
    BlackPage* page = CoreBlackPage();
    if (page && page->IsBlack()) {
        page->Hide([] { OnLoadSceneEvent.Raise(CurrentScene()); });
        return;
    }
    OnLoadSceneEvent.Raise(CurrentScene());
}

void Scenes::LoadAdditive(const std::string& name) {
    engine::World::Current().LoadScene(name, engine::LoadSceneMode::Additive);
}

void Scenes::LoadScene(const std::string& name) {
    engine::World::Current().LoadScene(name, engine::LoadSceneMode::Single);
}

void Scenes::Reset() {
    _currentScene = SceneEnum::Core;
    _lastScene = SceneEnum::Core;
    CatchScene.clear();
    CatchSceneEnum = SceneEnum::Menu;
    OnLoadSceneEvent.Clear();
}
