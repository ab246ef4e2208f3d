/*
 * Copies the target's x to the camera at start and again on every late update, held between minX
 * and maxX.
 */
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

// Keeps the workplace camera over the figure, within the room's ends.
class WorkplaceCamera : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    float minX = 0;
    float maxX = 0;

    void Start() override { Follow(); }
    void LateUpdate() override { Follow(); }

    static void Describe(engine::Fields<WorkplaceCamera>& f) {
        f.Field("target", &WorkplaceCamera::target)
            .Field("minX", &WorkplaceCamera::minX)
            .Field("maxX", &WorkplaceCamera::maxX);
    }

private:
    void Follow() {
        if (!target) return;
        const float x = target->transform.position().x;
        const engine::Vec2 at = transform().position();
        // With ends of -5 and 5, a target at 7 puts the camera at 5. The height is read back and
        // kept.
        transform().SetPosition({x < minX ? minX : (x > maxX ? maxX : x), at.y});
    }
};
