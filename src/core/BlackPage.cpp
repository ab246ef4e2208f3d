#include "core/BlackPage.h"

#include "platform/engine/Log.h"

void BlackPage::Show(std::function<void()> end, bool /*quick: the same fade either way*/) {
    engine::Animator* animator = MyAnimator.Get();
    const bool alreadyBlack =
        animator && animator->GetBool("Show") && animator->CurrentState() == kBlackState;
    if (engine::GameObject* black = BlackObject.Get()) black->SetActive(true);
    _showAnimation = std::move(end);
    showPending_ = true;
    if (animator) animator->SetBool("Show", true);
    if (alreadyBlack || !animator) OnAnimationShowEnd();
}

void BlackPage::Hide(std::function<void()> end) {
    if (showPending_) {
        engine::Log::Info(
            "BlackPage: hidden before the fade to black ended; its callback is dropped");
        showPending_ = false;
        _showAnimation = nullptr;
    }
    _hideAnimation = std::move(end);
    if (engine::Animator* animator = MyAnimator.Get()) {
        animator->SetBool("Show", false);
    } else {
        OnAnimationHideEnd();
    }
}

bool BlackPage::IsBlack() const {
    const engine::Animator* animator = MyAnimator.Get();
    return animator && animator->GetBool("Show");
}

void BlackPage::OnAnimationShowEnd() {
    showPending_ = false;
    if (_showAnimation) {
        // Copied: the callback may ask for another fade and so replace itself.
        auto callback = _showAnimation;
        callback();
    }
}

void BlackPage::OnAnimationHideEnd() {
    engine::Ref<BlackPage> self(this);
    if (_hideAnimation) {
        auto callback = _hideAnimation;
        callback();
    }
    // A callback that starts a new fade to black (a scene change asked for as soon as a scene
    // is shown) keeps the page on: the fade runs on it.
    if (!self || IsBlack()) return;
    if (engine::GameObject* black = BlackObject.Get()) black->SetActive(false);
}

void BlackPageAnimatorHandler::OnShowAnimationEnd() {
    if (BlackPage* page = BlackParent.Get()) page->OnAnimationShowEnd();
}

void BlackPageAnimatorHandler::OnHideAnimationEnd() {
    if (BlackPage* page = BlackParent.Get()) page->OnAnimationHideEnd();
}
