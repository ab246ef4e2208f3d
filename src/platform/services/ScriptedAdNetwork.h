#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/AdNetwork.h"

namespace services {

// An ad network driven by hand: it records what the game asks of it, passes each request on to
// its request handlers (none in tests; the Android network's go to Java), and sends exactly the
// events it is told to, in any order, whenever it is told. A placement is loaded from a
// Loaded() until it is shown, closed or reports an error.
class ScriptedAdNetwork : public AdNetwork {
public:
    // Where the game's requests go besides the record; each may be empty.
    struct Requests {
        std::function<void(const std::string& appId)> configure;
        // `rewarded` is false for an interstitial prepared through the listener style.
        std::function<void(const std::string& placement, bool rewarded)> load;
        std::function<void(const std::string& placement)> show;
        std::function<void(const std::string& placement)> loadNative;
        std::function<void(const std::string& placement)> clickNative;
    };

    ScriptedAdNetwork();
    ~ScriptedAdNetwork() override;

    void SetRequests(Requests requests);

    void Configure(const std::string& appId) override;
    std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& placement) override;
    std::unique_ptr<NativeAd> CreateNativeAd(const std::string& placement) override;
    void SetListener(std::weak_ptr<AdListener> listener) override;
    void PrepareRewardedAd(const std::string& placement) override;
    void PrepareInterstitialAd(const std::string& placement) override;
    bool IsLoaded(const std::string& placement) override;
    void Show(const std::string& placement) override;

    // Events. Each reaches every live ad object of the placement and the listener.
    void Loaded(const std::string& placement);
    void Rewarded(const std::string& placement);
    // `rewarded` is what the listener's rewarded-closed event carries.
    void Closed(const std::string& placement, bool rewarded = false);
    void ShowFailed(const std::string& placement, int code);
    void Error(const std::string& placement, const std::string& reason);
    void NativeLoaded(const std::string& placement, const std::string& headline,
                      const std::string& iconPath);
    void NativeError(const std::string& placement, const std::string& error);

    // What the game asked.
    const std::vector<std::string>& ConfiguredAppIds() const { return configured_; }
    int LoadRequests(const std::string& placement) const;
    int Shows(const std::string& placement) const;
    int Clicks(const std::string& placement) const;

    struct Registry;

private:
    std::shared_ptr<Registry> registry_;
    std::vector<std::string> configured_;
    std::weak_ptr<AdListener> listener_;
};

}  // namespace services
