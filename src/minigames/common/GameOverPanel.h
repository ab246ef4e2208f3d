#pragma once

#include "minigames/common/UIManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

// On the game-over panel: showing it tells the round's income and stops time; hiding it lets
// time run again.
class GameOverPanel : public engine::Component {
public:
    engine::Ref<UIManager> uiManager;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(engine::Fields<GameOverPanel>& f) {
        f.Field("uiManager", &GameOverPanel::uiManager);
    }
};
