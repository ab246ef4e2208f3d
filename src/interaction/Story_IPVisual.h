#pragma once

#include <vector>

#include "platform/anim/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

class InteractivePoint;
class Story_ItemArrow;

// A floating marker over a tappable point, lent from the street's pool. While it is bound and
// off-screen it borrows an edge arrow that points at it. The marker lives on a screen canvas
// (where the player's taps are routed) and follows its world position there every frame.
class Story_IPVisual : public engine::Component {
public:
    // Seconds after a release at which the marker hides even if its animation sent no event.
    static constexpr float kDeactivateFallback = 2.0f;

    engine::Ref<engine::RectTransform> MyRect;
    engine::Ref<engine::Button> Button;
    engine::Ref<engine::Animator> MyAnimator;  // bool "Open", trigger "Deactive"
    engine::Ref<InteractivePoint> MyPoint;
    bool isOpen = false;
    bool IsActive = false;
    engine::Ref<Story_ItemArrow> _arrow;
    engine::Color NormalColor{1, 1, 1, 1};
    engine::Color GamePlayColor{1, 1, 1, 1};
    std::vector<engine::Ref<engine::Image>> Images;
    float timer = 0;
    engine::Vec2 worldPosition{};  // where the marker stands in the street

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

    void Active(engine::Vec2 pos, InteractivePoint& point);
    void Deactive();
    void DeactivatingAnimationEnd();
    void SetOpen(bool open);
    void OnClick();

    static void Describe(engine::Fields<Story_IPVisual>& f);

private:
    void GiveBackArrow();
    void Follow();
};
