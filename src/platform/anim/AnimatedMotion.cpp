/*
 * Samples an object's animator into the offset, scale and angle added to its drawing.
 */
#include "platform/anim/AnimatedMotion.h"

#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"

namespace engine {

AnimatedMotion MotionOf(const GameObject& object) {
    AnimatedMotion m;
    const Animator* a = object.GetComponent<Animator>();
    if (!a || !a->isActiveAndEnabled()) return m;
    // A property without a track keeps its neutral default: offset 0, scale 1, angle 0.
    if (auto v = a->Property("offsetX")) m.offset.x = *v;
    if (auto v = a->Property("offsetY")) m.offset.y = *v;
    if (auto v = a->Property("scaleX")) m.scale.x = *v;
    if (auto v = a->Property("scaleY")) m.scale.y = *v;
    if (auto v = a->Property("rotation")) m.angle = *v;
    return m;
}

}  // namespace engine
