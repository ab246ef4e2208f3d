/*
 * Reports the mini-game as played when its scene starts and carries out scene changes: through the
 * main manager for the story, by build index for levels.
 */
#include "minigames/common/Gameplay.h"

#include "core/MainManager.h"
#include "core/Scenes.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

void Gameplay::Start() {
    SceneController::Start();
    // With the core objects absent, the game is not reported as played.
    if (!CoreObjectsPresent()) return;
    if (MainManager* main = MainManager::Instance()) main->OnPlayedMarketGame();
}

void Gameplay::LoadMainMenu() {
    LoadPrisonScene();
}

void Gameplay::LoadPrisonScene() {
    if (MainManager* main = MainManager::Instance()) {
        main->PlayStory();
    } else {
        engine::Log::Error("Gameplay: no main manager to go back to the story with");
    }
}

void Gameplay::LoadCurrentScene() {
    Scenes::Load(MyScene, true);
}

void Gameplay::LoadLevel(int levelIndex) {
    const std::string name = Scenes::GetSceneName(static_cast<SceneEnum>(levelIndex));
    // A negative index or one with no scene name is logged and the present scene stays.
    if (levelIndex < 0 || name.empty()) {
        engine::Log::Error("Gameplay: no scene with index " + std::to_string(levelIndex));
        return;
    }
    world().LoadScene(name, engine::LoadSceneMode::Single);
}

void LevelSelect::LoadLevel(int levelIndex) {
    if (gameplay) gameplay->LoadLevel(levelIndex);
}
