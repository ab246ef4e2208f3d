#pragma once

#include "minigames/common/Gameplay.h"
#include "economy/PlayerWallet.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/Text.h"

// The round's clock: counts down by physics steps (held while the tutorial runs) and opens the
// game-over panel once when it reaches 0. It steps after every other component, so work that
// finishes in the round's last step is paid before the panel tells the income.
class Timer : public engine::Component {
public:
    float timeRemaining = 100;  // seconds
    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::GameObject> gameOverPanel;
    int number = 0;  // clock updates so far; the text is rewritten on every 50th

    static constexpr int kRewriteEvery = 50;

    void Start() override;
    void FixedUpdate() override;

    // The clock has run out: the game-over panel tells the round's income, and nothing more
    // is paid into it.
    bool IsOver() const { return timeRemaining <= 0; }

    // "MM:SS" of a number of seconds, never negative.
    static std::string Format(float seconds);

    static void Describe(engine::Fields<Timer>& f) {
        f.Field("timeRemaining", &Timer::timeRemaining)
            .Field("timerText", &Timer::timerText)
            .Field("gameOverPanel", &Timer::gameOverPanel)
            .Order(1000);
    }

private:
    void UpdateClock();
    void ShowClock();
};

// The pause and game-over screens' buttons. Every way out lets time run again, so the next
// scene never starts frozen.
class UIManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> pausePanel;
    engine::Ref<engine::Text> incomeText;
    engine::Ref<PlayerWallet> playerWallet;
    engine::Ref<Gameplay> gameplay;

    void OnPauseButtonClicked();
    void OnResumeButtonClicked();
    void LoadMainMenu();
    void OnRestartButtonClicked();
    void OnBackToPrisonClicked();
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
