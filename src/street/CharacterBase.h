#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

#include "platform/anim/Animator.h"

// The character's visible body: its avatars (one current), each an object whose animators
// play idle, walk and run. Every parameter goes to every animator of every avatar (the
// avatar's own and those of its parts), so a switch of avatar shows the same motion.
class CharacterBase : public engine::Component {
public:
    struct Avatar {
        engine::Ref<engine::GameObject> Obj;
        engine::Ref<engine::Animator> Animator;
        static void Describe(engine::Fields<Avatar>& f) {
            f.Field("Obj", &Avatar::Obj).Field("Animator", &Avatar::Animator);
        }
    };

    std::vector<Avatar> Avatars;
    std::int32_t CurrentAvatar = 0;
    float StepValue = 2.5f;     // walking speed, units per second
    float RunStepValue = 5.5f;  // running speed, units per second

    engine::Transform& MyTransform() const { return transform(); }
    // The current avatar's animator; nullptr when there is none.
    engine::Animator* MyAnimator() const;

    void Awake() override;
    // Only the current avatar's object is shown.
    void SetAvatar(std::int32_t index);
    void Spawn(engine::Vec2 pos);

    void SetBoolAll(const std::string& name, bool value);
    void SetFloatAll(const std::string& name, float value);
    void SetBoolCurrent(const std::string& name, bool value);

    static void Describe(engine::Fields<CharacterBase>& f) {
        f.Field("Avatars", &CharacterBase::Avatars)
            .Field("CurrentAvatar", &CharacterBase::CurrentAvatar)
            .Field("StepValue", &CharacterBase::StepValue)
            .Field("RunStepValue", &CharacterBase::RunStepValue)
            .Action("SetAvatar", &CharacterBase::SetAvatar);
    }

private:
    std::vector<engine::Animator*> AnimatorsOf(const Avatar& a) const;
};
