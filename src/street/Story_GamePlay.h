#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/CharacterFreeze.h"
#include "core/Registered.h"
#include "core/SceneController.h"
#include "interaction/Story_ShopPage.h"
#include "interaction/StreetHost.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

#include "street/Story_AmbientSfx.h"
#include "street/Story_BlackLoading.h"
#include "street/Story_Camera.h"
#include "street/Story_CharacterMove.h"
#include "street/Story_Input.h"
#include "street/Story_Pause.h"
#include "street/Story_Sky.h"

// The controller of the story street: starts the scene at the saved checkpoint, owns the
// character's freeze stack, and is the way the rest of the game acts on the street.
class Story_GamePlay : public SceneController,
                       public StreetHost,
                       public CharacterFreeze,
                       public Registered<Story_GamePlay> {
public:
    using Registered<Story_GamePlay>::Instance;
    // The values index the EnumNames table at the end of this header, so the two must keep the
    // same order.
    enum class CharacterState { Freeze = 0, Free = 1 };

    engine::Ref<Story_CharacterMove> MyCharacter;
    engine::Ref<Story_Camera> MyCamera;
    engine::Ref<Story_Input> _input;
    engine::Ref<Story_Pause> _pause;
    engine::Ref<Story_BlackLoading> BlackLoading;
    engine::Ref<Story_ShopPage> ShopPage;
    engine::Ref<Story_Sky> _sky;
    engine::Ref<Story_AmbientSfx> Ambient;
    // Set by SetCurrentZone and emptied by SetNullCurrentZone; the job methods do nothing while it
    // is empty.
    engine::Ref<InteractivePoint> CurrentPoint;
    // A checkpoint with a custom position replaces only the x of this.
    engine::Vec2 DefaultSpawnPos{};
    float EnvironmentMaxVolume = -8;  // decibels of "Environment" at full ambience

    // Changed through FreezeCharacter and UnFreeze during play; writing it directly would bypass
    // the saved states.
    CharacterState CurrentChracterState = CharacterState::Free;
    std::vector<CharacterState> lastCharacterState;  // used last-in, first-out
    // True from the start of a scripted walk until it arrives or EndPlayerGoToPos stops it.
    bool PlayerGoingToPos = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void FreezeCharacter() override;
    void UnFreeze() override;
    bool CanMove() const { return CurrentChracterState == CharacterState::Free; }
    // The street's rain, which the sidewalk's drops follow; story events switch it.
    engine::Event<bool> OnChangeRain;
    void SetRain(bool raining);
    bool IsRaining() const { return raining_; }
    void CharacterLookAtPoint(engine::Vec2 pos) override;

    void PlayerGoToPos(engine::Vec2 pos, std::function<void()> end);
    void EndPlayerGoToPos();

    void RefreshEnv() override;

    // The interactive points, the shop page and the visits over the street.
    void SetCurrentZone(InteractivePoint& zone, bool automatic) override;
    void ActiveZoneJobIsDone(InteractivePoint& zone, int indexOfJob) override;
    void SetNullCurrentZone(InteractivePoint& zone);
    void DoCurrentZoneJob(int index);
    void ShowShop(const InteractivePoint::BuyItem& item, const std::string& purchaseRecord,
                  std::function<void(bool)> end) override;
    void PlayAdditive(const std::string& name, const std::string& customStartTextLoading,
                      const std::string& customEndTextLoading, std::function<void()> end) override;
    void ShowBlackLoading(const std::string& customText, std::function<void()> end) override;
    void HideBlackLoading(std::function<void()> end) override;
    engine::Vec2 PlayerPosition() const override;
    bool IsInCamera(engine::Vec2 worldPosition) const override;
    engine::Vec2 WorldToCanvas(engine::Vec2 worldPosition) const override;
    bool IsCharacterFree() const override { return CanMove(); }
    void WalkTo(engine::Vec2 worldPosition) override;
    void PlayAmbience(int otherType) override;
    engine::Vec2 GetDefaultPos(engine::Vec2 defualt) const;
    void SetEnvironmentVolume(float f);
    void Pause();
    void UnPause();
    void OnUiClickMarket();
    // The sky's day cycle, started by the key C when the street is free.
    void GoSkyCycle();
    bool InSkyCycle() const { return skyCycling_; }
    // Nothing holds the street: no freeze, no point at work, no walk to one, no pause, no
    // question on screen.
    bool StreetIsFree() const;

    static void Describe(engine::Fields<Story_GamePlay>& f) {
        SceneController::Describe(f);
        f.Field("MyCharacter", &Story_GamePlay::MyCharacter)
            .Field("MyCamera", &Story_GamePlay::MyCamera)
            .Field("_input", &Story_GamePlay::_input)
            .Field("_pause", &Story_GamePlay::_pause)
            .Field("BlackLoading", &Story_GamePlay::BlackLoading)
            .Field("ShopPage", &Story_GamePlay::ShopPage)
            .Field("_sky", &Story_GamePlay::_sky)
            .Field("Ambient", &Story_GamePlay::Ambient)
            .Field("DefaultSpawnPos", &Story_GamePlay::DefaultSpawnPos)
            .Field("EnvironmentMaxVolume", &Story_GamePlay::EnvironmentMaxVolume)
            .Action("Pause", &Story_GamePlay::Pause)
            .Action("UnPause", &Story_GamePlay::UnPause)
            .Action("OnUiClickMarket", &Story_GamePlay::OnUiClickMarket)
            .Action("GoSkyCycle", &Story_GamePlay::GoSkyCycle)
            .Action("SetRain", &Story_GamePlay::SetRain)
            .Action("FreezeCharacter", &Story_GamePlay::FreezeCharacter)
            .Action("UnFreeze", &Story_GamePlay::UnFreeze)
            .Action("RefreshEnv", &Story_GamePlay::RefreshEnv)
            .Action("DoCurrentZoneJob", &Story_GamePlay::DoCurrentZoneJob)
            .Action("EndPlayerGoToPos", &Story_GamePlay::EndPlayerGoToPos);
    }

private:
    bool raining_ = false;
    void RunCurrentJob(int index);
    void SelectCurrentPoint();
    // The enabled tappable point whose task is to go to work, if the story has one now.
    InteractivePoint* StoryWorkPoint() const;

    bool skyCycling_ = false;
};

template <>
struct engine::EnumNames<Story_GamePlay::CharacterState> {
    static constexpr std::array<std::string_view, 2> names{"Freeze", "Free"};
};
