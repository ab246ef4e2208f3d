#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/System.h"
#include "platform/ui/Selectable.h"

namespace engine {

// Pointer routing for screen-space UI. At the input phase of each frame a pointer that went
// down presses the topmost widget (Button or Toggle) under it, and a pointer that went up
// releases that widget, which clicks only when the pointer is still over it.
//
// What is "under the pointer" is decided top to bottom in drawing order: an object counts when
// its rectangle holds the point and no enabled canvas group above it has blocksRaycasts off.
// A widget that takes input there wins; a raycast-target Image stops the search (it hands the
// press to the nearest widget among its ancestors if that one takes input), so a full-screen
// backdrop of a modal box shields whatever is drawn behind it.
//
// Further touches (fingers beyond the first) are routed the same way, each holding its own
// widget, so a finger can hold one button while another taps a second.
//
// Created by the first widget that wakes in a world, so every world with UI has one.
class UiInputSystem : public System {
public:
    void Run(Phase phase, World& world) override;

    // The widget a press at `point` (reference-canvas units) goes to; nullptr when nothing
    // that takes input is topmost there.
    static Selectable* WidgetAt(World& world, Vec2 point);
    // The widget held down by the pointer, if any.
    Selectable* Pressed() const { return pressed_.Get(); }

private:
    struct HeldByTouch {
        std::int64_t id;
        Ref<Selectable> widget;
    };

    void Route(World& world, Vec2 point, bool down, bool up, Ref<Selectable>& pressed);

    Ref<Selectable> pressed_;
    std::vector<HeldByTouch> touchPressed_;
};

}  // namespace engine
