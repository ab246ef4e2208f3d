#include "platform/ui/UiInputSystem.h"

#include <vector>

#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiLayout.h"

namespace engine {
namespace {

Component* WidgetOn(const GameObject& o) {
    if (Button* b = o.GetComponent<Button>(); b && b->isActiveAndEnabled()) return b;
    if (Toggle* t = o.GetComponent<Toggle>(); t && t->isActiveAndEnabled()) return t;
    return nullptr;
}

bool TakesInput(Component* widget) {
    if (auto* b = dynamic_cast<Button*>(widget)) return b->CanInteract();
    if (auto* t = dynamic_cast<Toggle*>(widget)) return t->CanInteract();
    return false;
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

void Press(Component* widget) {
    if (auto* b = dynamic_cast<Button*>(widget))
        b->Press();
    else if (auto* t = dynamic_cast<Toggle*>(widget))
        t->Press();
}

bool IsPressed(Component* widget) {
    if (auto* b = dynamic_cast<Button*>(widget)) return b->IsPressed();
    if (auto* t = dynamic_cast<Toggle*>(widget)) return t->IsPressed();
    return false;
}

void Release(Component* widget, bool over) {
    if (auto* b = dynamic_cast<Button*>(widget))
        b->Release(over);
    else if (auto* t = dynamic_cast<Toggle*>(widget))
        t->Release(over);
}

}  // namespace

Component* UiInputSystem::WidgetAt(World& world, Vec2 point) {
    const std::vector<GameObject*> objects = UiLayout::ScreenObjectsInDrawOrder(world);
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        const GameObject& o = **it;
        if (!BlocksRaycasts(o) || !UiLayout::RectOf(o).Contains(point)) continue;
        const bool image = IsRaycastImage(o);
        Component* widget = WidgetOn(o);
        if (!widget && image) {
            for (const GameObject* p = o.Parent(); p && !widget; p = p->Parent()) {
                widget = WidgetOn(*p);
            }
        }
        if (widget && TakesInput(widget)) return widget;
        if (image) return nullptr;
    }
    return nullptr;
}

void UiInputSystem::Run(Phase phase, World& world) {
    if (phase != Phase::Input) return;
    const Vec2 point = Input::pointerPosition();
    if (Input::pointerDown()) {
        pressed_ = nullptr;
        if (Component* widget = WidgetAt(world, point)) {
            Press(widget);
            if (IsPressed(widget)) pressed_ = widget;
        }
    }
    if (Input::pointerUp()) {
        Component* widget = pressed_.Get();
        pressed_ = nullptr;
        if (widget) Release(widget, WidgetAt(world, point) == widget);
    }
}

}  // namespace engine
