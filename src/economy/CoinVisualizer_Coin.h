#pragma once

#include <functional>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/RectTransform.h"

// One coin image of the HUD flight. Its object is active exactly while it flies; it flies in
// real time, so a paused or slowed game does not hold it, and it chases its target's current
// position, so a target that moves is still met.
class CoinVisualizer_Coin : public engine::Component {
public:
    using OnEnd = std::function<void(const std::string&)>;

    engine::Ref<engine::RectTransform> MyRectTransform;
    engine::Ref<engine::AudioSource> MyAudio;  // played at take-off; may be unset

    // `startPos` in the units of the canvas the image is drawn on; `time` in real seconds.
    void Active(std::string id, engine::Vec2 startPos, engine::RectTransform* targetPos,
                float depth, float time, OnEnd onEnd);
    void Deactive();
    bool IsIdle() const { return !gameObject().activeSelf(); }

    void Update() override;

    static void Describe(engine::Fields<CoinVisualizer_Coin>& f) {
        f.Field("MyRectTransform", &CoinVisualizer_Coin::MyRectTransform)
            .Field("MyAudio", &CoinVisualizer_Coin::MyAudio)
            .Action("Deactive", &CoinVisualizer_Coin::Deactive);
    }

    engine::Vec2 _startPos{};
    engine::Ref<engine::RectTransform> tTransform;
    float _depth = 0;  // carried for a curved path; the flight is straight
    std::string _id;
    OnEnd Active_OnEnd;
    bool isLerp = false;
    float lerpF = 0;
    float lerpT = 0;  // real seconds flown
    float lerpD = 0;

private:
    // Where the target's pivot is now, in canvas units; the last place seen once it is gone.
    engine::Vec2 TargetPoint();
    void PlaceAt(engine::Vec2 canvasPoint);

    engine::Vec2 lastTarget_{};
};
