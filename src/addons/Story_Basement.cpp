/*
 * Plays the visit as a numbered sequence: Step does one step's effects and names the next, which
 * After reaches by a timer and Talk by a conversation followed by a timer. No step number is
 * stored; it travels in the callbacks, which do nothing once the component is gone.
 */
#include "addons/Story_Basement.h"

void Story_Basement::Init() {
    AdditiveBase::Init();
    PlayAmbience(AmbientType);
    // The sequence begins at 2; Step has no case 1 and ignores numbers it does not know.
    After(1, 2);
}

void Story_Basement::After(float seconds, int next) {
    engine::Ref<Story_Basement> self(this);
    Invoke(seconds, [self, next] {
        if (self) self->Step(next);
    });
}

void Story_Basement::Talk(const interaction::ConversationAsset& data, float delay, int next) {
    engine::Ref<Story_Basement> self(this);
    interaction::Conversations::Play(data, [self, delay, next](bool) {
        if (self) self->After(delay, next);
    });
}

void Story_Basement::Step(int n) {
    switch (n) {
        case 2:
            Talk(Con1, 0.5f, 3);
            break;
        case 3:
            if (_ekhtiarAnim) _ekhtiarAnim->SetBool("Dig", true);
            Talk(Con2, 1, 4);
            break;
        case 4:
            if (_goSfx) _goSfx->Play();
            // The shaking stays on through steps 5 to 7 and is switched off in step 8. The view
            // narrows 3 seconds from here, and Con3 starts 1 second after that.
            if (_shakeAnim) _shakeAnim->SetBool("Shake", true);
            After(3, 5);
            break;
        case 5:
            if (_maskAnim) _maskAnim->SetBool("Small", true);
            After(1, 6);
            break;
        case 6:
            Talk(Con3, 0.5f, 7);
            break;
        case 7:
            if (_backSfx) _backSfx->Play();
            if (_maskAnim) _maskAnim->SetBool("Small", false);
            After(2, 8);
            break;
        case 8:
            if (_shakeAnim) _shakeAnim->SetBool("Shake", false);
            After(1, 9);
            break;
        case 9:
            Talk(Con4, 0.5f, 10);
            break;
        case 10:
            // Recorded before the visit is closed, so the event is already there when the end is
            // handled.
            RecordOnce(_endEvent);
            EndAdditive();
            break;
        default:
            break;
    }
}
