/*
 * Connects the ad network's events to a single pending callback. Start registers the listener and
 * requests both placements; load and error events then keep an availability flag for each. ShowAd
 * stores the callback, and the close event delivers the result through Report.
 */
#include "ads/AdListenerAdapter.h"

#include <utility>

#include "platform/engine/Log.h"

void AdListenerAdapter::Start() {
    engine::Log::Info("ad network start...");
    services::AdNetwork& network = services::AdNetwork::Current();
    network.Configure(AppId);
    listenerInterstitial = std::make_shared<services::AdListener>();
    services::AdListener& l = *listenerInterstitial;
    l.onError = [this](const std::string& placement, const std::string& reason) {
        if (placement == RewardAd_ID) {
            isAvailble_reward = false;
        } else if (placement == Force_ID) {
            isAvailble_force = false;
        }
        engine::Log::Info("placement: " + placement + " error: " + reason);
    };
    l.onInterstitialLoaded = [this](const std::string&) { isAvailble_force = true; };
    l.onInterstitialClosed = [this](const std::string&) { Report(AdShowResult::Showed); };
    l.onRewardedLoaded = [this](const std::string&) { isAvailble_reward = true; };
    l.onRewardedClosed = [this](const std::string&, bool earned) {
        Report(earned ? AdShowResult::Showed : AdShowResult::CancelledByUser);
    };
    // The listener is in place before the requests below, so their load events find it.
    network.SetListener(listenerInterstitial);
    network.PrepareRewardedAd(RewardAd_ID);
    network.PrepareInterstitialAd(Force_ID);
}

void AdListenerAdapter::Report(AdShowResult result) {
    // Emptied before the call, so the callback can ask for another ad without losing its new
    // callback, and a second close event reports nothing.
    AdDone done = std::exchange(_done, {});
    if (done) done(result, "");
}

void AdListenerAdapter::ShowAd(AdDone done, bool isForce) {
    const std::string& placement = isForce ? Force_ID : RewardAd_ID;
    services::AdNetwork& network = services::AdNetwork::Current();
    if (IsAdAvailable() && network.IsLoaded(placement)) {
        _done = std::move(done);
        network.Show(placement);
        return;
    }
    // With no ad ready, the caller gets Failed at once, within this call.
    if (done) done(AdShowResult::Failed, "");
}
