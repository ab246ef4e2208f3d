/*
 * Sends a scene started without a Core through the core scene first.
 */
#include "core/SceneController.h"

#include "core/Core.h"
#include "core/Scenes.h"

bool SceneController::CoreObjectsPresent() {
    return Core::Instance() != nullptr;
}

void SceneController::Start() {
    if (!CoreObjectsPresent()) {
        Scenes::SetCatchScene(MyScene);
        Scenes::Load(SceneEnum::Core, true);
        return;
    }
    // Recorded before the page lifts, because Scenes::HideBlackPage announces the current scene.
    Scenes::SceneLoaded(MyScene);
    if (!ManualBlackPageHiding) HideBlackPage();
}

void SceneController::HideBlackPage() {
    Scenes::HideBlackPage();
}
