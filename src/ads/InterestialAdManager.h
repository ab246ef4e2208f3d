#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ads/AdShowResult.h"
#include "ads/InterestialAdSystemBase.h"
#include "core/Registered.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

// The one front for video ads. A request passes the daily limit (AdTiming), the optional
// spacing between rewarded ads, and goes to the first adapter, in priority order, that is
// enabled and has an ad; its outcome reaches the caller once, then OnAdCompleted. A stored
// disable mask switches adapters off by their place in the list.
class InterestialAdManager : public engine::Component, public Registered<InterestialAdManager> {
public:
    std::vector<engine::Ref<InterestialAdSystemBase>> adSystems;
    // Raised after every finished request, after the request's own callback.
    engine::Event<AdShowResult, std::string> OnAdCompleted;
    bool TimingAd = false;
    std::int32_t TimeToShow = 300;  // seconds between rewarded ads, when TimingAd is on

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool IsAdAvailable();
    bool IsRewardAdAvailable();
    // `doneMethod` (may be empty) hears the outcome exactly once.
    void ShowAd(AdDone doneMethod, const std::string& place, bool isForce);
    // Stores the mask (bit i switches adapter i off) and applies it at once.
    void SetDisabledSystems(std::int32_t number);
    // An ad is on screen (saved, so a run that ended during one can tell).
    static bool IsAdOnRunning();

    const std::string& currentAdPlace() const { return currentAdPlace_; }
    bool currentAdIsForce() const { return currentAdIsForce_; }

    static void Describe(engine::Fields<InterestialAdManager>& f) {
        f.Field("adSystems", &InterestialAdManager::adSystems)
            .Field("TimingAd", &InterestialAdManager::TimingAd)
            .Field("TimeToShow", &InterestialAdManager::TimeToShow)
            .Action("SetDisabledSystems", &InterestialAdManager::SetDisabledSystems);
    }

private:
    // The first enabled adapter with an ad (any kind, or rewarded), or none.
    InterestialAdSystemBase* Available(bool rewardedOnly);
    bool Spaced() const;
    void ApplyMask(std::int32_t mask);
    void Finish(std::uint64_t request, AdShowResult result, const std::string& name);

    double lastTime = 0;
    bool currentAdIsForce_ = false;
    std::string currentAdPlace_;
    AdDone doneMethod;
    // Each request that reaches an adapter gets a number; only the latest may finish, and only
    // once, so an adapter that reports twice or late cannot pay twice.
    std::uint64_t request_ = 0;
};
