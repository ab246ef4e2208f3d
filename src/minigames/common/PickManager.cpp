/*
 * Tracks the pickable whose trigger the figure entered last and offers a button and a marker for
 * it. Pick acts on current_, while last_ also remembers a pickable the tutorial turned down and is
 * what an exit is compared with. Forget clears current_ and hides both hints, but leaves last_
 * alone.
 */
#include "minigames/common/PickManager.h"

#include "addons/TutManager.h"
#include "minigames/cleaning/CleanItem.h"
#include "minigames/repair/RepairItem.h"
#include "platform/physics/Collider2D.h"

namespace {

engine::Component* PickableOn(const engine::GameObject& o) {
    for (const auto& c : o.Components()) {
        if (!c->IsDestroyed() && dynamic_cast<IPickable*>(c.get())) return c.get();
    }
    return nullptr;
}

}  // namespace

IPickable* PickManager::currentPickable() const {
    return dynamic_cast<IPickable*>(current_.Get());
}

void PickManager::Start() {
    Forget();
}

void PickManager::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::Component* pickable = PickableOn(other.gameObject());
    current_ = last_ = pickable;
    if (!pickable) return;
    if (TutManager::IsPending()) {
        const auto* cleaning = dynamic_cast<const CleanItem*>(pickable);
        const auto* repair = dynamic_cast<const RepairItem*>(pickable);
        // Pickables of other kinds skip this filter and do not advance the tutorial.
        if (cleaning || repair) {
            // Not the tool the tutorial asks for: nothing to pick here.
            if (cleaning ? cleaning->GetType() != currentCleanTutType
                         : repair->GetType() != currentRepairTutType) {
                current_ = nullptr;
                return;
            }
            TutManager::StepTo(currentTutPickIndex);
        }
    }
    if (interactButton) interactButton->SetActive(true);
    if (engine::GameObject* marker = arrow.Get()) {
        const engine::Vec2 at = pickable->transform().position();
        // Only x follows the pickable; the marker keeps its own height.
        marker->transform.SetPosition({at.x, marker->transform.position().y});
        marker->SetActive(true);
    }
}

void PickManager::OnTriggerExit2D(engine::Collider2D& other) {
    if (other.gameObject().tag == "Passenger") return;
    engine::Component* pickable = PickableOn(other.gameObject());
    // After entering A and then B, leaving A must not hide the button for B: last_ is B, so the
    // exit is ignored.
    if (!pickable || pickable != last_.Get()) return;
    Forget();
}

void PickManager::Pick() {
    IPickable* pickable = currentPickable();
    if (!pickable) return;
    pickable->Pick();
    if (TutManager::IsPending()) {
        TutManager::MarkDone(myDialogueIndex);
        // With the default indexes, the first tutorial pick marks 3 done and later ones mark 5;
        // the next accepted tool steps to 5 instead of 2.
        myDialogueIndex = 5;
        currentTutPickIndex = 5;
    }
    // A second press finds nothing to pick until a trigger is entered again.
    Forget();
}

void PickManager::Forget() {
    current_ = nullptr;
    if (interactButton) interactButton->SetActive(false);
    if (arrow) arrow->SetActive(false);
}
