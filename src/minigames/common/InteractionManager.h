#pragma once

#include "minigames/common/Interactable.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

// On the workplace figure: the action button for the interactable its trigger touches.
class InteractionManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> interactButton;

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
    void Interact();

    IInteractable* currentInteractable() const;

    static void Describe(engine::Fields<InteractionManager>& f) {
        f.Field("interactButton", &InteractionManager::interactButton)
            .Action("Interact", &InteractionManager::Interact);
    }

private:
    void Forget();
    // The component behind the interface, so a destroyed one reads as none.
    engine::Ref<engine::Component> current_;
};
