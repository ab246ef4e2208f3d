/*
 * Ties together the tool in hand, the dirty places within touch and the hold button that cleans
 * them. Trigger entries fill allActiveDirts and choose currentDirt, which the button reads to
 * check the tool, fade the dirt and, once its bar is full, call Clean. Clean pays, clears the
 * place and moves a pending tutorial on. dirtProducers is a separate list, filled and emptied by
 * the places themselves, that drives the edge arrows.
 */
#include "minigames/cleaning/Cleaner.h"

#include "addons/TutManager.h"
#include "minigames/common/PickManager.h"
#include "minigames/common/WorkFigure.h"
#include "platform/physics/Collider2D.h"

using workfigure::Contains;
using workfigure::Erase;

void Cleaner::Describe(engine::Fields<Cleaner>& f) {
    f.Field("playerAudio", &Cleaner::playerAudio)
        .Field("cleanButton", &Cleaner::cleanButton)
        .Field("cleanButtonImage", &Cleaner::cleanButtonImage)
        .Field("leftIndicator", &Cleaner::leftIndicator)
        .Field("rightIndicator", &Cleaner::rightIndicator)
        .Field("secondDirtForTut", &Cleaner::secondDirtForTut)
        .Field("myDialogueIndex", &Cleaner::myDialogueIndex)
        .Action("Clean", &Cleaner::Clean);
}

void Cleaner::Start() {
    playerWallet = GetComponent<PlayerWallet>();
    animator = workfigure::ChildAnimator(gameObject());
    mover = GetComponent<Mover>();
    mainCam = engine::Camera::main();
    workfigure::AttachEdgeArrows(mainCam.Get(), leftIndicator.Get(), rightIndicator.Get());
}

void Cleaner::FixedUpdate() {
    workfigure::PointEdgeArrows(dirtProducers, transform().position().x, leftIndicator.Get(),
                                rightIndicator.Get());
}

void Cleaner::AddDirtProducer(DirtProducer* place) {
    // A place reports both when it gets dirty and when it leaves the view still dirty, so the same
    // one can arrive twice and is listed once.
    if (place && !Contains(dirtProducers, place)) dirtProducers.emplace_back(place);
}

void Cleaner::RemoveDirtProducer(DirtProducer* place) {
    if (!place || !Contains(dirtProducers, place)) return;
    if (engine::GameObject* arrow =
            workfigure::ArrowFor(place->transform().position().x, transform().position().x,
                                 leftIndicator.Get(), rightIndicator.Get()))
        arrow->SetActive(false);
    Erase(dirtProducers, place);
}

void Cleaner::PlayDialogue(AudioDialogueType type) {
    if (playerAudio) playerAudio->PlayDialogue(type);
}

void Cleaner::SetBool(const std::string& parameter, bool on) {
    if (animator && !parameter.empty()) animator->SetBool(parameter, on);
}

void Cleaner::SetCurrentCleanItem(CleanItem* item) {
    if (CleanItem* held = currentCleanItem.Get(); held && held != item) {
        // The old tool's bool goes off before the new one's goes on, so two tools sharing a
        // parameter end with it on.
        SetBool(held->GetGeneralAnimParameter(), false);
        held->GiveBackCleanItem();
    }
    currentCleanItem = item;
    if (item) SetBool(item->GetGeneralAnimParameter(), true);
}

bool Cleaner::HasCorrectCleanItem() const {
    return currentCleanItem && currentDirt &&
           currentCleanItem->GetType() == currentDirt->GetNeededCleanType();
}

void Cleaner::OnTriggerEnter2D(engine::Collider2D& other) {
    CleanItem* tool = currentCleanItem.Get();
    if (!tool) return;
    if (cleanButtonImage) cleanButtonImage->sprite = tool->GetActionSprite();
    DirtProducer* place = other.gameObject().GetComponent<DirtProducer>();
    if (!place || !place->IsDirty()) return;
    currentDirt = place;
    if (!Contains(allActiveDirts, place)) allActiveDirts.emplace_back(place);
    if (cleanButton) cleanButton->SetActive(true);
    // The last touched place that this tool cleans is the one worked on.
    for (const auto& p : allActiveDirts) {
        // With the mop in hand, touching a place that needs glassClean while one that needs the
        // mop is listed moves currentDirt back to the mop's place. With no match it stays on the
        // new place, which then gets the wrong-tool mark.
        if (p && p->GetNeededCleanType() == tool->GetType()) currentDirt = p;
    }
    if (TutManager::IsPending()) TutManager::StepTo(myDialogueIndex);
}

void Cleaner::OnTriggerExit2D(engine::Collider2D& other) {
    DirtProducer* place = other.gameObject().GetComponent<DirtProducer>();
    if (place) {
        Erase(allActiveDirts, place);
        if (currentDirt == place)
            currentDirt = allActiveDirts.empty() ? nullptr : allActiveDirts.front().Get();
    }
    if (allActiveDirts.empty()) {
        if (cleanButton) cleanButton->SetActive(false);
        currentDirt = nullptr;
    }
}

void Cleaner::StartCleaning() {
    if (mover) mover->SetCanMove(false);
    if (currentCleanItem) SetBool(currentCleanItem->GetCleaningAnimParameter(), true);
    if (currentDirt && currentDirt->audioSource) currentDirt->audioSource->Play();
}

void Cleaner::StopCleaning() {
    // Movement comes back even with no current place, as when the button is let go after Clean has
    // cleared it.
    if (mover) mover->SetCanMove(true);
    if (!currentDirt) return;
    if (currentCleanItem) SetBool(currentCleanItem->GetCleaningAnimParameter(), false);
    if (currentDirt->audioSource) currentDirt->audioSource->Stop();  // the loop ends with the work
    currentDirt->ResetDirtAlpha();
}

void Cleaner::Clean() {
    DirtProducer* place = currentDirt.Get();
    if (!place || !HasCorrectCleanItem()) return;
    place->DisableDirt();
    if (place->audioSource) place->audioSource->Stop();
    if (playerWallet) playerWallet->IncreaseCoins(kCoinsPerPlace);
    if (cleanButton) cleanButton->SetActive(false);
    // Needs currentDirt still set: with it null the working animation would stay on.
    StopCleaning();
    // Unlisted now, or leaving another place could make this clean one current again.
    Erase(allActiveDirts, place);
    currentDirt = nullptr;

    if (!TutManager::IsPending()) return;
    // The index starts at 3: the first cleaning dirties the second place and sets 6, the next one
    // lands here and steps to 7.
    if (myDialogueIndex == 6) {
        TutManager::StepTo(7);
        return;
    }
    if (DirtProducer* second = secondDirtForTut.Get()) {
        second->EnableDirt();
        // EnableDirt counts the place in the total only, so its kind and the glass row are counted
        // here, as TryGenerateDirt does for type 2.
        ++dirtCounts.dirtyPlacesAmountType2;
        ++dirtCounts.glassCleanDirtsInRow;
    }
    if (TutManager* t = TutManager::Instance()) t->ShowNextText();
    if (auto* picks = GetComponent<PickManager>())
        picks->currentCleanTutType = CleanItemType::glassClean;
    myDialogueIndex = 6;
}

engine::Vec2 CleanButton::BarPosition() const {
    // The button asks only after HasRightTool, which is false without a current place, so
    // currentDirt is set here.
    if (engine::GameObject* at = cleaner->currentDirt->GetFillBarPos())
        return at->transform.position();
    return fillBarParent ? fillBarParent->transform.position() : transform().position();
}
