/*
 * Runs the break and repair cycle shared by the plant's machines and draws the broken and fine
 * looks of pipes, tanks and meters. Leaving the view breaks a fine machine or lists a broken one
 * with the repair man; coming into view takes it off that list and shows its marker. needRepair
 * and the repair man's totalBrokenEngines must change together, since the count enforces the cap
 * for all machines that share him.
 */
#include "minigames/repair/Engine.h"
#include "minigames/repair/Meter.h"
#include "minigames/repair/Pipe.h"
#include "minigames/repair/Tank.h"

#include "addons/TutManager.h"
#include "minigames/repair/RepairMan.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

}  // namespace

void Engine::Start() {
    ShowFineLook();
    // Must follow ShowFineLook, which would otherwise wipe out the broken look just set.
    if (TutManager::IsPending() && shouldBeFirstBrokenForTut) GetBroken();
}

void Engine::OnBecameInvisible() {
    if (needRepair) {
        if (repairMan) repairMan->AddBrokenEngine(this);
        return;
    }
    // During the tutorial, leaving the view breaks nothing.
    if (!TutManager::IsPending()) GetBroken();
}

void Engine::OnBecameVisible() {
    if (!needRepair) return;
    PlaceMarks();
    Show(engineIndicator, true);
    if (repairMan) repairMan->RemoveBrokenEngine(this);
}

void Engine::GetBroken() {
    RepairMan* man = repairMan.Get();
    // An already broken machine stops here, so it is not counted twice.
    if (needRepair || outOfService_ || !man) return;
    // At the cap the machine stays fine, silent, and off the arrows' list.
    if (man->totalBrokenEngines >= maxTotalBrokenEngines) {
        man->RemoveBrokenEngine(this);
        return;
    }
    ++man->totalBrokenEngines;
    needRepair = true;
    ShowBrokenLook();
    engine::Log::Info("Broken: " + gameObject().name);
    man->AddBrokenEngine(this);
    man->PlayDialogue(AudioDialogueType::placeAdded);
}

void Engine::GetRepaired() {
    if (!needRepair) return;
    Show(engineIndicator, false);
    if (RepairMan* man = repairMan.Get()) {
        man->RemoveBrokenEngine(this);
        man->PlayDialogue(AudioDialogueType::placeRemoved);
        // The needRepair test above lets each breakdown lower the count once, and the count stays
        // at 0 or more.
        if (man->totalBrokenEngines > 0) --man->totalBrokenEngines;
    }
    needRepair = false;
    ShowFineLook();
}

void Engine::ActivateErrorSprite() {
    // A mark already showing is left alone, so repeated errors neither start a second timer nor
    // prolong the first.
    if (!errorSprite || errorSprite->activeSelf()) return;
    PlaceMarks();
    errorSprite->SetActive(true);
    Invoke(kErrorSeconds, [this] { Show(errorSprite, false); });
}

Pipe::Valve* Pipe::Current() {
    if (currentValve < 0 || static_cast<std::size_t>(currentValve) >= valves.size()) return nullptr;
    return &valves[static_cast<std::size_t>(currentValve)];
}

void Pipe::ShowBrokenLook() {
    const int count = static_cast<int>(valves.size());
    if (count == 0) return;
    int index = 0;
    // With three valves and valve 1 last, the draw repeats until it gives 0 or 2. A single valve
    // must skip the loop, which could never find a different index.
    if (count > 1) {
        do {
            index = engine::Random::Range(0, count);
        } while (index == lastValveIndex);
    }
    lastValveIndex = currentValve = index;
    Show(valves[static_cast<std::size_t>(index)].smoke, true);
}

// Clears the smoke of every valve, whichever one broke.
void Pipe::ShowFineLook() {
    for (const Valve& v : valves) Show(v.smoke, false);
}

void Pipe::PlaceMarks() {
    const Valve* valve = Current();
    if (!valve) return;
    if (engineIndicator && valve->indicatorPosition)
        engineIndicator->transform.SetPosition(valve->indicatorPosition->transform.position());
    if (errorSprite && valve->valveSpriteTransform)
        errorSprite->transform.SetPosition(valve->valveSpriteTransform->transform.position());
}

void Pipe::ProcessRepairing(float seconds) {
    // Scaled by the step length, so a rotateSpeed of 90 over 0.02 seconds turns the valve by 1.8.
    if (const Valve* valve = Current(); valve && valve->valveSpriteTransform)
        valve->valveSpriteTransform->transform.localRotation += rotateSpeed * seconds;
}

// Sets needle, animator flag and red sprite together, so the two looks can't mix. The angle is
// drawn afresh within the given range on each change.
void Tank::Needle(float minAngle, float maxAngle, bool broken) {
    if (tankNeedle) tankNeedle->transform.localRotation = engine::Random::Range(minAngle, maxAngle);
    if (needleAnimator) needleAnimator->SetBool("IsBroken", broken);
    Show(redSprite, broken);
}

void Tank::ShowBrokenLook() {
    Needle(minRedRange, maxRedRange, true);
}
void Tank::ShowFineLook() {
    Needle(minGreenRange, maxGreenRange, false);
}

// Exactly one of the two big lights is switched on, following the same flag as the sprite.
void Meter::Lights(bool broken) {
    if (lightsSprite) lightsSprite->sprite = broken ? redLights : greenLights;
    Show(bigRedLight, broken);
    Show(bigGreenLight, !broken);
}

void Meter::ShowBrokenLook() {
    Lights(true);
}
void Meter::ShowFineLook() {
    Lights(false);
}
