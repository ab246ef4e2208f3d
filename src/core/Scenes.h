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

    // What the switcher remembers lives as long as the running world, so a new world (a new
    // run, a test) starts from the first scene with nothing recorded. Without a world, the
    // state of a fresh run.
    static SceneEnum CurrentScene();
    static SceneEnum LastScene();
    // The scene to open once the core objects are up (the menu unless another was recorded).
    static std::string CatchScene();
    static SceneEnum CatchSceneEnum();
    // Raised when a newly loaded scene has become visible. Needs a running world.
    static engine::Event<SceneEnum>& OnLoadSceneEvent();
};
