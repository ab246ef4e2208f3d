/*
 * Shows one balance change as a coloured label, merging amounts that arrive while it is up. Active
 * sums, writes the text and places the label before switching its object on, and OnEnd switches it
 * off and hands control to the stored callback. The object's active flag is the only record of
 * showing, so it decides between merging and starting afresh.
 */
#include "economy/CoinSystem_AddNumber.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/MathHelper.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiLayout.h"

namespace {

// Adds in 64 bits before clamping, so 2147483647 + 1 stays 2147483647 rather than overflowing.
int32_t SaturatingSum(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

bool CoinSystem_AddNumber::IsShowing() const {
    return gameObject().activeSelf();
}

void CoinSystem_AddNumber::Active(int32_t num, const engine::RectTransform* pos,
                                  std::function<void()> end) {
    const bool showing = IsShowing();
    // With +50 on show, a change of -20 leaves +30, still in the gain colour. Once hidden, the old
    // amount is ignored.
    if (showing) num = SaturatingSum(num, _number);
    _aend = std::move(end);
    _number = num;
    if (pos) MoveTo(*pos);
    if (engine::Text* text = MyText.Get()) {
        // Zero takes the other branch: no plus sign, and the spend colour.
        if (_number >= 1) {
            text->text = "+" + MathHelper::GetStringWithComma(_number);
            text->color = kGainColor;
        } else {
            text->text = MathHelper::GetStringWithComma(_number);
            text->color = kSpendColor;
        }
    }
    if (!showing) {
        gameObject().SetActive(true);
        // An animator keeps its state while its object is off, so a fresh showing restarts it.
        if (engine::Animator* animator = GetComponent<engine::Animator>())
            animator->Play(kShowState);
    }
}

void CoinSystem_AddNumber::OnEnd() {
    gameObject().SetActive(false);
    // The callback is moved out and the label already hidden before it runs, so it may call Active
    // again: that starts a fresh showing, and its new callback is not cleared here.
    std::function<void()> end = std::move(_aend);
    _aend = nullptr;
    if (end) end();
}

void CoinSystem_AddNumber::MoveTo(const engine::RectTransform& pos) {
    engine::RectTransform* rect = MyRect.Get();
    if (!rect) return;
    // Puts this label's pivot on the pivot of `pos`, whatever the two parents are.
    const engine::Rect target = engine::UiLayout::RectOf(pos.gameObject());
    const engine::Vec2 point{target.x + target.width * pos.pivot.x,
                             target.y + target.height * pos.pivot.y};
    const engine::GameObject* parent = rect->gameObject().Parent();
    const engine::Rect area = parent ? engine::UiLayout::RectOf(*parent)
                                     : engine::Rect{0, 0, engine::Canvas::kReferenceWidth,
                                                    engine::Canvas::kReferenceHeight};
    const float x0 = area.x + area.width * rect->anchorMin.x;
    const float x1 = area.x + area.width * rect->anchorMax.x;
    const float y0 = area.y + area.height * rect->anchorMin.y;
    const float y1 = area.y + area.height * rect->anchorMax.y;
    // anchoredPosition is measured from the pivot's place between the anchors. With both x anchors
    // at 0.5 in a parent 1000 wide starting at 0, a point at x 700 gives 200.
    rect->anchoredPosition = {point.x - (x0 + (x1 - x0) * rect->pivot.x),
                              point.y - (y0 + (y1 - y0) * rect->pivot.y)};
}
