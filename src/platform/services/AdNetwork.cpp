/*
 * Holds the one installed ad network and stands in for it with an empty one. Current picks between
 * the two on each call, so callers need no null check, and Install switches them by setting the
 * shared pointer.
 */
#include "platform/services/AdNetwork.h"

namespace services {
namespace {

// The network of a build without one: nothing ever loads, and a show fails at once.
class NoAdNetwork : public AdNetwork {
    class NoAd : public RewardedAd {
    public:
        void Load() override {}
        bool IsLoaded() const override { return false; }
        void Show() override {
            // Runs inside Show itself, so the handler has finished by the time Show returns. An
            // unset handler is skipped.
            if (onShowFailed) onShowFailed(0);
        }
    };
    class NoNativeAd : public NativeAd {
    public:
        void Load() override {}
        std::string Headline() const override { return {}; }
        std::string IconPath() const override { return {}; }
        void RecordClick() override {}
    };

public:
    void Configure(const std::string&) override {}
    std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string&) override {
        return std::make_unique<NoAd>();
    }
    std::unique_ptr<NativeAd> CreateNativeAd(const std::string&) override {
        return std::make_unique<NoNativeAd>();
    }
    // The listener is not kept, so the calls below bring it no events.
    void SetListener(std::weak_ptr<AdListener>) override {}
    void PrepareRewardedAd(const std::string&) override {}
    void PrepareInterstitialAd(const std::string&) override {}
    bool IsLoaded(const std::string&) override { return false; }
    void Show(const std::string&) override {}
};

NoAdNetwork& Empty() {
    static NoAdNetwork network;
    return network;
}

// Returns the pointer by reference, so Install writes the same slot that Current and HasNetwork
// read.
AdNetwork*& Installed() {
    static AdNetwork* network = nullptr;
    return network;
}

}  // namespace

AdNetwork& AdNetwork::Current() {
    AdNetwork* network = Installed();
    return network ? *network : Empty();
}

// Ownership stays with the caller: the network replaced here is not deleted.
void AdNetwork::Install(AdNetwork* network) {
    Installed() = network;
}

bool AdNetwork::HasNetwork() {
    return Installed() != nullptr;
}

}  // namespace services
