/*
 * Eases the camera toward the player in LateUpdate, after the frame's updates have moved things.
 * The wanted x is limited first, then part of the remaining gap is closed.
 */
#include "street/CameraFollow.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"

void CameraFollow::Start() {
    if (const auto* camera = GetComponent<engine::Camera>()) halfWidth_ = camera->ViewWidth() / 2;
}

void CameraFollow::LateUpdate() {
    engine::GameObject* target = player.Get();
    if (!target) return;
    const engine::Vec2 p = target->transform.position();
    float x = p.x + offset.x;
    // With minX -1000 and a half width of 8, the centre stops at -992.
    if (x < minX + halfWidth_)
        x = minX + halfWidth_;
    else if (x > maxX - halfWidth_)
        x = maxX - halfWidth_;
    const engine::Vec2 want{x, p.y + offset.y};
    const engine::Vec2 at = transform().position();
    const float k = std::clamp(followSpeed * engine::Time::deltaTime(), 0.0f, 1.0f);
    transform().SetPosition({at.x + (want.x - at.x) * k, at.y + (want.y - at.y) * k});
}
