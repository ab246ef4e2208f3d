#pragma once

#include <vector>

#include "core/Registered.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

class InteractivePoint;
class Story_IPVisual;

// Lends the street's fixed pool of markers to the tappable points that are switched on.
// Runs early, so the points of its scene find it when they are enabled.
class Story_IPManager : public engine::Component, public Registered<Story_IPManager> {
public:
    std::vector<engine::Ref<Story_IPVisual>> Visuals;  // order of lending
    std::vector<engine::Ref<Story_IPVisual>> ActiveVisuals;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    Story_IPVisual* GetFreeVisual() const;
    void OnEnableIP(InteractivePoint& ip);
    void OnDisableIP(InteractivePoint& ip);
    bool CanClick() const;

    static void Describe(engine::Fields<Story_IPManager>& f);
};
