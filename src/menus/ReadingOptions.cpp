/*
 * Passes the player's reading choices to ReadingSettings and draws the controls back from it, with
 * Show as the single path from settings to screen.
 */
#include "menus/ReadingOptions.h"

#include "core/ReadingSettings.h"
#include "platform/engine/Log.h"

void ReadingOptions::OnEnable() {
    Show();
}

void ReadingOptions::SetSpeed(std::int32_t speed) {
    // The bound value is a plain integer, so it is checked before the cast to the enum: -1 or 4 is
    // logged and changes nothing.
    if (speed < static_cast<std::int32_t>(ReadingSettings::Speed::Slow) ||
        speed > static_cast<std::int32_t>(ReadingSettings::Speed::Instant)) {
        engine::Log::Error("ReadingOptions: no text speed " + std::to_string(speed));
        return;
    }
    ReadingSettings::SetTextSpeed(static_cast<ReadingSettings::Speed>(speed));
    Show();
}

void ReadingOptions::OnLargeTextToggleClick() {
    if (const engine::Toggle* t = LargeTextToggle.Get()) ReadingSettings::SetLargeText(t->isOn);
}

void ReadingOptions::Show() {
    // The speed's enum value serves as the index into SpeedButtons, so the list must keep the
    // order of the enum.
    const auto chosen = static_cast<std::size_t>(ReadingSettings::TextSpeed());
    for (std::size_t i = 0; i < SpeedButtons.size(); ++i) {
        if (engine::Image* image = SpeedButtons[i].Get())
            image->color = i == chosen ? ChosenColor : OtherColor;
    }
    if (engine::Toggle* t = LargeTextToggle.Get())
        t->SetIsOnWithoutNotify(ReadingSettings::LargeText());
}
