#pragma once

#include <functional>

#include "platform/anim/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

// The full-screen black page that covers every change of scene. Its animator's bool "Show"
// fades it in (true) or out (false); animation events at the end of each fade come back here
// through BlackPageAnimatorHandler.
class BlackPage : public engine::Component {
public:
    engine::Ref<engine::Animator> MyAnimator;
    engine::Ref<engine::GameObject> BlackObject;

    // Fades to black; `end` runs when the page is fully black. A new request replaces the
    // callback of one still fading. On a page that is already fully black, `end` runs at once:
    // no fade is left to end, and waiting would leave the screen black for good.
    void Show(std::function<void()> end, bool quick);
    // Fades back to the scene; `end` runs when the fade has ended, before the page goes off
    // (it stays on when `end` has asked for a new fade to black). A fade to black that has not
    // ended is dropped, with a log line: its callback never runs.
    void Hide(std::function<void()> end);
    bool IsBlack() const;
    // From Show until its callback has run (or Hide dropped it).
    bool ShowPending() const { return showPending_; }

    void OnAnimationShowEnd();
    void OnAnimationHideEnd();

    static void Describe(engine::Fields<BlackPage>& f) {
        f.Field("MyAnimator", &BlackPage::MyAnimator)
            .Field("BlackObject", &BlackPage::BlackObject)
            .Action("OnAnimationShowEnd", &BlackPage::OnAnimationShowEnd)
            .Action("OnAnimationHideEnd", &BlackPage::OnAnimationHideEnd);
    }

    // The animator state in which the page is fully black.
    static constexpr const char* kBlackState = "Black";

private:
    std::function<void()> _showAnimation;
    std::function<void()> _hideAnimation;
    bool showPending_ = false;
};

// Sits on the animated object and forwards the end-of-fade animation events to its page.
class BlackPageAnimatorHandler : public engine::Component {
public:
    engine::Ref<BlackPage> BlackParent;

    void OnShowAnimationEnd();
    void OnHideAnimationEnd();

    static void Describe(engine::Fields<BlackPageAnimatorHandler>& f) {
        f.Field("BlackParent", &BlackPageAnimatorHandler::BlackParent)
            .Action("OnShowAnimationEnd", &BlackPageAnimatorHandler::OnShowAnimationEnd)
            .Action("OnHideAnimationEnd", &BlackPageAnimatorHandler::OnHideAnimationEnd);
    }
};
