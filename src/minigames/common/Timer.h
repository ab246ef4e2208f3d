#pragma once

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
