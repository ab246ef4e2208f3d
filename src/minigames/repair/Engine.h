#pragma once

#include <string>
#include <vector>

#include "minigames/repair/RepairItemType.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/render/SpriteRenderer.h"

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

    // Machines broken now, shared by every machine of the scene; a new scene starts it at 0.
    static inline int totalBrokenEngines = 0;

    void Awake() override;
    void Start() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

    bool NeedRepair() const { return needRepair; }
    virtual void GetRepaired();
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

// A pipe with valves: it breaks at one valve (never the same one twice in a row), which
// smokes; the wrench turns that valve while the button is held.
class Pipe : public Engine {
public:
    struct Valve {
        engine::Ref<engine::GameObject> valveSpriteTransform;
        engine::Ref<engine::GameObject> smoke;
        engine::Ref<engine::GameObject> indicatorPosition;

        static void Describe(engine::Fields<Valve>& f) {
            f.Field("valveSpriteTransform", &Valve::valveSpriteTransform)
                .Field("smoke", &Valve::smoke)
                .Field("indicatorPosition", &Valve::indicatorPosition);
        }
    };

    float rotateSpeed = 180;  // degrees per second
    std::vector<Valve> valves;
    int currentValve = -1;
    int lastValveIndex = -1;

    void ProcessRepairing(float seconds) override;

    static void Describe(engine::Fields<Pipe>& f) {
        DescribeEngine(f);
        f.Field("rotateSpeed", &Pipe::rotateSpeed).Field("valves", &Pipe::valves);
    }

protected:
    void ShowBrokenLook() override;
    void ShowFineLook() override;
    void PlaceMarks() override;

private:
    Valve* Current();
};

// A tank with a needle gauge: broken, the needle trembles in the red and a red mark lights.
class Tank : public Engine {
public:
    engine::Ref<engine::GameObject> tankNeedle;
    engine::Ref<engine::Animator> needleAnimator;  // bool "IsBroken"
    engine::Ref<engine::GameObject> redSprite;
    float minGreenRange = 240;  // needle angles, degrees
    float maxGreenRange = 340;
    float minRedRange = 110;
    float maxRedRange = 165;

    static void Describe(engine::Fields<Tank>& f) {
        DescribeEngine(f);
        f.Field("tankNeedle", &Tank::tankNeedle)
            .Field("needleAnimator", &Tank::needleAnimator)
            .Field("redSprite", &Tank::redSprite)
            .Field("minGreenRange", &Tank::minGreenRange)
            .Field("maxGreenRange", &Tank::maxGreenRange)
            .Field("minRedRange", &Tank::minRedRange)
            .Field("maxRedRange", &Tank::maxRedRange);
    }

protected:
    void ShowBrokenLook() override;
    void ShowFineLook() override;

private:
    void Needle(float minAngle, float maxAngle, bool broken);
};

// A control meter with lights: green when fine, red when broken.
class Meter : public Engine {
public:
    engine::Ref<engine::GameObject> bigGreenLight;
    engine::Ref<engine::GameObject> bigRedLight;
    engine::Ref<engine::SpriteRenderer> lightsSprite;
    std::string greenLights;
    std::string redLights;

    static void Describe(engine::Fields<Meter>& f) {
        DescribeEngine(f);
        f.Field("bigGreenLight", &Meter::bigGreenLight)
            .Field("bigRedLight", &Meter::bigRedLight)
            .Field("lightsSprite", &Meter::lightsSprite)
            .Field("greenLights", &Meter::greenLights)
            .Field("redLights", &Meter::redLights);
    }

protected:
    void ShowBrokenLook() override;
    void ShowFineLook() override;

private:
    void Lights(bool broken);
};
