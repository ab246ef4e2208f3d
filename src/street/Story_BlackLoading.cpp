/*
 * Holds the callbacks of a loading cover between the request and the end of its animation. Show
 * and Hide store a callback and start the animation; OnEndShow and OnEndHide run it. The show
 * callback waits a further delay, while the hide callback runs at once, before the root is
 * switched off.
 */
#include "street/Story_BlackLoading.h"

#include "platform/anim/Animator.h"
#include "platform/engine/Routine.h"
#include "platform/engine/World.h"
#include "platform/ui/Text.h"

void Story_BlackLoading::Show(const std::string& customText, std::function<void()> end,
                              float delayToAction) {
    _delayToAction = delayToAction;
    if (engine::Text* t = LoadingText.Get()) t->text = customText.empty() ? DefaultTextLoading : customText;
    if (engine::GameObject* root = Root.Get()) root->SetActive(true);
    _showEnd = std::move(end);
}

void Story_BlackLoading::Hide(std::function<void()> end) {
    _hideEnd = std::move(end);
    if (engine::Animator* a = MyAnimator.Get()) a->SetTrigger("Hide");
}

void Story_BlackLoading::OnEndShow() {
    // Even a delay of 0 runs the callback on a later frame, never inside the animation event.
    Invoke(_delayToAction, [this] {
        if (_showEnd) {
            // Called through a copy, so that a callback which calls Show can replace _showEnd
            // without destroying the function being run.
            auto end = _showEnd;
            end();
        }
    });
}

void Story_BlackLoading::OnEndHide() {
    if (_hideEnd) {
        auto end = _hideEnd;
        end();
    }
    if (engine::GameObject* root = Root.Get()) root->SetActive(false);
}

void Story_BlackLoading::SetOff() {
    if (engine::GameObject* root = Root.Get()) root->SetActive(false);
}
