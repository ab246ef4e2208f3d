/*
 * Moves one image in a straight line from its start to the target's pivot. Active resets the state
 * and shows the object, Update advances it by elapsed real time, and on landing the image hides
 * itself before reporting its id. Points stay in canvas units until PlaceAt turns them into an
 * anchored position within the parent.
 */
#include "economy/CoinVisualizer_Coin.h"

#include <utility>

#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiLayout.h"

void CoinVisualizer_Coin::Active(std::string id, engine::Vec2 startPos,
                                 engine::RectTransform* targetPos, float depth, float time,
                                 OnEnd onEnd) {
    _id = std::move(id);
    Active_OnEnd = std::move(onEnd);
    tTransform = targetPos;
    _startPos = startPos;
    _depth = depth;
    // Without a target the coin waits at its start for the full duration and still reports its
    // landing.
    lastTarget_ = startPos;
    // Called for its side effect: it records the target's place now, in case the target is gone
    // before the first Update.
    TargetPoint();
    PlaceAt(_startPos);
    lerpT = 0;
    lerpF = 0;
    lerpD = time;
    gameObject().SetActive(true);
    isLerp = true;
    if (MyAudio) MyAudio->Play();
}

void CoinVisualizer_Coin::Deactive() {
    isLerp = false;
    gameObject().SetActive(false);
}

void CoinVisualizer_Coin::Update() {
    if (!isLerp) return;
    // Real time: the game's time scale (even 0) never holds a flight.
    lerpT += engine::Time::unscaledDeltaTime();
    // A duration of zero or less lands on the first Update instead of dividing by zero; otherwise
    // 0.125 s of 0.5 s gives 0.25.
    lerpF = lerpD > 0 ? lerpT / lerpD : 1;
    if (lerpF >= 1) {
        PlaceAt(TargetPoint());
        // The callback may send this image off again at once.
        OnEnd end = std::move(Active_OnEnd);
        // A copy, because a callback that calls Active again overwrites _id while still holding
        // this reference.
        const std::string id = _id;
        // Must come before the callback, or it would hide a flight the callback had just started.
        Deactive();
        if (end) end(id);
        return;
    }
    const engine::Vec2 target = TargetPoint();
    PlaceAt(
        {engine::Lerp(_startPos.x, target.x, lerpF), engine::Lerp(_startPos.y, target.y, lerpF)});
}

engine::Vec2 CoinVisualizer_Coin::TargetPoint() {
    if (const engine::RectTransform* target = tTransform.Get()) {
        const engine::Rect r = engine::UiLayout::RectOf(target->gameObject());
        // A rect at x 100, 80 wide, with pivot 0.5 gives x 140.
        lastTarget_ = {r.x + r.width * target->pivot.x, r.y + r.height * target->pivot.y};
    }
    return lastTarget_;
}

void CoinVisualizer_Coin::PlaceAt(engine::Vec2 canvasPoint) {
    engine::RectTransform* rect = MyRectTransform.Get();
    if (!rect) return;
    const engine::GameObject* parent = rect->gameObject().Parent();
    const engine::Rect area = parent ? engine::UiLayout::RectOf(*parent)
                                     : engine::Rect{0, 0, engine::Canvas::kReferenceWidth,
                                                    engine::Canvas::kReferenceHeight};
    rect->anchoredPosition = rect->AnchoredPositionFor(canvasPoint, area);
}
