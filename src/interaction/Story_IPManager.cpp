/*
 * Pairs enabled points with pooled markers and turns taps on the street into marker clicks. A
 * marker counts as lent while it sits in ActiveVisuals, so enabling a point takes the first marker
 * missing from that list, and disabling it releases the marker and drops the entry. On a press
 * outside the UI, Update tests the sprites of the points behind the lent markers and sends a hit
 * through the marker's own OnClick.
 */
#include "interaction/Story_IPManager.h"

#include <algorithm>

#include "interaction/InteractivePoint.h"
#include "interaction/Story_IPVisual.h"
#include "interaction/StreetHost.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiInputSystem.h"

void Story_IPManager::Awake() {
    Register(*this);
}

void Story_IPManager::OnDestroy() {
    Unregister(*this);
}

Story_IPVisual* Story_IPManager::GetFreeVisual() const {
    for (const auto& v : Visuals) {
        if (!v) continue;
        const bool lent =
            std::find(ActiveVisuals.begin(), ActiveVisuals.end(), v) != ActiveVisuals.end();
        if (!lent) return v.Get();
    }
    return nullptr;
}

// With the whole pool lent, the point gets no marker, and the tap test in Update, which walks only
// lent markers, does not reach it.
void Story_IPManager::OnEnableIP(InteractivePoint& ip) {
    Story_IPVisual* marker = GetFreeVisual();
    if (!marker) return;
    marker->Active(ip.GetMarkerPos(), ip);
    ActiveVisuals.emplace_back(marker);
}

void Story_IPManager::OnDisableIP(InteractivePoint& ip) {
    // The entry goes at once although the release animation may still be running, so GetFreeVisual
    // can hand the same marker out again straight away. Dead references are swept out in the same
    // pass.
    std::erase_if(ActiveVisuals, [&ip](const engine::Ref<Story_IPVisual>& v) {
        if (!v) return true;
        if (v->MyPoint != &ip) return false;
        v->Deactive();
        return true;
    });
}

void Story_IPManager::Update() {
    // A tap on the street itself (no button took it) on what a marked point is drawn as.
    if (!engine::Input::pointerDown() || !CanClick()) return;
    const engine::Vec2 screen = engine::Input::pointerPosition();
    const engine::Camera* camera = engine::Camera::main();
    if (!camera || engine::UiInputSystem::IsOverUi(world(), screen)) return;
    const engine::Vec2 at = camera->ScreenToWorld(screen);
    for (const auto& visual : ActiveVisuals) {
        if (!visual || !visual->IsActive || !visual->MyPoint) continue;
        const engine::GameObject* body = visual->MyPoint->TappableBody();
        if (!body || !body->activeInHierarchy()) continue;
        for (const auto* sprite : body->GetComponentsInChildren<engine::SpriteRenderer>()) {
            // The test uses sprite bounds, and the first hit in the order of ActiveVisuals wins.
            // Returning there keeps one tap from clicking two points that overlap.
            if (!sprite->enabled() || !sprite->WorldBounds().Contains(at)) continue;
            visual->OnClick();
            return;
        }
    }
}

bool Story_IPManager::CanClick() const {
    StreetHost* host = StreetHost::Instance();
    return host && host->IsCharacterFree();
}

void Story_IPManager::Describe(engine::Fields<Story_IPManager>& f) {
    f.Field("Visuals", &Story_IPManager::Visuals).Order(-50);
}
