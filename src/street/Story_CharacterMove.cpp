/*
 * Turns button presses and scripted walks into steps of the character's body along x. Both set
 * goRight or goLeft, and Update moves the body from those flags, so the two kinds of walk share
 * the limits, the animation and the footsteps. While isAutoMove is set, presses and releases are
 * ignored. RefreshEnv must run again whenever the environment or its blocks change, because Update
 * tests only the stored limits.
 */
#include "street/Story_CharacterMove.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLength.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "street/CharacterBase.h"
#include "street/Story_Env.h"
#include "street/Story_EnvManager.h"

float Story_CharacterMove::X() const {
    const CharacterBase* body = MyDriver.Get();
    return body ? body->transform().position().x : 0;
}

void Story_CharacterMove::SetX(float x) {
    CharacterBase* body = MyDriver.Get();
    if (!body) return;
    engine::Vec2 p = body->transform().position();
    p.x = x;
    body->transform().SetPosition(p);
}

// The position is set before RefreshEnv so that the limits can correct it, and Spawn then receives
// the corrected position rather than the one asked for.
void Story_CharacterMove::Active(engine::Vec2 pos) {
    goRight = goLeft = false;
    CharacterBase* body = MyDriver.Get();
    if (body) body->transform().SetPosition(pos);
    RefreshEnv();
    if (body) {
        body->Spawn(body->transform().position());
        body->SetFloatAll("WalkSpeed", body->StepValue);
    }
}

void Story_CharacterMove::RefreshEnv() {
    const Story_EnvManager* manager = Story_EnvManager::Instance();
    const Story_Env* env = manager ? manager->GetEnv() : nullptr;
    if (!env) return;
    // The environment's limits are the starting point and the enabled blocks narrow them. With
    // limits -8 and 8 and a Right block at 3, a character standing at 5 is moved to 3. The right
    // limit is applied last, so it wins if the two cross.
    limitMinX = manager->GetLimitedLeft(env->PlayerLeftLimit);
    limitMaxX = manager->GetLimitedRight(env->PlayerRightLimit);
    float x = X();
    if (x < limitMinX) x = limitMinX;
    if (x > limitMaxX) x = limitMaxX;
    if (x != X()) SetX(x);
}

void Story_CharacterMove::OnClickRight_Down() {
    Press(true);
}
void Story_CharacterMove::OnClickRight_Up() {
    Release(true);
}
void Story_CharacterMove::OnClickLeft_Down() {
    Press(false);
}
void Story_CharacterMove::OnClickLeft_Up() {
    Release(false);
}

void Story_CharacterMove::Press(bool right) {
    // The first direction held wins: a press of the other one is dropped until the first is
    // released.
    if (isAutoMove || goRight || goLeft) return;
    (right ? goRight : goLeft) = true;
    // A release at 10.0 s followed by a press at 10.2 s runs, while a press at 10.4 s walks. Each
    // direction keeps its own time, so alternating sides does not start a run.
    const double last = right ? rightLastTap : leftLastTap;
    isRunning = engine::Time::time() - last < kDoublePressSeconds;
}

void Story_CharacterMove::Release(bool right) {
    if (isAutoMove) return;
    bool& held = right ? goRight : goLeft;
    if (held) isRunning = false;
    // The release time is stored even when this direction was not the one being held.
    held = false;
    (right ? rightLastTap : leftLastTap) = engine::Time::time();
}

// A new call replaces the target and callback of a walk still under way; the earlier callback is
// then not called.
void Story_CharacterMove::MoveToPos(float x, std::function<void()> end) {
    end_MoveToPos = std::move(end);
    targetAutoWalk = x;
    goRight = goLeft = false;
    if (x > X())
        goRight = true;
    else
        goLeft = true;
    isAutoMove = true;
}

void Story_CharacterMove::StopMoveToPos() {
    isAutoMove = goRight = goLeft = false;
    // The callback is dropped without being called, so whoever stops the walk must tidy up what it
    // would have done.
    end_MoveToPos = nullptr;
}

void Story_CharacterMove::StopHeldWalk() {
    if (isAutoMove) return;
    goRight = goLeft = isRunning = false;
}

void Story_CharacterMove::SetForward(bool lookRight) {
    if (CharacterBase* body = MyDriver.Get())
        body->transform().localScale = {lookRight ? 1.0f : -1.0f, 1};
}

void Story_CharacterMove::GoToDig() {
    if (CharacterBase* body = MyDriver.Get()) body->SetBoolAll("Dig", true);
}

void Story_CharacterMove::BackFromDig() {
    if (CharacterBase* body = MyDriver.Get()) body->SetBoolAll("Dig", false);
}

void Story_CharacterMove::Footstep() {
    if (footstepPlaying || FootStetpSfxs.empty()) return;
    engine::AudioSource* source = _sfxSource.Get();
    if (!source || source->isPlaying()) return;
    const int pick = engine::Random::Range(0, static_cast<int>(FootStetpSfxs.size()));
    const std::string& clip = FootStetpSfxs[static_cast<std::size_t>(pick)];
    source->PlayOneShot(clip);
    footstepPlaying = true;
    // The flag holds back the next step until this clip has run out, or for 0.3 s when its length
    // can't be read.
    const float length = engine::ClipLength::Read(world().contentRoot() / clip).value_or(0.3f);
    Invoke(length, [this] { footstepPlaying = false; });
}

void Story_CharacterMove::Update() {
    CharacterBase* body = MyDriver.Get();
    if (!body) return;
    const float dt = engine::Time::deltaTime();
    moveSpeed = isRunning ? body->RunStepValue : body->StepValue;
    body->SetBoolAll("Run", isRunning);
    const float step = moveSpeed * dt;
    const float x = X();
    if (goRight) {
        Footstep();
        // A step that would pass the limit is not taken at all, so the character halts up to one
        // step short of it and the walk animation goes off.
        if (x + step <= limitMaxX) {
            SetForward(true);
            body->SetBoolAll("Walk", true);
            SetX(x + step);
        } else {
            body->SetBoolAll("Walk", false);
        }
        body->SetBoolCurrent("FrontIsLeft", isWindRight);
    } else if (goLeft) {
        Footstep();
        if (x - step >= limitMinX) {
            SetForward(false);
            SetX(x - step);
            body->SetBoolAll("Walk", true);
        } else {
            body->SetBoolAll("Walk", false);
        }
    } else {
        footstepPlaying = false;
        body->SetBoolAll("Walk", false);
    }
    if (isAutoMove) {
        Footstep();
        // Arrival is a distance, not equality, since steps rarely land exactly on the target: for
        // a target of 5, a character at 4.85 has arrived and stays there.
        if (std::fabs(X() - targetAutoWalk) < kArriveDistance) {
            footstepPlaying = false;
            isAutoMove = goRight = goLeft = false;
            if (end_MoveToPos) {
                // The callback is moved out and the walk's flags are cleared before the call, so
                // it may start another MoveToPos without its new target or callback being wiped.
                auto end = std::move(end_MoveToPos);
                end_MoveToPos = nullptr;
                end();
            }
        }
    }
}
