#pragma once

#include <string>

#include "minigames/cleaning/CleanItemType.h"
#include "minigames/common/Interactable.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

class Cleaner;

// A cleaning tool on its rack. Picked, it goes into the figure's hands (its rack shows empty);
// given back, it shows on the rack again.
class CleanItem : public engine::Component, public IPickable {
public:
    engine::Ref<Cleaner> cleaner;
    CleanItemType type = CleanItemType::mop;
    std::string generalAnimParameter;   // the figure's bool: the tool in hand
    std::string cleaningAnimParameter;  // the figure's bool: working with it
    std::string actionSprite;           // the clean button's picture with this tool

    void Pick() override;
    void GiveBackCleanItem();

    CleanItemType GetType() const { return type; }
    const std::string& GetGeneralAnimParameter() const { return generalAnimParameter; }
    const std::string& GetCleaningAnimParameter() const { return cleaningAnimParameter; }
    const std::string& GetActionSprite() const { return actionSprite; }

    static void Describe(engine::Fields<CleanItem>& f);
};

// Gives a dirt picture a random angle each time it is switched on.
class DirtRandomRotator : public engine::Component {
public:
    float minRot = 0;
    float maxRot = 360;

    void OnEnable() override;

    static void Describe(engine::Fields<DirtRandomRotator>& f) {
        f.Field("minRot", &DirtRandomRotator::minRot).Field("maxRot", &DirtRandomRotator::maxRot);
    }
};
