#pragma once

#include "core/SceneController.h"

// The controller of a mini-game scene: the base start-up, then it tells the main manager that
// a market game has been played; its ways out go back to the story or start the round again.
class Gameplay : public SceneController {
public:
    void Start() override;

    void LoadMainMenu();
    void LoadCurrentScene();
    void LoadPrisonScene();
    // The scene with that build index (its SceneEnum value), at once, without the black page.
    void LoadLevel(int levelIndex);

    static void Describe(engine::Fields<Gameplay>& f) {
        SceneController::Describe(f);
        f.Action("LoadMainMenu", &Gameplay::LoadMainMenu)
            .Action("LoadCurrentScene", &Gameplay::LoadCurrentScene)
            .Action("LoadPrisonScene", &Gameplay::LoadPrisonScene)
            .Action("LoadLevel", &Gameplay::LoadLevel);
    }
};

// For a level button.
class LevelSelect : public engine::Component {
public:
    engine::Ref<Gameplay> gameplay;

    void LoadLevel(int levelIndex);

    static void Describe(engine::Fields<LevelSelect>& f) {
        f.Field("gameplay", &LevelSelect::gameplay).Action("LoadLevel", &LevelSelect::LoadLevel);
    }
};
