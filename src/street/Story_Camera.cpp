/*
 * Eases the view toward its target and zoom each frame while keeping it inside the environment's
 * limits. LateUpdate does the easing; FixPos jumps straight there, as after a change of
 * environment. Both take their goal from Desired, which adds the profile's offset to the target
 * and clamps x through CheckX. Awake brings CurrentProfile into range, and GetCurrentProfile
 * relies on that when it indexes the list.
 */
#include "street/Story_Camera.h"

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "street/Story_Env.h"
#include "street/Story_EnvManager.h"

void Story_Camera::Awake() {
    if (Profiles.empty()) {
        const engine::Camera* cam = MyCamera.Get();
        Profiles.push_back({{}, cam ? cam->orthographicSize : 5.4f});
    }
    // At least one profile exists by now, so count - 1 is a valid index. With three profiles, 7
    // becomes 2 and -1 becomes 0.
    const auto count = static_cast<std::int32_t>(Profiles.size());
    if (CurrentProfile < 0 || CurrentProfile >= count) {
        const std::int32_t fixed = CurrentProfile < 0 ? 0 : count - 1;
        engine::Log::Error("Story_Camera: " + gameObject().Path() + " has no camera profile " +
                           std::to_string(CurrentProfile) + "; using " + std::to_string(fixed));
        CurrentProfile = fixed;
    }
}

float Story_Camera::height() const {
    const engine::Camera* cam = MyCamera.Get();
    return cam ? cam->ViewHeight() : 0;
}

float Story_Camera::width() const {
    const engine::Camera* cam = MyCamera.Get();
    return cam ? cam->ViewWidth() : 0;
}

engine::Transform* Story_Camera::GetTarget() const {
    engine::GameObject* o = _currentTarget == Target::Sky ? SkyPos.Get() : CharacterPos.Get();
    return o ? &o->transform : nullptr;
}

Story_Camera::Profile Story_Camera::GetCurrentProfile() const {
    if (Profiles.empty()) return {};
    return Profiles[static_cast<std::size_t>(CurrentProfile)];
}

void Story_Camera::Switch() {
    _currentTarget = _currentTarget == Target::Sky ? Target::Character : Target::Sky;
}

void Story_Camera::ChangePorfile() {
    if (Profiles.empty()) return;
    CurrentProfile = (CurrentProfile + 1) % static_cast<std::int32_t>(Profiles.size());
}

// With limits -10 and 10 and a half width of 4, a wanted 8 becomes 6. With a half width of 12, 0
// first becomes -2 and then 2, because the left test comes last.
float Story_Camera::CheckX(float x) const {
    const Story_EnvManager* manager = Story_EnvManager::Instance();
    const Story_Env* env = manager ? manager->GetEnv() : nullptr;
    if (!env) return x;
    const float half = width() / 2;
    if (x + half > env->RightLimit) x = env->RightLimit - half;
    if (x - half < env->LeftLimit) x = env->LeftLimit + half;
    return x;
}

engine::Vec2 Story_Camera::Desired() const {
    const engine::Transform* target = GetTarget();
    // Without a target the camera's own position stands in, so the offset is added to wherever the
    // camera already is.
    engine::Vec2 p =
        (target ? target->position() : transform().position()) + GetCurrentProfile().Offset;
    p.x = CheckX(p.x);
    return p;
}

void Story_Camera::FixPos() {
    if (engine::Camera* cam = MyCamera.Get()) cam->orthographicSize = GetCurrentProfile().Zoom;
    transform().SetPosition(Desired());
}

void Story_Camera::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    // The zoom first, so that the clamp below uses the width this frame shows.
    if (engine::Camera* cam = MyCamera.Get()) {
        cam->orthographicSize = engine::Lerp(cam->orthographicSize, GetCurrentProfile().Zoom,
                                             engine::Clamp01(ZoomSpeed * dt));
    }
    const engine::Vec2 desired = Desired();
    const engine::Vec2 at = transform().position();
    // Clamping to 1 keeps a long frame from overshooting: at speed 4, 0.02 s covers 0.08 of the
    // gap, and 0.25 s or more covers all of it.
    const float k = engine::Clamp01(FollowSpeed * dt);
    engine::Vec2 next = at + (desired - at) * k;
    // Easing toward a clamped point can still overshoot a limit while the zoom changes.
    next.x = CheckX(next.x);
    transform().SetPosition(next);
}

bool Story_Camera::IsInCamera(engine::Vec2 pos) const {
    const engine::Vec2 c = transform().position();
    const float w = width() / 2, h = height() / 2;
    return c.x - w <= pos.x && pos.x <= c.x + w && c.y - h <= pos.y && pos.y <= c.y + h;
}
