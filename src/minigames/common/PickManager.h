#pragma once

#include "minigames/cleaning/CleanItemType.h"
#include "minigames/common/Interactable.h"
#include "minigames/repair/RepairItemType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

// On the workplace figure: the pick button for the pickable its trigger touches, with a
// marker over it. While the tutorial is pending only the tool it expects can be picked.
class PickManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> interactButton;
    engine::Ref<engine::GameObject> arrow;
    CleanItemType currentCleanTutType = CleanItemType::mop;
    RepairItemType currentRepairTutType = RepairItemType::wrench;
    int currentTutPickIndex = 2;
    int myDialogueIndex = 3;

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
    void Pick();

    IPickable* currentPickable() const;

    static void Describe(engine::Fields<PickManager>& f) {
        f.Field("interactButton", &PickManager::interactButton)
            .Field("arrow", &PickManager::arrow)
            .Field("currentCleanTutType", &PickManager::currentCleanTutType)
            .Field("currentRepairTutType", &PickManager::currentRepairTutType)
            .Field("currentTutPickIndex", &PickManager::currentTutPickIndex)
            .Field("myDialogueIndex", &PickManager::myDialogueIndex)
            .Action("Pick", &PickManager::Pick);
    }

private:
    void Forget();
    engine::Ref<engine::Component> current_;
    engine::Ref<engine::Component> last_;
};
