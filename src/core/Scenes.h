#pragma once

#include <functional>
#include <string>

#include "core/SceneEnum.h"
#include "platform/engine/Event.h"

// The static scene switcher: every change of scene goes through Load, which covers it with the
// core's black page when the core objects are there.
class Scenes {
public:
    using OnLoadSceneDelegate = std::function<void(SceneEnum currentScene)>;

    static std::string GetSceneName(SceneEnum scene);
    static void Load(SceneEnum scene, bool withBlackPage);
    static void SetCatchScene(SceneEnum scene);
    static void LoadStartScene();
    static void SceneLoaded(SceneEnum scene);
    static void HideBlackPage();
    // A change of scene is under way behind the black page: the scene on screen is being left.
    static bool IsLeaving();
    static void LoadAdditive(const std::string& name);
    static void LoadScene(const std::string& name);

    static SceneEnum CurrentScene() { return _currentScene; }
    static SceneEnum LastScene() { return _lastScene; }

    static inline std::string CatchScene;
    static inline SceneEnum CatchSceneEnum = SceneEnum::Menu;
    // Raised when a newly loaded scene has become visible.
    static inline engine::Event<SceneEnum> OnLoadSceneEvent;

    // Back to the state of a fresh run (a new test world).
    static void Reset();

private:
    static inline SceneEnum _currentScene = SceneEnum::Core;
    static inline SceneEnum _lastScene = SceneEnum::Core;
};
