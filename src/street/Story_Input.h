#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"

// The street's on-screen controls: the left and right buttons (and the arrow keys, which call
// the same handlers) and the time-travel button. A press acts only while the controls are
// shown and the character is free; a release always counts, so no direction stays held.
class Story_Input : public engine::Component {
public:
    engine::Ref<engine::Animator> ControlsAnimator;
    engine::Ref<engine::AudioSource> _buttonSfx;
    engine::Ref<engine::Button> LeftButton;
    engine::Ref<engine::Button> RightButton;
    // The time-travel button's joke conversations (asset paths); one plays per press.
    std::vector<std::string> TimeTravelBrokeCons;
    bool IsHide = false;

    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void Hide();
    void Show();
    bool CanMove() const;

    void OnClickLeft_Down();
    void OnClickLeft_Up();
    void OnClickRight_Down();
    void OnClickRight_Up();
    void OnTimeTravelBrokeClick();

    static void Describe(engine::Fields<Story_Input>& f) {
        f.Field("ControlsAnimator", &Story_Input::ControlsAnimator)
            .Field("_buttonSfx", &Story_Input::_buttonSfx)
            .Field("LeftButton", &Story_Input::LeftButton)
            .Field("RightButton", &Story_Input::RightButton)
            .Field("TimeTravelBrokeCons", &Story_Input::TimeTravelBrokeCons)
            .Action("OnTimeTravelBrokeClick", &Story_Input::OnTimeTravelBrokeClick)
            .Action("Hide", &Story_Input::Hide)
            .Action("Show", &Story_Input::Show);
    }

private:
    struct Subscription {
        engine::Ref<engine::Button> button;
        engine::EventToken pressed = 0;
        engine::EventToken released = 0;
    };
    void Listen(const engine::Ref<engine::Button>& button, void (Story_Input::*down)(),
                void (Story_Input::*up)());
    std::vector<Subscription> subscriptions_;
};
