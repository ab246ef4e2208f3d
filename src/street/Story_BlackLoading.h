#pragma once

#include <deque>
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
//
// Shows and hides are served in the order they were asked for, each callback exactly once: a
// Show during the fade-out (or from a hide callback) waits for the fade-out to end and then
// fades in again; a Hide during the fade-in waits until the cover is up and its show
// callbacks have run. A Hide with nothing shown calls back on the next frame.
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
    // Switches the cover off at once and forgets every request (the street's start-up).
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
    struct Request {
        bool show = true;
        std::string text;
        std::function<void()> end;
        float delay = 0;  // seconds of game time after the cover is up (shows only)
    };

    // Starts the request at the head of the queue unless one is under way.
    void Serve();
    // The head request is done: forget it, call it back, go on with the next.
    void Complete();
    void FadeIn();

    std::deque<Request> requests_;
    bool serving_ = false;  // the head request has been started
    enum class Phase { Off, FadingIn, Covering, FadingOut };
    Phase phase_ = Phase::Off;
};
