#pragma once

#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

#include "platform/anim/Animator.h"
#include "platform/ui/Text.h"

// The street's own loading cover: fades in over the street (its animator starts when the root
// object is switched on), runs the show callback once it covers the screen and the delay has
// passed, and fades out on "Hide". The two animations end in OnEndShow and OnEndHide.
class Story_BlackLoading : public engine::Component {
public:
    engine::Ref<engine::GameObject> Root;
    engine::Ref<engine::Animator> MyAnimator;
    engine::Ref<engine::Text> LoadingText;
    std::string DefaultTextLoading;  // Persian in reading order, for a label marked Persian

    void Show(const std::string& customText, std::function<void()> end, float delayToAction);
    void Hide(std::function<void()> end);
    void OnEndShow();
    void OnEndHide();
    // Switches the cover off at once (the street's start-up).
    void SetOff();

    static void Describe(engine::Fields<Story_BlackLoading>& f) {
        f.Field("Root", &Story_BlackLoading::Root)
            .Field("MyAnimator", &Story_BlackLoading::MyAnimator)
            .Field("LoadingText", &Story_BlackLoading::LoadingText)
            .Field("DefaultTextLoading", &Story_BlackLoading::DefaultTextLoading)
            .Action("OnEndShow", &Story_BlackLoading::OnEndShow)
            .Action("OnEndHide", &Story_BlackLoading::OnEndHide);
    }

private:
    std::function<void()> _showEnd;
    std::function<void()> _hideEnd;
    float _delayToAction = 0;
};
