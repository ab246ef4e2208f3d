#include "street/Story_BlackLoading.h"

#include <utility>

#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

void Story_BlackLoading::Show(const std::string& customText, std::function<void()> end,
                              float delayToAction) {
    requests_.push_back({true, customText.empty() ? DefaultTextLoading : customText, std::move(end),
                         delayToAction});
    Serve();
}

void Story_BlackLoading::Hide(std::function<void()> end) {
    requests_.push_back({false, {}, std::move(end), 0});
    Serve();
}

void Story_BlackLoading::Serve() {
    while (!serving_ && !requests_.empty()) {
        Request& next = requests_.front();
        if (next.show) {
            if (engine::Text* t = LoadingText.Get()) t->text = next.text;
            serving_ = true;
            if (phase_ == Phase::Covering) {
                // Already up: only the delay, and never inside the caller's own call.
                Invoke(next.delay, [this] { Complete(); });
            } else {
                FadeIn();
            }
            return;
        }
        serving_ = true;
        if (phase_ == Phase::Off) {
            Invoke(0, [this] { Complete(); });
            return;
        }
        phase_ = Phase::FadingOut;
        if (engine::Animator* a = MyAnimator.Get())
            a->SetTrigger("Hide");
        else
            Invoke(0, [this] { OnEndHide(); });
        return;
    }
}

void Story_BlackLoading::FadeIn() {
    phase_ = Phase::FadingIn;
    engine::Animator* a = MyAnimator.Get();
    if (a) {
        // From the first frame of the fade-in, with no fade-out asked for before it.
        a->ResetTrigger("Hide");
        a->Play("Showing");
    }
    if (engine::GameObject* root = Root.Get()) root->SetActive(true);
    if (!a) Invoke(0, [this] { OnEndShow(); });
}

void Story_BlackLoading::OnEndShow() {
    if (phase_ != Phase::FadingIn) return;
    phase_ = Phase::Covering;
    // Even a delay of 0 runs the callback on a later frame, never inside the animation event.
    const float delay = requests_.empty() ? 0 : requests_.front().delay;
    Invoke(delay, [this] { Complete(); });
}

void Story_BlackLoading::OnEndHide() {
    if (phase_ != Phase::FadingOut) return;
    phase_ = Phase::Off;
    Complete();
    // The callback (or a request waiting behind it) may have started a new fade-in.
    if (phase_ == Phase::Off) {
        if (engine::GameObject* root = Root.Get()) root->SetActive(false);
    }
}

void Story_BlackLoading::Complete() {
    if (!serving_ || requests_.empty()) return;
    std::function<void()> end = std::move(requests_.front().end);
    requests_.pop_front();
    serving_ = false;
    if (end) end();
    Serve();
}

void Story_BlackLoading::SetOff() {
    CancelInvoke();
    requests_.clear();
    serving_ = false;
    phase_ = Phase::Off;
    if (engine::GameObject* root = Root.Get()) root->SetActive(false);
}
