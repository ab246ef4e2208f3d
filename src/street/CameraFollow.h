/*
 * Holds the follow settings, which Describe exposes by name, and the half view width that Start
 * measures for LateUpdate's limits.
 */
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

// A camera that follows the player, kept inside [minX, maxX] by its whole view.
class CameraFollow : public engine::Component {
public:
    engine::Ref<engine::GameObject> player;
    // Share of the gap closed per second: 6 at a 0.02 s frame closes 12%.
    float followSpeed = 6;
    engine::Vec2 offset{};
    float minX = -1000;
    float maxX = 1000;

    void Start() override;
    void LateUpdate() override;

    static void Describe(engine::Fields<CameraFollow>& f) {
        f.Field("player", &CameraFollow::player)
            .Field("followSpeed", &CameraFollow::followSpeed)
            .Field("offset", &CameraFollow::offset)
            .Field("minX", &CameraFollow::minX)
            .Field("maxX", &CameraFollow::maxX);
    }

private:
    // Stays 0 without a Camera on this object; the limits then hold its centre.
    float halfWidth_ = 0;
};
