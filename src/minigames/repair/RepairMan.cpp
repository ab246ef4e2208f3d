/*
 * Runs the figure's repair round. Picking a tool sets currentRepairItem; entering the trigger of a
 * machine that needs repair, tool in hand, sets currentEngine and shows the button. RepairButton
 * then drives the work through StartRepairing and ProcessRepairAction, and ends it with Repair or
 * StopRepairing. These steps share the two references, so Repair clears currentEngine only after
 * StopRepairing has used it. The list brokenEngines is separate and feeds the edge arrows.
 */
#include "minigames/repair/RepairMan.h"

#include <algorithm>
#include <string>

#include "addons/TutManager.h"
#include "minigames/common/PickManager.h"
#include "minigames/common/WorkFigure.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider2D.h"

namespace {

// A value outside the enumeration is written as its number: -1 turns into a huge index, fails the
// size test and prints as -1.
std::string ToolName(RepairItemType type) {
    const auto& names = engine::EnumNames<RepairItemType>::names;
    const auto i = static_cast<std::size_t>(type);
    return i < names.size() ? std::string(names[i]) : std::to_string(static_cast<int>(type));
}

}  // namespace

void RepairMan::Describe(engine::Fields<RepairMan>& f) {
    f.Field("playerAudio", &RepairMan::playerAudio)
        .Field("repairButtonImage", &RepairMan::repairButtonImage)
        .Field("repairButton", &RepairMan::repairButton)
        .Field("leftIndicator", &RepairMan::leftIndicator)
        .Field("rightIndicator", &RepairMan::rightIndicator)
        .Field("secondEngineForTut", &RepairMan::secondEngineForTut)
        .Field("myDialogueIndex", &RepairMan::myDialogueIndex)
        .Action("Repair", &RepairMan::Repair);
}

void RepairMan::Awake() {
    CheckPlant();
}

// A tool that no machine needs is left off the rack, and a machine that no tool repairs never
// breaks (it would hold a place under the cap for good); each is named once in the log.
void RepairMan::CheckPlant() {
    const auto machines = world().FindObjectsOfType<Engine>(true);
    const auto tools = world().FindObjectsOfType<RepairItem>(true);
    // With no machines at all, each tool is left off the rack; with no tools, the second loop
    // takes each machine out of service.
    for (RepairItem* tool : tools) {
        const bool needed = std::any_of(machines.begin(), machines.end(), [&](const Engine* m) {
            return m->GetNeededRepairType() == tool->GetType();
        });
        if (needed) continue;
        engine::Log::Error("RepairItem " + tool->gameObject().name + ": no machine needs a " +
                           ToolName(tool->GetType()) + "; the tool is left off the rack");
        tool->gameObject().SetActive(false);
    }
    for (Engine* machine : machines) {
        const bool repairable = std::any_of(tools.begin(), tools.end(), [&](const RepairItem* t) {
            return t->GetType() == machine->GetNeededRepairType();
        });
        if (repairable) continue;
        engine::Log::Error(
            "Engine " + machine->gameObject().name + ": no tool repairs it (needs a " +
            ToolName(machine->GetNeededRepairType()) + "); it is kept out of service");
        machine->TakeOutOfService();
    }
}

void RepairMan::Start() {
    playerWallet = GetComponent<PlayerWallet>();
    animator = workfigure::ChildAnimator(gameObject());
    mover = GetComponent<Mover>();
    mainCam = engine::Camera::main();
    workfigure::AttachEdgeArrows(mainCam.Get(), leftIndicator.Get(), rightIndicator.Get());
}

void RepairMan::FixedUpdate() {
    workfigure::PointEdgeArrows(brokenEngines, transform().position().x, leftIndicator.Get(),
                                rightIndicator.Get());
}

void RepairMan::AddBrokenEngine(Engine* brokenEngine) {
    // A machine is listed once at most, however often it is reported.
    if (brokenEngine && !workfigure::Contains(brokenEngines, brokenEngine))
        brokenEngines.emplace_back(brokenEngine);
}

void RepairMan::RemoveBrokenEngine(Engine* brokenEngine) {
    if (!brokenEngine || !workfigure::Contains(brokenEngines, brokenEngine)) return;
    if (engine::GameObject* arrow =
            workfigure::ArrowFor(brokenEngine->transform().position().x, transform().position().x,
                                 leftIndicator.Get(), rightIndicator.Get()))
        arrow->SetActive(false);
    workfigure::Erase(brokenEngines, brokenEngine);
}

void RepairMan::PlayDialogue(AudioDialogueType dialogueType) {
    if (playerAudio) playerAudio->PlayDialogue(dialogueType);
}

void RepairMan::SetBool(const std::string& parameter, bool on) {
    if (animator && !parameter.empty()) animator->SetBool(parameter, on);
}

void RepairMan::SetCurrentRepairItem(RepairItem* repairItem) {
    // Swapping one tool for another clears the old tool's bool and hangs it back before the new
    // tool's bool is set. Picking the tool already held skips the give-back, and null just empties
    // the hands.
    if (RepairItem* held = currentRepairItem.Get(); held && held != repairItem) {
        SetBool(held->GetGeneralAnimParameter(), false);
        held->GiveBackItem();
    }
    currentRepairItem = repairItem;
    if (repairItem) SetBool(repairItem->GetGeneralAnimParameter(), true);
}

bool RepairMan::HasCorrectRepairItem() const {
    return currentRepairItem && currentEngine &&
           currentRepairItem->GetType() == currentEngine->GetNeededRepairType();
}

void RepairMan::OnTriggerEnter2D(engine::Collider2D& other) {
    RepairItem* tool = currentRepairItem.Get();
    // Empty hands leave currentEngine unset, so after picking a tool the figure has to enter the
    // trigger again. A wrong tool does pass here and gets the button; HasCorrectRepairItem turns
    // it down later.
    if (!tool) return;
    Engine* machine = other.gameObject().GetComponent<Engine>();
    if (!machine || !machine->NeedRepair()) return;
    currentEngine = machine;
    if (repairButtonImage) repairButtonImage->sprite = tool->GetActionSprite();
    if (repairButton) repairButton->SetActive(true);
    if (TutManager::IsPending()) TutManager::StepTo(myDialogueIndex);
}

void RepairMan::OnTriggerExit2D(engine::Collider2D& other) {
    const Engine* machine = other.gameObject().GetComponent<Engine>();
    // Leaving a machine while already at the next one keeps the next one's button.
    if (!machine || (currentEngine && machine != currentEngine.Get())) return;
    if (repairButton) repairButton->SetActive(false);
    currentEngine = nullptr;
}

void RepairMan::StartRepairing() {
    if (mover) mover->SetCanMove(false);
    if (currentRepairItem) SetBool(currentRepairItem->GetRepairingAnimParameter(), true);
    if (currentEngine)
        if (engine::AudioSource* sound = currentEngine->GetEngineAudioSource()) sound->Play();
}

void RepairMan::StopRepairing() {
    // Movement comes back before the early return, so the figure can walk again even when no
    // machine is current.
    if (mover) mover->SetCanMove(true);
    if (!currentEngine) return;
    if (currentRepairItem) SetBool(currentRepairItem->GetRepairingAnimParameter(), false);
    // The work sound loops: letting go early must not leave it running.
    if (engine::AudioSource* sound = currentEngine->GetEngineAudioSource()) sound->Stop();
}

void RepairMan::ProcessRepairAction(float seconds) {
    if (currentEngine) currentEngine->ProcessRepairing(seconds);
}

void RepairMan::ActivateErrorSprite() {
    if (currentEngine) currentEngine->ActivateErrorSprite();
}

engine::Vec2 RepairMan::GetEngineFillBarPos() const {
    // With no current machine, or no bar mark on it, the bar stands at the figure itself.
    if (currentEngine)
        if (engine::GameObject* at = currentEngine->GetFillBarPos())
            return at->transform.position();
    return transform().position();
}

void RepairMan::Repair() {
    Engine* machine = currentEngine.Get();
    // After a finished repair currentEngine is empty, so a second call returns here and the coins
    // are paid once.
    if (!machine || !HasCorrectRepairItem()) return;
    machine->GetRepaired();
    if (engine::AudioSource* sound = machine->GetEngineAudioSource()) sound->Stop();
    if (playerWallet) playerWallet->IncreaseCoins(kCoinsPerRepair);
    if (repairButton) repairButton->SetActive(false);
    // StopRepairing must still find currentEngine, or it returns before clearing the tool's
    // working bool and the figure keeps its working pose. Clearing the reference therefore comes
    // after it.
    StopRepairing();
    currentEngine = nullptr;

    if (!TutManager::IsPending()) return;
    // The tutorial spans two repairs. With myDialogueIndex at its default 3, the first repair
    // breaks the second machine, shows the next text, asks for the work glove and sets the index
    // to 6; the next repair finds 6, steps to 7 and stops there.
    if (myDialogueIndex == 6) {
        TutManager::StepTo(7);
        return;
    }
    if (Engine* second = secondEngineForTut.Get()) {
        second->GetBroken();
        AddBrokenEngine(second);
    }
    if (TutManager* t = TutManager::Instance()) t->ShowNextText();
    if (auto* picks = GetComponent<PickManager>())
        picks->currentRepairTutType = RepairItemType::workGlove;
    myDialogueIndex = 6;
}
