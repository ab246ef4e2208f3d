/*
 * Switches scene objects on and off from a small amount of state. TimeMask derives its titles,
 * object lists and sound from the single flag isBig, which Switch inverts, while StreetMatches
 * works out its placeholder afresh on every Update.
 */
#include "minigames/common/SceneSwitches.h"

#include <cstdio>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

}  // namespace

void TimeMask::Start() {
    Refresh();
}

void TimeMask::Switch() {
    isBig = !isBig;
    // Listeners receive the new flag before Refresh has changed the objects.
    OnChange.Raise(isBig);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", engine::Time::realtimeSinceStartup());
    engine::Log::Info(std::string("Start time: ") + seconds);
    if (_animator) _animator->SetBool("Big", isBig);
    Refresh();
}

void TimeMask::Refresh() {
    Show(_pastTitleObj, !isBig);
    Show(_futureTitleObj, isBig);
    for (const auto& o : _futureIOs) Show(o, !isBig);
    for (const auto& o : _pastIOs) Show(o, isBig);
}

void TimeMask::PlaySfx() {
    const engine::Ref<engine::AudioSource>& source = isBig ? _newSfx : _oldSfX;
    if (source) source->Play();
}

void StreetMatches::Update() {
    bool any = false;
    // An empty list, or one with only null or inactive entries, shows NoMatchObj.
    for (const auto& o : Childs) any = any || (o && o->activeSelf());
    Show(NoMatchObj, !any);
}
