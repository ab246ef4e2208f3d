#pragma once

#include <string>

#include "minigames/common/Interactable.h"
#include "minigames/repair/RepairItemType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

class RepairMan;

// A repair tool on the rack. Picked, it goes into the figure's hands (its place on the rack
// shows empty); given back, it hangs on the rack again.
class RepairItem : public engine::Component, public IPickable {
public:
    engine::Ref<RepairMan> repairMan;
    RepairItemType type = RepairItemType::wrench;
    std::string generalAnimParameter;    // the figure's bool: the tool in hand
    std::string repairingAnimParameter;  // the figure's bool: working with it
    std::string actionSprite;            // the repair button's picture with this tool

    void Pick() override;
    void GiveBackItem();

    RepairItemType GetType() const { return type; }
    const std::string& GetGeneralAnimParameter() const { return generalAnimParameter; }
    const std::string& GetRepairingAnimParameter() const { return repairingAnimParameter; }
    const std::string& GetActionSprite() const { return actionSprite; }

    static void Describe(engine::Fields<RepairItem>& f);
};
