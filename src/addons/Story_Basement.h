#pragma once

#include <string>

#include "addons/AdditiveBase.h"
#include "interaction/ConversationLink.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"

// The hand-scripted basement visit: four conversations around digging through a wall, with
// the shaking floor and the narrowing view between them (about 10.5 seconds of pauses).
class Story_Basement : public AdditiveBase {
public:
    AmbientOtherType AmbientType = AmbientOtherType::Home;
    interaction::ConversationAsset Con1, Con2, Con3, Con4;
    engine::Ref<engine::AudioSource> _goSfx;
    engine::Ref<engine::AudioSource> _backSfx;
    std::string _endEvent;
    engine::Ref<engine::Animator> _ekhtiarAnim;  // bool "Dig"
    engine::Ref<engine::Animator> _shakeAnim;    // bool "Shake"
    engine::Ref<engine::Animator> _maskAnim;     // bool "Small"

    void Init() override;

    static void Describe(engine::Fields<Story_Basement>& f) {
        DescribeBase(f);
        f.Field("AmbientType", &Story_Basement::AmbientType)
            .Field("Con1", &Story_Basement::Con1)
            .Field("Con2", &Story_Basement::Con2)
            .Field("Con3", &Story_Basement::Con3)
            .Field("Con4", &Story_Basement::Con4)
            .Field("_goSfx", &Story_Basement::_goSfx)
            .Field("_backSfx", &Story_Basement::_backSfx)
            .Field("_endEvent", &Story_Basement::_endEvent)
            .Field("_ekhtiarAnim", &Story_Basement::_ekhtiarAnim)
            .Field("_shakeAnim", &Story_Basement::_shakeAnim)
            .Field("_maskAnim", &Story_Basement::_maskAnim);
    }

private:
    void Step(int n);
    // Plays `data`, then step `next` `delay` seconds after it ends.
    void Talk(const interaction::ConversationAsset& data, float delay, int next);
    void After(float seconds, int next);
};
