#pragma once

#include <memory>
#include <string>

#include "ads/InterestialAdSystemBase.h"
#include "platform/services/AdNetwork.h"

// An adapter that keeps one ad object per placement and learns of the reward from the ad's
// own rewarded event: a closed ad pays only if that event came first. Asking for availability
// is also what keeps its ads loading.
class AdObjectAdapter : public InterestialAdSystemBase {
public:
    std::string AppId;
    std::string RewardAd_ID;
    std::string Force_ID;

    void Start() override;

    bool IsAdAvailable() override;
    bool IsRewardAdAvailable() override;
    void ShowAd(AdDone done, bool isForce) override;

    static void Describe(engine::Fields<AdObjectAdapter>& f) {
        DescribeBase(f);
        f.Field("AppId", &AdObjectAdapter::AppId)
            .Field("RewardAd_ID", &AdObjectAdapter::RewardAd_ID)
            .Field("Force_ID", &AdObjectAdapter::Force_ID);
    }

private:
    std::unique_ptr<services::RewardedAd> Make(const std::string& placement, bool& available,
                                               bool& rewardGet);
    // Sets `available` when `ad` is loaded, else starts a load.
    static bool Check(services::RewardedAd* ad, bool& available);
    void Report(AdShowResult result);

    bool isAvailble_reward = false;
    bool isAvailble_force = false;
    bool isRewardGet = false;
    bool isInterstitialRewardGet = false;
    std::unique_ptr<services::RewardedAd> interstitial;
    std::unique_ptr<services::RewardedAd> rewarded;
    AdDone _done;
};
