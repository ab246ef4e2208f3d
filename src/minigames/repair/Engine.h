#pragma once

#include "minigames/repair/RepairItemType.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

class RepairMan;

// A machine of the plant. It breaks only at the moment it leaves the view (never while the
// player can see it), and never while three machines are broken already; the right tool held
// on the repair button mends it.
class Engine : public engine::Component {
public:
    static constexpr float kErrorSeconds = 1;  // the wrong-tool mark

    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::GameObject> errorSprite;
    engine::Ref<engine::GameObject> fillBarPos;
    RepairItemType neededRepairType = RepairItemType::wrench;
    engine::Ref<RepairMan> repairMan;
    engine::Ref<engine::GameObject> engineIndicator;
    bool shouldBeFirstBrokenForTut = false;
    bool needRepair = false;
    int maxTotalBrokenEngines = 3;

    void Start() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

    bool NeedRepair() const { return needRepair; }
    virtual void GetRepaired();
    // A machine without a repair man never breaks: nobody could mend it, and the plant's
    // count of broken machines lives on the repair man.
    virtual void GetBroken();
    // One physics step of work with the right tool.
    virtual void ProcessRepairing(float /*seconds*/) {}
    virtual void ActivateErrorSprite();

    engine::GameObject* GetFillBarPos() const { return fillBarPos.Get(); }
    RepairItemType GetNeededRepairType() const { return neededRepairType; }
    engine::AudioSource* GetEngineAudioSource() const { return audioSource.Get(); }

    // No tool of the plant repairs this machine: it never breaks, so it cannot hold a place
    // under the cap for the rest of the round.
    void TakeOutOfService() { outOfService_ = true; }
    bool OutOfService() const { return outOfService_; }

    template <class S>
    static void DescribeEngine(engine::Fields<S>& f) {
        f.Field("audioSource", &Engine::audioSource)
            .Field("errorSprite", &Engine::errorSprite)
            .Field("fillBarPos", &Engine::fillBarPos)
            .Field("neededRepairType", &Engine::neededRepairType)
            .Field("repairMan", &Engine::repairMan)
            .Field("engineIndicator", &Engine::engineIndicator)
            .Field("shouldBeFirstBrokenForTut", &Engine::shouldBeFirstBrokenForTut)
            .Field("maxTotalBrokenEngines", &Engine::maxTotalBrokenEngines)
            .Action("GetBroken", &Engine::GetBroken)
            .Action("GetRepaired", &Engine::GetRepaired);
    }

protected:
    virtual void ShowBrokenLook() = 0;
    virtual void ShowFineLook() = 0;
    // Before the marker or the error mark shows: a machine may move them to where it broke.
    virtual void PlaceMarks() {}

private:
    bool outOfService_ = false;
};
