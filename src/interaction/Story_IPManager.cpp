/*
 * Lends markers from Visuals to points as they are enabled and takes them back as they are
 * disabled. A marker counts as lent exactly while it is listed in ActiveVisuals, so showing or
 * hiding one has to go together with updating that list.
 */
#include "interaction/Story_IPManager.h"

#include <algorithm>

#include "interaction/InteractivePoint.h"
#include "interaction/StreetHost.h"
#include "interaction/Story_IPVisual.h"

void Story_IPManager::Awake() { _refrence = this; }

void Story_IPManager::OnDestroy() {
    // Clears the pointer only if it is still this manager's, so a newer one that has taken over
    // stays reachable.
    if (_refrence == this) _refrence = nullptr;
}

Story_IPVisual* Story_IPManager::GetFreeVisual() const {
    for (const auto& v : Visuals) {
        if (!v) continue;
        const bool lent = std::find(ActiveVisuals.begin(), ActiveVisuals.end(), v) !=
                          ActiveVisuals.end();
        if (!lent) return v.Get();
    }
    return nullptr;
}

void Story_IPManager::OnEnableIP(InteractivePoint& ip) {
    Story_IPVisual* marker = GetFreeVisual();
    // When all markers are lent the point gets none, and it is not queued for one freed later.
    if (!marker) return;
    marker->Active(ip.GetPos(), ip);
    ActiveVisuals.emplace_back(marker);
}

void Story_IPManager::OnDisableIP(InteractivePoint& ip) {
    std::erase_if(ActiveVisuals, [&ip](const engine::Ref<Story_IPVisual>& v) {
        // Also drops entries whose marker has been destroyed.
        if (!v) return true;
        if (v->MyPoint != &ip) return false;
        v->Deactive();
        return true;
    });
}

bool Story_IPManager::CanClick() const {
    StreetHost* host = StreetHost::Instance();
    return host && host->IsCharacterFree();
}

void Story_IPManager::Describe(engine::Fields<Story_IPManager>& f) {
    f.Field("Visuals", &Story_IPManager::Visuals).Order(-50);
}
