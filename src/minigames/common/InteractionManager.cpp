/*
 * Entering a station's trigger stores its component in current_ and shows the button if the
 * station agrees. Interact runs the station and then forgets it, as leaving it does.
 */
#include "minigames/common/InteractionManager.h"

#include "platform/engine/Log.h"
#include "platform/physics/Collider2D.h"

namespace {

template <class I>
engine::Component* Implementer(const engine::GameObject& o) {
    for (const auto& c : o.Components()) {
        if (!c->IsDestroyed() && dynamic_cast<I*>(c.get())) return c.get();
    }
    return nullptr;
}

// Passers-by brush past the figure while it stands at a station; they must not take the
// station's button away.
bool IsPasserBy(const engine::Collider2D& c) {
    return c.gameObject().tag == "Passenger";
}

}  // namespace

// The interfaces stand beside Component, not under it, so the cast goes sideways and needs
// dynamic_cast; nothing stored gives null.
IInteractable* InteractionManager::currentInteractable() const {
    return dynamic_cast<IInteractable*>(current_.Get());
}

void InteractionManager::Start() {
    if (interactButton) interactButton->SetActive(false);
}

void InteractionManager::OnTriggerEnter2D(engine::Collider2D& other) {
    if (IsPasserBy(other)) return;
    current_ = Implementer<IInteractable>(other.gameObject());
    IInteractable* interactable = currentInteractable();
    if (!interactable) return;
    const bool can = interactable->CanInteract();
    engine::Log::Info(std::string("Interact: ") + (can ? "True" : "False"));
    if (can && interactButton) interactButton->SetActive(true);
}

void InteractionManager::OnTriggerExit2D(engine::Collider2D& other) {
    if (IsPasserBy(other)) return;
    // Told on leaving even if another station is current by now.
    if (auto* cancable =
            dynamic_cast<IInteractCancable*>(Implementer<IInteractCancable>(other.gameObject())))
        cancable->OnCancleInteraction();
    // Stations whose reaches meet: leaving one while already at the next keeps the next's button.
    if (current_ && &current_->gameObject() == &other.gameObject()) Forget();
}

void InteractionManager::Interact() {
    IInteractable* interactable = currentInteractable();
    if (!interactable) return;
    interactable->OnInteract();
    // One use per touch: the figure has to enter again to get the button back.
    Forget();
}

void InteractionManager::Forget() {
    current_ = nullptr;
    if (interactButton) interactButton->SetActive(false);
}
