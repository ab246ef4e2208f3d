/*
 * Turns the frame's pointer and touch states into Press and Release calls on widgets. Run sends
 * the main pointer and then each touch through Route, which asks WidgetAt for the target and
 * remembers the held widget in a slot belonging to that pointer or finger. A release goes to the
 * remembered widget, not to whatever lies under the point by then.
 */
#include "platform/ui/UiInputSystem.h"

#include <algorithm>
#include <vector>

#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiLayout.h"

namespace engine {
namespace {

Selectable* WidgetOn(const GameObject& o) {
    for (Selectable* s : o.GetComponents<Selectable>()) {
        if (s->isActiveAndEnabled()) return s;
    }
    return nullptr;
}

bool IsRaycastImage(const GameObject& o) {
    for (const Image* image : o.GetComponents<Image>()) {
        if (image->isActiveAndEnabled() && image->raycastTarget) return true;
    }
    return false;
}

// False when a canvas group between the object and its canvas lets rays pass through.
bool BlocksRaycasts(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent()) {
        for (const CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (g->enabled() && !g->blocksRaycasts) return false;
        }
        if (o->GetComponent<Canvas>()) break;
    }
    return true;
}

}  // namespace

Selectable* UiInputSystem::WidgetAt(World& world, Vec2 point) {
    const std::vector<GameObject*> objects = UiLayout::ScreenObjectsInDrawOrder(world);
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        const GameObject& o = **it;
        if (!BlocksRaycasts(o) || !UiLayout::RectOf(o).Contains(point)) continue;
        const bool image = IsRaycastImage(o);
        Selectable* widget = WidgetOn(o);
        if (!widget && image) {
            for (const GameObject* p = o.Parent(); p && !widget; p = p->Parent()) {
                widget = WidgetOn(*p);
            }
        }
        // A widget that refuses input and has no raycast image on its object doesn't stop the
        // search; what is drawn behind it may still take the press.
        if (widget && widget->CanInteract()) return widget;
        if (image) return nullptr;
    }
    return nullptr;
}

// Down is handled before up, so a tap that starts and ends within one frame still presses,
// releases and clicks.
void UiInputSystem::Route(World& world, Vec2 point, bool down, bool up, Ref<Selectable>& pressed) {
    if (down) {
        pressed = nullptr;
        if (Selectable* widget = WidgetAt(world, point)) {
            widget->Press();
            if (widget->IsPressed()) pressed = widget;
        }
    }
    if (up) {
        Selectable* widget = pressed.Get();
        // The slot is emptied before Release runs subscribers, so they no longer find this widget
        // held.
        pressed = nullptr;
        if (widget) widget->Release(WidgetAt(world, point) == widget);
    }
}

void UiInputSystem::Run(Phase phase, World& world) {
    if (phase != Phase::Input) return;
    Route(world, Input::pointerPosition(), Input::pointerDown(), Input::pointerUp(), pressed_);
    for (const Input::Touch& touch : Input::touches()) {
        auto held = std::find_if(touchPressed_.begin(), touchPressed_.end(),
                                 [&](const HeldByTouch& h) { return h.id == touch.id; });
        if (held == touchPressed_.end()) {
            // A finger gets its entry only when it goes down; one first seen in mid-touch is
            // skipped.
            if (!touch.down) continue;
            held = touchPressed_.insert(touchPressed_.end(), {touch.id, nullptr});
        }
        Route(world, touch.position, touch.down, touch.up, held->widget);
        // Erased only after Route has seen the release, which needs the entry's widget.
        if (!touch.held) touchPressed_.erase(held);
    }
}

}  // namespace engine
