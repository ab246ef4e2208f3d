#pragma once

#include <string>
#include <vector>

#include "minigames/common/GameItem.h"
#include "minigames/laundry/LaundryActions.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/render/SpriteRenderer.h"

// The one garment of the laundry, reused for every order: the treatments still to do, its
// picture (one of two looks) and the speech cloud that tells its finished kind.
class LaundryGameItem : public GameItem {
public:
    std::vector<LaundryActionType> laundryActionsTypes;
    engine::Ref<engine::GameObject> dialogueCloud;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    std::vector<std::string> shirtSprites;         // two looks are used
    engine::Ref<engine::Animator> playerAnimator;  // bool "Shirt2": the figure carries look 1

    // Back to a fresh garment at the desk: no value, no kind, nothing to do, shown.
    void Reset();
    void SetShirtSprite(int shirtNumber);

    bool Needs(LaundryActionType action) const;

    template <class S>
    static void Describe(engine::Fields<S>& f) {
        GameItem::Describe(f);
        f.Field("laundryActionsTypes", &LaundryGameItem::laundryActionsTypes)
            .Field("dialogueCloud", &LaundryGameItem::dialogueCloud)
            .Field("spriteRenderer", &LaundryGameItem::spriteRenderer)
            .Field("shirtSprites", &LaundryGameItem::shirtSprites)
            .Field("playerAnimator", &LaundryGameItem::playerAnimator);
    }
};
