/*
 * Shifts layers along x in LateUpdate once the followed object has moved far enough. The first
 * class adds a share of each step to its place, while the Fix classes recompute the place from a
 * start recorded in Start, so clamping leaves no lasting error. The virtual X and SetX decide
 * which space is read and written.
 */
#include "street/PerspectiveObj.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"

namespace {

constexpr float kIgnoredStep = 0.005f;

float TargetX(const engine::Ref<engine::GameObject>& target) {
    const engine::GameObject* obj = target.Get();
    return obj ? obj->transform.position().x : 0;
}

}  // namespace

void PerspectiveObj::Start() {
    lastTargetX_ = TargetX(Target);
}

void PerspectiveObj::LateUpdate() {
    if (!Target) return;
    const float targetX = TargetX(Target);
    const float d = lastTargetX_ - targetX;
    // lastTargetX_ stays as it was here, so slow steps add up: two of 0.003 make 0.006 and move
    // the layer.
    if (std::fabs(d) <= kIgnoredStep) return;
    engine::GameObject* moved = MyTransform ? MyTransform.Get() : &gameObject();
    moved->transform.localPosition.x += d * Ratio;
    lastTargetX_ = targetX;
}

engine::GameObject& PerspectiveObj_Fix::Moved() const {
    return MyTransform ? *MyTransform.Get() : gameObject();
}

float PerspectiveObj_Fix::X() const {
    return Moved().transform.position().x;
}

void PerspectiveObj_Fix::SetX(float x) {
    engine::Transform& t = Moved().transform;
    t.SetPosition({x, t.position().y});
}

void PerspectiveObj_Fix::Place(float targetX) {
    const float x = startX_ + (startX_ - targetX) * Ratio;
    // A start of 4, Ratio 0.5 and a target at 6 give 3. The bounds are sorted because std::clamp
    // needs the lower one first.
    SetX(std::clamp(x, std::min(MinX, MaxX), std::max(MinX, MaxX)));
    lastTargetX_ = targetX;
}

void PerspectiveObj_Fix::Start() {
    startX_ = X();
    if (Target) Place(TargetX(Target));
}

void PerspectiveObj_Fix::LateUpdate() {
    if (!Target) return;
    const float targetX = TargetX(Target);
    if (std::fabs(targetX - lastTargetX_) > kIgnoredStep) Place(targetX);
}

void PerspectiveObj_Fix::FitToSelf() {
    // Set before the bounds, since X() reads through MyTransform.
    MyTransform = &gameObject();
    MinX = X() - 10;
    MaxX = X() + 10;
}

float PerspectiveObj_FixLocal::X() const {
    return Moved().transform.localPosition.x;
}

void PerspectiveObj_FixLocal::SetX(float x) {
    Moved().transform.localPosition.x = x;
}
