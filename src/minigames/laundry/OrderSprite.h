#pragma once

#include <vector>

#include "minigames/laundry/LaundryActions.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

// One icon slot of the desk's order bubble: the treatment it shows (none when empty) and the
// check mark shown once that treatment is done.
class OrderSprite : public engine::Component {
public:
    LaundryActionType type = LaundryActionType::none;
    engine::Ref<engine::GameObject> checkMark;

    void ToggleCheckMark(bool active) {
        if (checkMark) checkMark->SetActive(active);
    }

    static void Describe(engine::Fields<OrderSprite>& f) {
        f.Field("type", &OrderSprite::type).Field("checkMark", &OrderSprite::checkMark);
    }
};

// A layout of the order bubble: where its icons go. The desk has one per number of treatments.
class DialougePanel : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> spriteOrderPositions;

    static void Describe(engine::Fields<DialougePanel>& f) {
        f.Field("spriteOrderPositions", &DialougePanel::spriteOrderPositions);
    }
};
