#pragma once

#include <string>
#include <vector>

#include "core/Registered.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/ObjectPool.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Routine.h"

// A passer-by behind the desk: it walks to the far side of the hall, may say something as it
// brushes past the figure, and goes back to the pool beyond either end.
class Passenger : public engine::Component {
public:
    static constexpr float kDecideSeconds = 0.1f;
    static constexpr float kFarX = 40;  // beyond ±kFarX it is gone

    engine::Ref<engine::AudioSource> audioSource;
    std::vector<std::string> myDialogues;
    int dialogueChance = 30;                             // percent
    float speed = 3;                                     // world units per second
    std::vector<engine::Ref<engine::GameObject>> looks;  // one object per look
    int look = 0;
    bool shouldMoveRight = false;
    std::string lastClip;
    bool hasSaidDialogue = false;

    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    void SetLook(int index);
    int LookCount() const { return static_cast<int>(looks.size()); }
    bool PlayDialogueClip();
    bool Decided() const { return decided_; }

    static void Describe(engine::Fields<Passenger>& f);

private:
    void DecideDirection();
    bool decided_ = false;
};

// The reusable passers-by of the scene, made from one template when the pool is created.
class PassengerPool : public engine::Component, public Registered<PassengerPool> {
public:
    engine::Ref<engine::GameObject> passengerTemplate;
    int poolSize = 4;
    engine::ObjectPool<Passenger> passengerQueue;
    std::vector<int> allSkeletonsList;
    std::vector<int> availableSkeletons;

    void Awake() override;
    void OnDestroy() override;

    // An idle passer-by, switched to a look not yet used in this cycle and set walking at
    // `targetPos`; none while every one is out walking.
    Passenger* GetObjFromPool(engine::Vec2 targetPos);
    void ReturnObjToPool(Passenger& passenger);

    static void Describe(engine::Fields<PassengerPool>& f) {
        f.Field("passengerTemplate", &PassengerPool::passengerTemplate)
            .Field("poolSize", &PassengerPool::poolSize);
    }
};

// Calls a passer-by at one of its places every few seconds, for as long as the scene runs.
class PassengerActivator : public engine::Component {
public:
    std::vector<engine::Vec2> spawnPositions;
    float delayBetweenPassengers = 3;

    void Start() override;
    void CallForNewPassenger();

    static void Describe(engine::Fields<PassengerActivator>& f) {
        f.Field("spawnPositions", &PassengerActivator::spawnPositions)
            .Field("delayBetweenPassengers", &PassengerActivator::delayBetweenPassengers);
    }

private:
    engine::Routine CallPassengers();
};
