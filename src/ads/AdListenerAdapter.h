#pragma once

#include <memory>
#include <string>

#include "ads/InterestialAdSystemBase.h"
#include "platform/services/AdNetwork.h"

// An adapter over the network's global listener: a placement counts as available from its
// loaded event until an error for it; the network's own loaded state decides each show. A
// closed rewarded ad pays when the network says the reward was earned; a closed interstitial
// always counts as shown.
class AdListenerAdapter : public InterestialAdSystemBase {
public:
    std::string AppId;
    std::string RewardAd_ID;
    std::string Force_ID;

    void Start() override;

    bool IsAdAvailable() override { return isAvailble_force || isAvailble_reward; }
    bool IsRewardAdAvailable() override { return isAvailble_reward; }
    void ShowAd(AdDone done, bool isForce) override;

    static void Describe(engine::Fields<AdListenerAdapter>& f) {
        DescribeBase(f);
        f.Field("AppId", &AdListenerAdapter::AppId)
            .Field("RewardAd_ID", &AdListenerAdapter::RewardAd_ID)
            .Field("Force_ID", &AdListenerAdapter::Force_ID);
    }

private:
    void Report(AdShowResult result);

    bool isAvailble_reward = false;
    bool isAvailble_force = false;
    // Owned here; the network holds only a weak link, so no event outlives this component.
    std::shared_ptr<services::AdListener> listenerInterstitial;
    AdDone _done;
};
