#pragma once

#include <functional>
#include <memory>
#include <string>

namespace services {

// The ad network as the game's adapters see it: the operations of a mobile ad network's SDK,
// with its two styles of use (an ad object per placement with its own events, or one global
// listener told about every placement) and a native ad for menus. Every event arrives on the
// main thread, from the frame, never from inside the call that caused it unless noted.
//
// Lifetimes: the caller owns the ad objects it creates and the listener it registers; the
// network drops events for objects and listeners that are gone.

// One placement's full-screen ad, loaded and shown through this object.
class RewardedAd {
public:
    virtual ~RewardedAd() = default;

    virtual void Load() = 0;
    virtual bool IsLoaded() const = 0;
    // Shows the loaded ad; without one, onShowFailed follows.
    virtual void Show() = 0;

    std::function<void()> onLoaded;
    // The viewer has earned the reward (a rewarded ad watched to its end); onClosed follows.
    std::function<void()> onRewarded;
    std::function<void()> onClosed;
    std::function<void(int code)> onShowFailed;
};

// A small ad laid out by the game itself: a headline and an icon.
class NativeAd {
public:
    virtual ~NativeAd() = default;

    virtual void Load() = 0;
    // Valid after onLoaded: the headline in reading order, the icon as a picture's asset path.
    virtual std::string Headline() const = 0;
    virtual std::string IconPath() const = 0;
    // The viewer tapped the ad: the network opens what it advertises.
    virtual void RecordClick() = 0;

    std::function<void()> onLoaded;
    std::function<void(const std::string& error)> onError;
};

// The global listener of the second style. Each event names its placement.
struct AdListener {
    std::function<void(const std::string& placement, const std::string& reason)> onError;
    std::function<void(const std::string& placement)> onInterstitialLoaded;
    std::function<void(const std::string& placement)> onInterstitialClosed;
    std::function<void(const std::string& placement)> onRewardedLoaded;
    std::function<void(const std::string& placement, bool rewarded)> onRewardedClosed;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    virtual void Configure(const std::string& appId) = 0;

    virtual std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& placement) = 0;
    virtual std::unique_ptr<NativeAd> CreateNativeAd(const std::string& placement) = 0;

    // The network keeps only a weak link: the listener stops hearing once it is released.
    virtual void SetListener(std::weak_ptr<AdListener> listener) = 0;
    virtual void PrepareRewardedAd(const std::string& placement) = 0;
    virtual void PrepareInterstitialAd(const std::string& placement) = 0;
    virtual bool IsLoaded(const std::string& placement) = 0;
    virtual void Show(const std::string& placement) = 0;

    // The installed network; until one is installed, a network that never has an ad.
    static AdNetwork& Current();
    // The network must outlive its installation; nullptr goes back to the empty one.
    static void Install(AdNetwork* network);
    // Whether a network other than the empty one is installed.
    static bool HasNetwork();
};

}  // namespace services
