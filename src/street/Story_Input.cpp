/*
 * Routes the street's left and right controls to the character. Start hooks the two on-screen
 * buttons to the same handlers that Update calls for the arrow keys, and OnDestroy unhooks them.
 * Presses pass through CanMove, which joins this component's hidden flag with the street's freeze
 * state, while releases skip that test. The time-travel button holds a freeze on the street for as
 * long as its conversation plays.
 */
#include "street/Story_Input.h"

#include "dialogue/ConversationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "street/Story_CharacterMove.h"
#include "street/Story_GamePlay.h"

namespace {

Story_CharacterMove* Character() {
    Story_GamePlay* game = Story_GamePlay::Instance();
    return game ? game->MyCharacter.Get() : nullptr;
}

}  // namespace

// The button is kept together with both tokens, because OnDestroy needs all three to remove the
// handlers. An unassigned button is skipped and leaves no entry behind.
void Story_Input::Listen(const engine::Ref<engine::Button>& button, void (Story_Input::*down)(),
                         void (Story_Input::*up)()) {
    engine::Button* b = button.Get();
    if (!b) return;
    Subscription s{button};
    s.pressed = b->pressed.Add(*this, [this, down] { (this->*down)(); });
    s.released = b->released.Add(*this, [this, up] { (this->*up)(); });
    subscriptions_.push_back(s);
}

void Story_Input::Start() {
    Listen(LeftButton, &Story_Input::OnClickLeft_Down, &Story_Input::OnClickLeft_Up);
    Listen(RightButton, &Story_Input::OnClickRight_Down, &Story_Input::OnClickRight_Up);
}

void Story_Input::OnDestroy() {
    for (const Subscription& s : subscriptions_) {
        // The button may already be gone at this point, so the reference is resolved again before
        // its events are touched.
        if (engine::Button* b = s.button.Get()) {
            b->pressed.Remove(s.pressed);
            b->released.Remove(s.released);
        }
    }
    subscriptions_.clear();
}

void Story_Input::Update() {
    using engine::Input;
    if (Input::GetKeyDown("Left")) OnClickLeft_Down();
    if (Input::GetKeyUp("Left")) OnClickLeft_Up();
    if (Input::GetKeyDown("Right")) OnClickRight_Down();
    if (Input::GetKeyUp("Right")) OnClickRight_Up();
}

void Story_Input::Hide() {
    // The flag is what blocks presses; the animator just shows the state, so hiding works without
    // one.
    IsHide = true;
    if (engine::Animator* a = ControlsAnimator.Get()) a->SetBool("Hide", true);
}

void Story_Input::Show() {
    IsHide = false;
    if (engine::Animator* a = ControlsAnimator.Get()) a->SetBool("Hide", false);
}

bool Story_Input::CanMove() const {
    const Story_GamePlay* game = Story_GamePlay::Instance();
    return !IsHide && game && game->CanMove();
}

void Story_Input::OnClickLeft_Down() {
    if (Story_CharacterMove* c = Character(); c && CanMove()) c->OnClickLeft_Down();
}
void Story_Input::OnClickLeft_Up() {
    // CanMove is left out on purpose: a freeze can begin while the button is held, and the release
    // must still reach the character.
    if (Story_CharacterMove* c = Character()) c->OnClickLeft_Up();
}
void Story_Input::OnClickRight_Down() {
    if (Story_CharacterMove* c = Character(); c && CanMove()) c->OnClickRight_Down();
}
void Story_Input::OnClickRight_Up() {
    if (Story_CharacterMove* c = Character()) c->OnClickRight_Up();
}

void Story_Input::OnTimeTravelBrokeClick() {
    if (!CanMove()) return;
    if (engine::AudioSource* sfx = _buttonSfx.Get()) sfx->Play();
    // No null test is needed, since CanMove has just returned true and it requires an instance.
    Story_GamePlay* game = Story_GamePlay::Instance();
    // This freeze needs exactly one matching UnFreeze. It comes from the early return, from the
    // end callback, or from the failed start below.
    game->FreezeCharacter();
    auto* conversations = Conversation::ConversationSystem::Instance();
    if (!conversations || TimeTravelBrokeCons.empty()) {
        engine::Log::Info("TimeTravel: the machine sputters (no conversation to play)");
        game->UnFreeze();
        return;
    }
    // The upper bound is the list size and is not itself drawn: three conversations give an index
    // from 0 to 2.
    const int pick = engine::Random::Range(0, static_cast<int>(TimeTravelBrokeCons.size()));
    const bool started = conversations->PlayConversationAsset(
        TimeTravelBrokeCons[static_cast<std::size_t>(pick)], [](bool) {
            // The street is looked up again because it may have been destroyed by the time the
            // conversation ends.
            if (Story_GamePlay* g = Story_GamePlay::Instance()) g->UnFreeze();
        });
    if (!started) game->UnFreeze();
}
