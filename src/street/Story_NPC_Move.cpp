/*
 * Moves a story character along its list of places as story events happen. Shortly after enabling,
 * PlaceByEvents jumps it to the last place whose event exists; from then on each added event can
 * start one walk to the following place, which Update carries out. currentPosition_ links the two:
 * it is the index reached or being walked to, and -1 means no place yet. The Placed hook lets the
 * variant fix the facing and raise an event on arrival.
 */
#include "street/Story_NPC_Move.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "story/EventManager.h"

namespace {
// Long enough for the street's replay of the recorded events, which runs as the scene starts.
constexpr float kPlaceDelay = 0.1f;
}  // namespace

void Story_NPC_Move::OnEnable() {
    // OnEnable can run many times, but the handler is added once. If the event manager is missing,
    // the next enabling tries again.
    if (!subscribed_) {
        if (GameEvents::EventManager* events = GameEvents::EventManager::Instance()) {
            subscribed_ = true;
            engine::Ref<Story_NPC_Move> self(this);
            events->OnAddNewTriggerEvent.Add(*this, [self](const std::string&, bool) {
                // The subscription outlasts a disabling, so the handler itself ignores events that
                // come while the character is off.
                if (self && self->isActiveAndEnabled()) self->OnNewEvent();
            });
        }
    }
    if (placed_ && !PlacesAgainOnEnable()) return;
    placed_ = true;
    engine::Ref<Story_NPC_Move> self(this);
    Invoke(kPlaceDelay, [self] {
        if (self) self->PlaceByEvents();
    });
}

void Story_NPC_Move::OnDisable() {
    CancelInvoke();
    if (walking_) {
        // A walk cut short ends where it was going.
        walking_ = false;
        transform().localPosition.x = toX_;
        SetWalk(false);
    }
}

void Story_NPC_Move::OnDestroy() {
    CancelInvoke();
}

void Story_NPC_Move::PlaceByEvents() {
    GameEvents::EventManager* events = GameEvents::EventManager::Instance();
    currentPosition_ = -1;
    if (!events) return;
    for (std::size_t i = 0; i < PlaceCount(); ++i) {
        // The loop goes on past places whose event is missing, so with events for places 0 and 2
        // the character ends at 2.
        if (!Happened(*events, i)) continue;
        // Face compares the target with the current x, so it has to run before the position is
        // overwritten.
        Face(PlaceX(i));
        transform().localPosition.x = PlaceX(i);
        currentPosition_ = static_cast<int>(i);
        Placed(i, false);
    }
}

// A place without an event is where the character stands before the story moves it.
bool Story_NPC_Move::Happened(const GameEvents::EventManager& events, std::size_t i) const {
    // An event name made up of nothing but whitespace counts as no event.
    const std::string& event = PlaceEvent(i);
    return event.find_first_not_of(" \t\r\n") == std::string::npos || events.IsExistEvent(event);
}

void Story_NPC_Move::OnNewEvent() {
    GameEvents::EventManager* events = GameEvents::EventManager::Instance();
    // From -1 this gives place 0. Later places are not searched, even if their events exist
    // already.
    const auto next = static_cast<std::size_t>(currentPosition_ + 1);
    if (!events || next >= PlaceCount() || !Happened(*events, next)) return;
    if (walking_) transform().localPosition.x = toX_;  // the walk before ends where it went
    currentPosition_ = static_cast<int>(next);
    fromX_ = transform().localPosition.x;
    toX_ = PlaceX(next);
    elapsed_ = 0;
    // m_speed is multiplied, not divided by, so a larger value means a slower walk: 0.5 over 6
    // units takes 3 seconds.
    duration_ = m_speed * std::abs(toX_ - fromX_);
    walking_ = true;
    Face(toX_);
    SetWalk(true);
}

void Story_NPC_Move::Update() {
    if (!walking_) return;
    elapsed_ += engine::Time::deltaTime();
    // The fraction is capped at 1 so a long frame cannot overshoot; a zero-length walk finishes on
    // its first update.
    const float k = duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1.0f;
    transform().localPosition.x = fromX_ + (toX_ - fromX_) * k;
    if (k < 1) return;
    // Cleared before Placed, which may add an event; a walk started from there would otherwise be
    // cancelled.
    walking_ = false;
    SetWalk(false);
    Placed(static_cast<std::size_t>(currentPosition_), true);
}

void Story_NPC_Move::Face(float towardX) {
    engine::Vec2& scale = transform().localScale;
    const float x = transform().localPosition.x;
    if (towardX == x) return;
    scale.x = towardX > x ? std::abs(scale.x) : -std::abs(scale.x);
}

void Story_NPC_Move::SetWalk(bool on) {
    if (engine::Animator* a = MyAnimator.Get()) a->SetBool("Walk", on);
}

void Story_NPC_Move2::Placed(std::size_t i, bool arrived) {
    engine::Vec2& scale = transform().localScale;
    // Replaces the facing left by the walk: a character that came from the right turns back to the
    // right if FrontIsRight is set.
    scale.x = Places[i].FrontIsRight ? std::abs(scale.x) : -std::abs(scale.x);
    // A jump passes arrived as false, so restoring a position raises no event.
    if (!arrived || Places[i].EndEvent.empty()) return;
    GameEvents::EventManager* events = GameEvents::EventManager::Instance();
    if (events && !events->IsExistEvent(Places[i].EndEvent))
        events->AddEvent(Places[i].EndEvent, false);
}
