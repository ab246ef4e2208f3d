/*
 * Turns the events of two ad objects, one for forced shows and one for rewarded shows, into a
 * single answer for the caller of ShowAd. Start creates both and begins their loads. Loaded events
 * and availability checks set the flags that ShowAd reads; a show clears its flag, and the closed
 * or failed event then reaches the stored callback through Report.
 */
#include "ads/AdObjectAdapter.h"

#include <utility>

void AdObjectAdapter::Start() {
    services::AdNetwork& network = services::AdNetwork::Current();
    network.Configure(AppId);
    interstitial = Make(Force_ID, isAvailble_force, isInterstitialRewardGet);
    rewarded = Make(RewardAd_ID, isAvailble_reward, isRewardGet);
}

std::unique_ptr<services::RewardedAd> AdObjectAdapter::Make(const std::string& placement,
                                                            bool& available, bool& rewardGet) {
    auto ad = services::AdNetwork::Current().CreateRewardedAd(placement);
    // The ad object lives in this component, so its events can never outlive it.
    ad->onLoaded = [&available] { available = true; };
    ad->onRewarded = [&rewardGet] { rewardGet = true; };
    ad->onClosed = [this, &rewardGet] {
        Report(rewardGet ? AdShowResult::Showed : AdShowResult::CancelledByUser);
    };
    ad->onShowFailed = [this](int) { Report(AdShowResult::Failed); };
    ad->Load();
    return ad;
}

void AdObjectAdapter::Report(AdShowResult result) {
    // Emptied before the call, so a second event for the same show does nothing and a callback
    // that starts another show keeps its new _done.
    AdDone done = std::exchange(_done, {});
    if (done) done(result, "");
}

bool AdObjectAdapter::Check(services::RewardedAd* ad, bool& available) {
    if (available) return true;
    if (!ad) return false;
    if (ad->IsLoaded()) {
        available = true;
        return true;
    }
    ad->Load();
    return false;
}

bool AdObjectAdapter::IsRewardAdAvailable() {
    return Check(rewarded.get(), isAvailble_reward);
}

bool AdObjectAdapter::IsAdAvailable() {
    // Called for its side effect: the rewarded flag or load is brought up to date even when the
    // interstitial is ready.
    Check(rewarded.get(), isAvailble_reward);
    if (Check(interstitial.get(), isAvailble_force)) return true;
    return isAvailble_reward;
}

void AdObjectAdapter::ShowAd(AdDone done, bool isForce) {
    if (IsAdAvailable()) {
        if (isForce && isAvailble_force) {
            _done = std::move(done);
            isRewardGet = isInterstitialRewardGet = false;
            isAvailble_force = false;
            interstitial->Show();
            return;
        }
        if (!isForce && isAvailble_reward) {
            _done = std::move(done);
            isRewardGet = isInterstitialRewardGet = false;
            isAvailble_reward = false;
            rewarded->Show();
            return;
        }
    }
    // Also reached when only the other kind is ready, as with isForce true and just a rewarded ad.
    if (done) done(AdShowResult::Failed, "");
}
