#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"

// The reading part of an options window: one button per text speed (slow, normal, fast,
// instant; the saved one stands out) and the large-text switch. It keeps to its own object, so
// any window can host it; it shows the saved settings whenever that object is switched on, and
// a choice is saved and used from the next line typed on.
class ReadingOptions : public engine::Component {
public:
    std::vector<engine::Ref<engine::Image>> SpeedButtons;  // slow, normal, fast, instant
    engine::Ref<engine::Toggle> LargeTextToggle;
    engine::Color ChosenColor{0x3b / 255.0f, 0x7d / 255.0f, 0x3a / 255.0f, 1};
    engine::Color OtherColor{0x7a / 255.0f, 0x52 / 255.0f, 0x30 / 255.0f, 1};

    void OnEnable() override;
    // Bound to the speed buttons with their speed (0 slow to 3 instant).
    void SetSpeed(std::int32_t speed);
    void OnLargeTextToggleClick();

    static void Describe(engine::Fields<ReadingOptions>& f) {
        f.Field("SpeedButtons", &ReadingOptions::SpeedButtons)
            .Field("LargeTextToggle", &ReadingOptions::LargeTextToggle)
            .Field("ChosenColor", &ReadingOptions::ChosenColor)
            .Field("OtherColor", &ReadingOptions::OtherColor)
            .Action("SetSpeed", &ReadingOptions::SetSpeed)
            .Action("OnLargeTextToggleClick", &ReadingOptions::OnLargeTextToggleClick);
    }

private:
    void Show();
};
