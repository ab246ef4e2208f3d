/*
 * Switches between a character's avatars and passes animator parameters on to them. SetAvatar
 * keeps CurrentAvatar valid and shows that avatar's object alone. The setters gather animators
 * afresh through AnimatorsOf on each call, so nothing is cached between them.
 */
#include "street/CharacterBase.h"

#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"

void CharacterBase::Awake() {
    // Applies the configured index, so exactly the chosen avatar's object is active from the
    // start.
    SetAvatar(CurrentAvatar);
}

engine::Animator* CharacterBase::MyAnimator() const {
    if (CurrentAvatar < 0 || CurrentAvatar >= static_cast<std::int32_t>(Avatars.size()))
        return nullptr;
    return Avatars[static_cast<std::size_t>(CurrentAvatar)].Animator.Get();
}

void CharacterBase::SetAvatar(std::int32_t index) {
    if (Avatars.empty()) return;
    // An index out of range falls back to the first avatar: with 3 avatars, 3 and -1 both become
    // 0.
    if (index < 0 || index >= static_cast<std::int32_t>(Avatars.size())) index = 0;
    CurrentAvatar = index;
    for (std::size_t i = 0; i < Avatars.size(); ++i) {
        if (engine::GameObject* o = Avatars[i].Obj.Get())
            o->SetActive(static_cast<std::int32_t>(i) == CurrentAvatar);
    }
}

void CharacterBase::Spawn(engine::Vec2 pos) {
    // Placed before it is switched on, so it never becomes active at its old position.
    transform().SetPosition(pos);
    gameObject().SetActive(true);
}

std::vector<engine::Animator*> CharacterBase::AnimatorsOf(const Avatar& a) const {
    std::vector<engine::Animator*> out;
    if (engine::GameObject* o = a.Obj.Get())
        out = o->GetComponentsInChildren<engine::Animator>(true);
    if (engine::Animator* own = a.Animator.Get()) {
        // The avatar's own animator may already be among the object's children; it must not be
        // listed twice.
        if (std::find(out.begin(), out.end(), own) == out.end()) out.push_back(own);
    }
    return out;
}

void CharacterBase::SetBoolAll(const std::string& name, bool value) {
    for (const Avatar& a : Avatars) {
        for (engine::Animator* anim : AnimatorsOf(a)) anim->SetBool(name, value);
    }
}

void CharacterBase::SetFloatAll(const std::string& name, float value) {
    for (const Avatar& a : Avatars) {
        for (engine::Animator* anim : AnimatorsOf(a)) anim->SetFloat(name, value);
    }
}

void CharacterBase::SetBoolCurrent(const std::string& name, bool value) {
    if (CurrentAvatar < 0 || CurrentAvatar >= static_cast<std::int32_t>(Avatars.size())) return;
    for (engine::Animator* anim : AnimatorsOf(Avatars[static_cast<std::size_t>(CurrentAvatar)]))
        anim->SetBool(name, value);
}
