/*
 * Turns a camera part toward the player between trigger enter and exit. The trigger handlers only
 * set or clear the target and switch the light; Update picks the wanted angle each frame and eases
 * toward it, falling back to the rotation stored in Start.
 */
#include "street/CCam.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace {

// The step toward a rotation, along the shorter way round.
float TurnToward(float from, float to, float k) {
    // From 350 to 10: fmod(200, 360) - 180 = 20, so it turns 20 degrees forward and not 340 back.
    float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
    return from + d * std::clamp(k, 0.0f, 1.0f);
}

}  // namespace

void CCam::Start() {
    if (engine::GameObject* cam = _cam.Get()) _org = cam->transform.localRotation;
}

void CCam::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.tag() != "Player") return;
    target_ = &other.gameObject();
    if (engine::Animator* light = _light.Get()) light->SetBool("Active", true);
}

void CCam::OnTriggerExit2D(engine::Collider2D& other) {
    // Only the object being watched can end the watch.
    if (other.tag() != "Player" || target_.Get() != &other.gameObject()) return;
    target_ = nullptr;
    if (engine::Animator* light = _light.Get()) light->SetBool("Active", false);
}

void CCam::Update() {
    engine::GameObject* cam = _cam.Get();
    if (!cam) return;
    float want = _org;
    if (engine::GameObject* target = target_.Get()) {
        const engine::Vec2 from = cam->transform.position();
        const engine::Vec2 to = target->transform.position() + _offset;
        // The camera's picture looks down its local -y; the aim turns that toward the target.
        const float world = std::atan2(to.y - from.y, to.x - from.x) * 57.29578f + 90.0f;
        const engine::Transform* parent = cam->transform.parent();
        // The aim is a world angle but localRotation is written, so the parent's turn is taken
        // off.
        want = world - (parent ? parent->rotation() : 0.0f);
    }
    cam->transform.localRotation =
        TurnToward(cam->transform.localRotation, want, 3 * engine::Time::deltaTime());
}
