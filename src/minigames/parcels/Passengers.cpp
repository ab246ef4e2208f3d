/*
 * Sends passers-by across the hall and reuses them through a pool. The activator's endless routine
 * asks the registered pool for one at a random spawn position, and the pool gives it a look before
 * it walks. Each passer-by waits briefly after being enabled, picks its direction from the side it
 * stands on, and hands itself back once it is past either end.
 */
#include "minigames/parcels/Passengers.h"

#include <algorithm>

#include "minigames/parcels/ChanceClip.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider2D.h"

namespace {

// A shorter wait would call a passer-by every frame.
constexpr float kShortestDelay = 0.1f;

}  // namespace

void Passenger::Describe(engine::Fields<Passenger>& f) {
    f.Field("audioSource", &Passenger::audioSource)
        .Field("myDialogues", &Passenger::myDialogues)
        .Field("dialogueChance", &Passenger::dialogueChance)
        .Field("speed", &Passenger::speed)
        .Field("looks", &Passenger::looks);
}

// Clearing decided_ keeps a reused passer-by from walking on in its previous direction until
// DecideDirection has run.
void Passenger::OnEnable() {
    decided_ = false;
    hasSaidDialogue = false;
    Invoke(kDecideSeconds, [this] { DecideDirection(); });
}

// Starting at x = -12 it walks right with scale 1, at x = 12 left with scale -1; x = 0 counts as
// left. The x scale is overwritten, so any other width set there is lost.
void Passenger::DecideDirection() {
    shouldMoveRight = transform().position().x < 0;
    engine::Vec2 scale = transform().localScale;
    scale.x = shouldMoveRight ? 1.0f : -1.0f;
    transform().localScale = scale;
    hasSaidDialogue = false;
    decided_ = true;
}

void Passenger::Update() {
    if (!decided_) return;
    engine::Vec2 at = transform().position();
    at.x += (shouldMoveRight ? speed : -speed) * engine::Time::deltaTime();
    transform().SetPosition(at);
    if (at.x < -kFarX || at.x > kFarX) {
        if (PassengerPool* pool = PassengerPool::Instance()) {
            pool->ReturnObjToPool(*this);
        } else {
            // With no pool to take it back, it is only switched off.
            gameObject().SetActive(false);
        }
    }
}

void Passenger::OnTriggerEnter2D(engine::Collider2D& other) {
    if (hasSaidDialogue || other.gameObject().tag != "Player") return;
    PlayDialogueClip();
    // Set even when the chance played no clip, so a walk gets one try, not one per touch.
    hasSaidDialogue = true;
}

bool Passenger::PlayDialogueClip() {
    return PlayClipByChance(audioSource.Get(), myDialogues, dialogueChance, lastClip);
}

// The old look goes off before the new one comes on, so choosing the same look again leaves it
// visible.
void Passenger::SetLook(int index) {
    if (index < 0 || index >= LookCount()) return;
    if (look >= 0 && look < LookCount() && looks[static_cast<std::size_t>(look)])
        looks[static_cast<std::size_t>(look)]->SetActive(false);
    look = index;
    if (looks[static_cast<std::size_t>(look)])
        looks[static_cast<std::size_t>(look)]->SetActive(true);
}

void PassengerPool::Awake() {
    if (!Register(*this)) {
        world().Destroy(gameObject());
        return;
    }
    // Look indices are read from the template, so its look list must match that of the pooled
    // passers-by.
    const Passenger* model =
        passengerTemplate ? passengerTemplate->GetComponent<Passenger>() : nullptr;
    if (!model) {
        engine::Log::Error("PassengerPool " + gameObject().Path() +
                           ": its template is no passer-by; nobody walks");
        return;
    }
    for (int i = 0; i < model->LookCount(); ++i) allSkeletonsList.push_back(i);
    availableSkeletons = allSkeletonsList;
    passengerQueue.Fill(world(), *passengerTemplate, &gameObject(), poolSize);
}

void PassengerPool::OnDestroy() {
    Unregister(*this);
}

// With three looks, drawing 1 from {0, 1, 2} leaves {0, 2}; after the third draw the list is
// refilled. A look can therefore repeat only across two cycles.
Passenger* PassengerPool::GetObjFromPool(engine::Vec2 targetPos) {
    Passenger* passenger = passengerQueue.Take(targetPos);
    if (!passenger || availableSkeletons.empty()) return passenger;
    const auto pick = static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(availableSkeletons.size())));
    passenger->SetLook(availableSkeletons[pick]);
    availableSkeletons.erase(availableSkeletons.begin() + static_cast<std::ptrdiff_t>(pick));
    if (availableSkeletons.empty()) availableSkeletons = allSkeletonsList;
    return passenger;
}

void PassengerPool::ReturnObjToPool(Passenger& passenger) {
    passengerQueue.Return(passenger);
}

void PassengerActivator::Start() {
    StartCoroutine(CallPassengers());
}

engine::Routine PassengerActivator::CallPassengers() {
    for (;;) {
        CallForNewPassenger();
        // A delay of 0 or less becomes 0.1 seconds.
        co_await engine::WaitForSeconds{std::max(delayBetweenPassengers, kShortestDelay)};
    }
}

void PassengerActivator::CallForNewPassenger() {
    PassengerPool* pool = PassengerPool::Instance();
    if (!pool || spawnPositions.empty()) return;
    const auto at =
        static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(spawnPositions.size())));
    // When nobody is idle this call brings no one, and the routine simply tries again after its
    // next wait.
    pool->GetObjFromPool(spawnPositions[at]);
}
