/*
 * Passes each ad request to the first adapter that will take it, subject to the daily limit and a
 * minimum spacing. ShowAd stores the callback and tries the adapters in list order; Finish
 * delivers the outcome. Each attempt has its own number, so an answer that comes late or twice can
 * be told from the current one. The IAOR preference is 1 while a request is open.
 */
#include "ads/InterestialAdManager.h"

#include <memory>
#include <utility>

#include "ads/AdTiming.h"
#include "core/SavedKeys.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/store/Preferences.h"

namespace {

double GameTime() {
    return engine::Time::realtimeSinceStartup();
}

}  // namespace

void InterestialAdManager::Awake() {
    Register(*this);
}

void InterestialAdManager::Start() {
    // Set one full interval back so that the first request is not held up: with TimeToShow 60,
    // time 0 already meets -60 + 60.
    lastTime = -static_cast<double>(TimeToShow);
    ApplyMask(store::Preferences::Plain().GetInt(SavedKeys::adsdisbled, 0));
}

void InterestialAdManager::OnDestroy() {
    Unregister(*this);
}

bool InterestialAdManager::Spaced() const {
    return !TimingAd || GameTime() >= lastTime + TimeToShow;
}

InterestialAdSystemBase* InterestialAdManager::Available(bool rewardedOnly) {
    if (!Spaced()) return nullptr;
    for (const auto& ref : adSystems) {
        InterestialAdSystemBase* system = ref.Get();
        if (!system || !system->IsEnabled()) continue;
        if (rewardedOnly ? system->IsRewardAdAvailable() : system->IsAdAvailable()) return system;
    }
    return nullptr;
}

bool InterestialAdManager::IsAdAvailable() {
    return Available(false) != nullptr;
}

bool InterestialAdManager::IsRewardAdAvailable() {
    return Available(true) != nullptr;
}

void InterestialAdManager::ShowAd(AdDone done, const std::string& place, bool isForce) {
    AdTiming* timing = AdTiming::Instance();
    if (timing && !timing->CanPlay()) {
        if (done) done(AdShowResult::ReachLimit, "");
        return;
    }
    currentAdPlace_ = place;
    currentAdIsForce_ = isForce;
    if (!IsAdAvailable()) {
        engine::Log::Info("Ad not available");
        if (done) done(AdShowResult::Failed, "");
        return;
    }
    // Forced ads do not restart the spacing. The stamp is set before an adapter answers, so a
    // request that then fails still starts the interval.
    if (!isForce) lastTime = GameTime();
    doneMethod = std::move(done);
    store::Preferences::Plain().SetInt(SavedKeys::IAOR, 1);
    // An adapter that turns the request down at once (it has only the other kind of ad, or its
    // show failed) hands it to the next one with an ad; the outcome of the last one asked counts.
    engine::Ref<InterestialAdManager> self(*this);
    for (const auto& ref : adSystems) {
        InterestialAdSystemBase* system = ref.Get();
        // Asks the adapter directly instead of through Available, because lastTime may just have
        // been set and Spaced would refuse.
        if (!system || !system->IsEnabled() || !system->IsAdAvailable()) continue;
        const std::uint64_t request = ++request_;
        struct Attempt {
            bool inShow = true;
            bool turnedDown = false;
        };
        // Shared with the callback, which may run after ShowAd has returned. A Failed that arrives
        // while inShow is true moves on to the next adapter; a later one ends the request.
        auto attempt = std::make_shared<Attempt>();
        system->ShowAd(
            [self, request, attempt](AdShowResult result, const std::string& name) {
                if (!self) return;
                if (attempt->inShow && result == AdShowResult::Failed) {
                    attempt->turnedDown = true;
                    return;
                }
                self->Finish(request, result, name);
            },
            isForce);
        attempt->inShow = false;
        // self is tested before the loop goes on, since a callback run inside the show may have
        // destroyed this manager.
        if (!self || !attempt->turnedDown) return;
    }
    // request_ still holds the last attempt's number, so Finish accepts this and clears IAOR.
    Finish(request_, AdShowResult::Failed, "");
}

void InterestialAdManager::Finish(std::uint64_t request, AdShowResult result,
                                  const std::string& name) {
    if (request != request_) return;
    // Makes a repeated answer stale: after request 5 finishes, request_ is 6 and another 5 is
    // dropped.
    ++request_;
    store::Preferences::Plain().SetInt(SavedKeys::IAOR, 0);
    // Taken out first: the callback may ask for the next ad.
    AdDone done = std::exchange(doneMethod, {});
    if (done) done(result, name);
    OnAdCompleted.Raise(result, name);
    if (IsRewarded(result)) {
        if (AdTiming* timing = AdTiming::Instance()) timing->AdPlayed();
    }
}

void InterestialAdManager::SetDisabledSystems(std::int32_t number) {
    store::Preferences::Plain().SetInt(SavedKeys::adsdisbled, number);
    ApplyMask(number);
}

void InterestialAdManager::ApplyMask(std::int32_t mask) {
    for (std::size_t i = 0; i < adSystems.size(); ++i) {
        InterestialAdSystemBase* system = adSystems[i].Get();
        if (!system) continue;
        // Bit i switches off adapter i: a mask of 5 (binary 101) disables 0 and 2. Indexes above
        // 30 stay enabled, which keeps the shift within the 32-bit mask.
        system->systemEnabled = i > 30 || ((mask >> i) & 1) == 0;
    }
}

bool InterestialAdManager::IsAdOnRunning() {
    return store::Preferences::Plain().GetInt(SavedKeys::IAOR, 0) == 1;
}
