/*
 * Sets the rain drops from the street's state at start, then follows its rain event while enabled.
 */
#include "street/Story_SideWalk.h"

#include "platform/engine/GameObject.h"
#include "street/Story_GamePlay.h"

void Story_SideWalk::Start() {
    const Story_GamePlay* street = Story_GamePlay::Instance();
    if (engine::GameObject* drops = _rainDrops.Get())
        drops->SetActive(street && street->IsRaining());
}

void Story_SideWalk::OnEnable() {
    Story_GamePlay* street = Story_GamePlay::Instance();
    // A token still held means the handler is already added, so a repeated enable adds no second
    // one.
    if (!street || token_) return;
    engine::Ref<Story_SideWalk> self(this);
    token_ = street->OnChangeRain.Add(*this, [self](bool raining) {
        if (!self) return;
        if (engine::GameObject* drops = self->_rainDrops.Get()) drops->SetActive(raining);
    });
}

void Story_SideWalk::OnDisable() {
    if (Story_GamePlay* street = Story_GamePlay::Instance(); street && token_)
        street->OnChangeRain.Remove(token_);
    // Cleared even without a street, so the next enable can subscribe.
    token_ = 0;
}
