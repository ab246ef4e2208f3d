#pragma once

#include <string>
#include <vector>

#include "core/Registered.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

// One pooled screen-edge arrow: it sits at the side of the screen where its target is and
// points that way, growing as the player comes closer. Screen pictures are drawn unrotated and
// at their rectangle's size, so the side picks the picture and the growth the rectangle's size
// (at least 88 of the screen's 1080 rows: a fingertip).
class Story_ItemArrow : public engine::Component {
public:
    static constexpr float kEdgeInset = 56;  // canvas units in from the screen edge
    static constexpr float kNearScale = 4;   // at the target's x
    static constexpr float kFarScale = 2;    // at maxDistance or farther

    engine::Ref<engine::GameObject> _target;
    engine::Ref<engine::RectTransform> _myRect;
    engine::Ref<engine::RectTransform> _visualRect;
    float maxDistance = 10;  // world units
    std::vector<engine::Ref<engine::Image>> _images;
    engine::Color NormalColor{1, 1, 1, 1};
    engine::Color GamePlayColor{1, 1, 1, 1};
    float angle = 0;  // degrees
    float scale = kNearScale;
    std::string RightSprite = "art/story/item_arrow.svg";
    std::string LeftSprite = "art/story/item_arrow_left.svg";

    void Awake() override;
    void LateUpdate() override;

    void Active(engine::GameObject& target, bool isGamePlay);
    void Deactive();
    // Places the arrow for a player at `player` and a target at `target` (world positions).
    void Point(engine::Vec2 player, engine::Vec2 target);

    static void Describe(engine::Fields<Story_ItemArrow>& f);

private:
    engine::Vec2 visualSize_{};  // the picture's rectangle at scale 1
};

// The street's pool of edge arrows, lent to markers that are off-screen.
class Story_ItemArrows : public engine::Component, public Registered<Story_ItemArrows> {
public:
    std::vector<engine::Ref<Story_ItemArrow>> _arrows;  // order of lending
    std::vector<engine::Ref<Story_ItemArrow>> _activeArrow;
    engine::Ref<engine::CanvasGroup> _canvasGroup;

    void Awake() override;
    void OnDestroy() override;

    Story_ItemArrow* GetArrow();
    void ReleaseArrow(Story_ItemArrow& arrow);
    void SetVisibily(bool active);

    static void Describe(engine::Fields<Story_ItemArrows>& f);
};
