/*
 * Declares the handlers behind the pause and game-over buttons, registered as named actions in
 * Describe. They work through the linked references and skip those that are absent. Pausing and
 * leaving meet in the global time scale, which the handlers change directly.
 */
#pragma once

#include "economy/PlayerWallet.h"
#include "minigames/common/Gameplay.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/Text.h"

// The pause and game-over screens' buttons. Every way out lets time run again, so the next
// scene never starts frozen.
class UIManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> pausePanel;
    engine::Ref<engine::Text> incomeText;
    engine::Ref<PlayerWallet> playerWallet;
    engine::Ref<Gameplay> gameplay;

    void OnPauseButtonClicked();
    // Hides the panel first, then sets the time scale to 1, whatever it was before.
    void OnResumeButtonClicked();
    // Time runs again even if gameplay is absent, although no scene is loaded then.
    void LoadMainMenu();
    void OnRestartButtonClicked();
    void OnBackToPrisonClicked();
    // Copies roundIncome as it stands, so later changes need another call. GameOverPanel calls it
    // on being enabled, just before stopping time.
    void SetIncomeValueText();

    static void Describe(engine::Fields<UIManager>& f) {
        f.Field("pausePanel", &UIManager::pausePanel)
            .Field("incomeText", &UIManager::incomeText)
            .Field("playerWallet", &UIManager::playerWallet)
            .Field("gameplay", &UIManager::gameplay)
            .Action("OnPauseButtonClicked", &UIManager::OnPauseButtonClicked)
            .Action("OnResumeButtonClicked", &UIManager::OnResumeButtonClicked)
            .Action("LoadMainMenu", &UIManager::LoadMainMenu)
            .Action("OnRestartButtonClicked", &UIManager::OnRestartButtonClicked)
            .Action("OnBackToPrisonClicked", &UIManager::OnBackToPrisonClicked)
            .Action("SetIncomeValueText", &UIManager::SetIncomeValueText);
    }
};
