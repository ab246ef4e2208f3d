/*
 * Drives one mover at a time across the street, for cars and passers alike. Next picks a mover and
 * a direction, Update slides it from one end to the other by elapsed time, and on arrival a pause
 * leads back to Next. The subclasses supply the list of movers and hook in through DriveStarted,
 * WhileDriving and PauseAfterDrive. Passers also leave the street while a conversation plays.
 */
#include "street/Story_MovingCars.h"
#include "street/Story_Passers.h"
#include "street/StreetTraffic.h"

#include <cmath>

#include "dialogue/ConversationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "street/Story_GamePlay.h"

namespace {

constexpr auto kScenery = engine::Random::Stream::Scenery;

constexpr int kRedraws = 51;  // enough to leave the last index with any fair chance

}  // namespace

engine::GameObject* StreetTraffic::CurrentMover() {
    std::vector<Mover>& movers = Movers();
    if (!driving_ || current_ < 0 || static_cast<std::size_t>(current_) >= movers.size())
        return nullptr;
    return Moved(movers[static_cast<std::size_t>(current_)]);
}

// A mover can name a separate object to be moved; without one, Obj itself moves. Switching on and
// off is always done on Obj.
engine::GameObject* StreetTraffic::Moved(const Mover& m) {
    return m._trasnform ? m._trasnform.Get() : m.Obj.Get();
}

void StreetTraffic::Start() {
    for (Mover& m : Movers())
        if (engine::GameObject* obj = m.Obj.Get()) obj->SetActive(false);
    Next();
}

void StreetTraffic::Next() {
    std::vector<Mover>& movers = Movers();
    if (movers.empty()) return;
    const int count = static_cast<int>(movers.size());
    int pick = engine::Random::Range(0, count, kScenery);
    // Draws again while the pick equals the last mover, so the same one rarely comes twice
    // running. The count is bounded so the loop must end, and a single mover skips it, as no other
    // index exists.
    for (int i = 0; i < kRedraws && count > 1 && pick == current_; ++i)
        pick = engine::Random::Range(0, count, kScenery);
    current_ = pick;
    for (int i = 0; i < count; ++i)
        if (engine::GameObject* obj = movers[static_cast<std::size_t>(i)].Obj.Get())
            obj->SetActive(i == pick);

    Mover& m = movers[static_cast<std::size_t>(pick)];
    const bool fromRight = engine::Random::Value(kScenery) > 0.5f;
    start_ = fromRight ? Right : Left;
    end_ = fromRight ? Left : Right;
    elapsed_ = 0;
    // Time is distance over speed: from -20 to 20 at speed 4 takes 10 seconds. A speed of zero or
    // less gives 0, which Update treats as arrived at once.
    duration_ = m._walkSpeed > 0 ? std::fabs(start_ - end_) / m._walkSpeed : 0;
    if (engine::GameObject* obj = Moved(m)) {
        obj->transform.localPosition = {start_, 0};
        // NormalRight is the scale on both axes, with x negated for travel towards smaller x: 0.8
        // gives (0.8, 0.8) one way and (-0.8, 0.8) the other.
        const float s = m.NormalRight;
        obj->transform.localScale = {start_ < end_ ? s : -s, s};
    }
    driving_ = true;
    DriveStarted(m);
}

void StreetTraffic::Halt() {
    std::vector<Mover>& movers = Movers();
    // current_ is kept, so the following Next still avoids the mover that was just taken away.
    driving_ = false;
    if (current_ < 0 || current_ >= static_cast<int>(movers.size())) return;
    if (engine::GameObject* obj = movers[static_cast<std::size_t>(current_)].Obj.Get())
        obj->SetActive(false);
}

void StreetTraffic::Update() {
    std::vector<Mover>& movers = Movers();
    // The list is measured again here in case it has become shorter since the pick. Next sets
    // driving_ after choosing an index, so no test for a negative one is needed.
    if (!driving_ || current_ >= static_cast<int>(movers.size())) return;
    Mover& m = movers[static_cast<std::size_t>(current_)];
    WhileDriving(m);
    engine::GameObject* obj = Moved(m);
    elapsed_ += engine::Time::deltaTime();
    // A zero duration counts as arrived before the division below can be reached.
    const bool arrived = duration_ <= 0 || elapsed_ >= duration_;
    if (obj)
        obj->transform.localPosition.x =
            arrived ? end_ : start_ + (end_ - start_) * (elapsed_ / duration_);
    if (!arrived) return;
    driving_ = false;
    if (engine::GameObject* car = m.Obj.Get()) car->SetActive(false);
    const float pause = PauseAfterDrive();
    if (pause > 0)
        Invoke(pause, [this] { Next(); });
    else
        Next();
}

float Story_MovingCars::PauseAfterDrive() {
    return engine::Random::Range(Min, Max, kScenery);
}

void Story_MovingCars::WhileDriving(const Mover& mover) {
    if (soundPlayed_) return;
    const Story_GamePlay* game = Story_GamePlay::Instance();
    const engine::GameObject* car = Moved(mover);
    if (!game || !car) return;
    // Only the horizontal distance counts. At the default of 12, a car 12 units away stays silent
    // and one at 11.9 sounds.
    if (std::fabs(car->transform.position().x - game->PlayerPosition().x) >=
        DistanceBeforeCameraPlay)
        return;
    // Set even when the source is missing or still playing, so this drive makes no second attempt;
    // DriveStarted clears it for the next.
    soundPlayed_ = true;
    if (engine::AudioSource* sfx = _sourceSfx.Get(); sfx && !sfx->isPlaying()) sfx->Play();
}

void Story_Passers::DriveStarted(const Mover& mover) {
    if (engine::GameObject* obj = mover.Obj.Get())
        for (engine::Animator* a : obj->GetComponentsInChildren<engine::Animator>(true))
            a->SetBool("Walk", true);
}

void Story_Passers::Update() {
    const Conversation::ConversationSystem* talk = Conversation::ConversationSystem::Instance();
    const bool talking = talk && talk->IsPlaying;
    // Acts just on the change between talking and silence. When the talk ends, Next starts a new
    // crossing from one end instead of resuming the interrupted one.
    if (talking != steppedAside_) {
        steppedAside_ = talking;
        if (talking)
            Halt();
        else
            Next();
    }
    if (!steppedAside_) StreetTraffic::Update();
}
