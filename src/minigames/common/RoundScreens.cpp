/*
 * Runs the round's countdown and the switching of time around the pause and game-over screens.
 * Timer opens the game-over panel, whose OnEnable writes the income and sets the time scale to 0,
 * and whose OnDisable sets it back to 1. The UIManager buttons write that same global scale, so
 * the last call decides whether time runs.
 */
#include "minigames/common/GameOverPanel.h"
#include "minigames/common/Timer.h"
#include "minigames/common/UIManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "addons/TutManager.h"
#include "core/Scenes.h"
#include "platform/engine/Time.h"

namespace {

void Run(bool on) {
    engine::Time::SetTimeScale(on ? 1.0f : 0.0f);
}

}  // namespace

void Timer::Start() {
    ShowClock();
}

void Timer::FixedUpdate() {
    if (const TutManager* t = TutManager::Instance(); t && t->HoldsTheClock()) return;
    // The step that crosses zero does not open the panel; the following one does. From 0.01 with a
    // step of 0.02 the value becomes -0.01, IsOver is already true, and the next step opens the
    // panel and sets 0.
    if (timeRemaining > 0) {
        timeRemaining -= engine::Time::fixedDeltaTime();
    } else {
        if (gameOverPanel && gameOverPanel->activeSelf()) return;
        // A round the player is leaving (back or restart from the pause panel) has no end to
        // tell, and the panel would stop time under the black page.
        if (Scenes::IsLeaving()) return;
        if (gameOverPanel) gameOverPanel->SetActive(true);
        timeRemaining = 0;
    }
    UpdateClock();
}

void Timer::UpdateClock() {
    // Counting starts at 0, so the first step rewrites the text, then steps 50 and 100 later; at
    // 0.02 a step that is once a second.
    if (number % kRewriteEvery == 0) ShowClock();
    ++number;
}

void Timer::ShowClock() {
    if (timerText) timerText->text = Format(timeRemaining);
}

std::string Timer::Format(float seconds) {
    // 90.7 seconds gives 1 minute and a remainder of 30.7, hence "01:30". The lower bound turns a
    // slight overshoot such as -0.01 into "00:00".
    const int minutes = std::max(0, static_cast<int>(std::floor(seconds / 60)));
    const int rest = std::max(0, static_cast<int>(std::floor(std::fmod(seconds, 60.0f))));
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, rest);
    return text;
}

void UIManager::OnPauseButtonClicked() {
    Run(false);
    if (pausePanel) pausePanel->SetActive(true);
}

void UIManager::OnResumeButtonClicked() {
    if (pausePanel) pausePanel->SetActive(false);
    Run(true);
}

void UIManager::LoadMainMenu() {
    if (gameplay) gameplay->LoadMainMenu();
    Run(true);
}

void UIManager::OnRestartButtonClicked() {
    Run(true);
    if (gameplay) gameplay->LoadCurrentScene();
}

void UIManager::OnBackToPrisonClicked() {
    if (gameplay) gameplay->LoadPrisonScene();
    Run(true);
}

void UIManager::SetIncomeValueText() {
    if (incomeText && playerWallet) incomeText->text = std::to_string(playerWallet->roundIncome);
}

void GameOverPanel::OnEnable() {
    if (uiManager) uiManager->SetIncomeValueText();
    Run(false);
}

void GameOverPanel::OnDisable() {
    Run(true);
}
