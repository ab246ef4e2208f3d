/*
 * Imitates an ad network without showing ads: requests to load, show or click are counted and
 * passed to the hooks in Requests, and outcomes happen when the driver calls Loaded, Closed, Error
 * and the like. Callers may hold ad objects with callbacks of their own, or use placement names
 * and one shared listener; both styles work on the same Registry, keyed by placement. The network
 * owns the Registry and ad objects only watch it, so an ad that outlives the network simply does
 * nothing.
 */
#include "platform/services/ScriptedAdNetwork.h"

#include <algorithm>
#include <functional>

namespace services {

// Placements are added on first use and never erased, and std::map does not move its elements, so
// a reference to one stays good while callbacks add others.
struct ScriptedAdNetwork::Registry {
    struct Placement {
        bool loaded = false;
        // Set by the latest Prepare call, and decides which of the listener's callbacks Loaded and
        // Closed use.
        bool interstitial = false;  // prepared as an interstitial (listener style)
        int loadRequests = 0;
        int shows = 0;
        int clicks = 0;
        std::string headline;
        std::string icon;
    };
    std::map<std::string, Placement> placements;
    ScriptedAdNetwork::Requests requests;
    // The callers own the ads; these pointers are removed by the ads' destructors through Forget.
    std::vector<RewardedAd*> rewarded;
    std::vector<NativeAd*> native;
    // One map serves both kinds of ad, keyed by address.
    std::map<const void*, std::string> placementOf;

    // The result is a copy, so a handler may create or destroy ads while the caller walks it.
    template <class T>
    std::vector<T*> Of(const std::vector<T*>& ads, const std::string& placement) const {
        std::vector<T*> out;
        for (T* ad : ads) {
            auto it = placementOf.find(ad);
            if (it != placementOf.end() && it->second == placement) out.push_back(ad);
        }
        return out;
    }
};

namespace {

using Registry = ScriptedAdNetwork::Registry;

// Takes a dying ad out of its list and out of placementOf, so no later event reaches it. `list`
// picks the vector that fits T; once the network is gone there is nothing to clean up.
template <class T>
void Forget(const std::weak_ptr<Registry>& weak, std::vector<T*>& (*list)(Registry&), T* ad) {
    if (auto r = weak.lock()) {
        auto& ads = list(*r);
        ads.erase(std::remove(ads.begin(), ads.end(), ad), ads.end());
        r->placementOf.erase(ad);
    }
}

std::vector<RewardedAd*>& RewardedList(Registry& r) {
    return r.rewarded;
}
std::vector<NativeAd*>& NativeList(Registry& r) {
    return r.native;
}

// The ad holds only its placement's name. Loaded flag and counts live in the Registry, so two ads
// of one placement share them: showing one makes both not loaded.
class ScriptedRewardedAd : public RewardedAd {
public:
    ScriptedRewardedAd(std::weak_ptr<Registry> registry, std::string placement)
        : registry_(std::move(registry)), placement_(std::move(placement)) {}
    // The base type is spelled out because `this` would otherwise deduce the derived class, which
    // does not match RewardedList.
    ~ScriptedRewardedAd() override { Forget<RewardedAd>(registry_, RewardedList, this); }

    void Load() override {
        if (auto r = registry_.lock()) {
            ++r->placements[placement_].loadRequests;
            // Loading only asks; IsLoaded stays as it was until Loaded is called. The flag says
            // rewarded, where PrepareInterstitialAd passes false.
            if (r->requests.load) r->requests.load(placement_, true);
        }
    }
    bool IsLoaded() const override {
        auto r = registry_.lock();
        return r && r->placements[placement_].loaded;
    }
    void Show() override {
        if (auto r = registry_.lock()) {
            auto& p = r->placements[placement_];
            ++p.shows;
            // Cleared before the hook runs, so a hook that calls Loaded at once leaves the
            // placement loaded again. The show is counted whether or not an ad was loaded.
            p.loaded = false;
            if (r->requests.show) r->requests.show(placement_);
        }
    }

private:
    std::weak_ptr<Registry> registry_;
    std::string placement_;
};

class ScriptedNativeAd : public NativeAd {
public:
    ScriptedNativeAd(std::weak_ptr<Registry> registry, std::string placement)
        : registry_(std::move(registry)), placement_(std::move(placement)) {}
    ~ScriptedNativeAd() override { Forget<NativeAd>(registry_, NativeList, this); }

    void Load() override {
        if (auto r = registry_.lock()) {
            ++r->placements[placement_].loadRequests;
            if (r->requests.loadNative) r->requests.loadNative(placement_);
        }
    }
    // Read from the placement at each call, so the text is empty before the first NativeLoaded and
    // follows every later one.
    std::string Headline() const override { return Field(&Registry::Placement::headline); }
    std::string IconPath() const override { return Field(&Registry::Placement::icon); }
    void RecordClick() override {
        if (auto r = registry_.lock()) {
            ++r->placements[placement_].clicks;
            if (r->requests.clickNative) r->requests.clickNative(placement_);
        }
    }

private:
    // The member pointer selects which text to read, giving both getters the same check for a
    // network that is gone.
    std::string Field(std::string Registry::Placement::*field) const {
        auto r = registry_.lock();
        return r ? r->placements[placement_].*field : std::string();
    }

    std::weak_ptr<Registry> registry_;
    std::string placement_;
};

// Calls `event` of each ad; an ad destroyed by an earlier handler is skipped.
template <class T, class Call>
void Each(Registry& r, const std::string& placement, const std::vector<T*>& list, Call call) {
    // Of gives a snapshot, while `list` is the live vector. With ads A and B, if A's handler
    // destroys B, B has left `list` and is skipped; an ad created by a handler waits for the next
    // event.
    for (T* ad : r.Of(list, placement)) {
        if (std::find(list.begin(), list.end(), ad) != list.end()) call(*ad);
    }
}

}  // namespace

ScriptedAdNetwork::ScriptedAdNetwork() : registry_(std::make_shared<Registry>()) {}
ScriptedAdNetwork::~ScriptedAdNetwork() = default;

void ScriptedAdNetwork::SetRequests(Requests requests) {
    // Replaces all hooks at once; those left empty are skipped wherever they would be called.
    registry_->requests = std::move(requests);
}

void ScriptedAdNetwork::Configure(const std::string& appId) {
    configured_.push_back(appId);
    if (registry_->requests.configure) registry_->requests.configure(appId);
}

// The caller owns the ad, and the Registry learns its address and placement here, without which
// Each would never find it.
std::unique_ptr<RewardedAd> ScriptedAdNetwork::CreateRewardedAd(const std::string& placement) {
    auto ad = std::make_unique<ScriptedRewardedAd>(registry_, placement);
    registry_->rewarded.push_back(ad.get());
    registry_->placementOf[ad.get()] = placement;
    return ad;
}

std::unique_ptr<NativeAd> ScriptedAdNetwork::CreateNativeAd(const std::string& placement) {
    auto ad = std::make_unique<ScriptedNativeAd>(registry_, placement);
    registry_->native.push_back(ad.get());
    registry_->placementOf[ad.get()] = placement;
    return ad;
}

void ScriptedAdNetwork::SetListener(std::weak_ptr<AdListener> listener) {
    // Held weakly: a listener that has been destroyed just gets no more events.
    listener_ = std::move(listener);
}

// Creates no ad object: the placement name is all the caller needs for IsLoaded and Show. The
// request adds to the same count as RewardedAd::Load, so one of each gives 2.
void ScriptedAdNetwork::PrepareRewardedAd(const std::string& placement) {
    auto& p = registry_->placements[placement];
    p.interstitial = false;
    ++p.loadRequests;
    if (registry_->requests.load) registry_->requests.load(placement, true);
}

void ScriptedAdNetwork::PrepareInterstitialAd(const std::string& placement) {
    auto& p = registry_->placements[placement];
    p.interstitial = true;
    ++p.loadRequests;
    if (registry_->requests.load) registry_->requests.load(placement, false);
}

bool ScriptedAdNetwork::IsLoaded(const std::string& placement) {
    return registry_->placements[placement].loaded;
}

void ScriptedAdNetwork::Show(const std::string& placement) {
    auto& p = registry_->placements[placement];
    ++p.shows;
    p.loaded = false;
    if (registry_->requests.show) registry_->requests.show(placement);
}

// The flag is set first, so a handler that asks IsLoaded or shows the ad at once finds it ready.
// Ad objects hear of it before the listener.
void ScriptedAdNetwork::Loaded(const std::string& placement) {
    Registry::Placement& p = registry_->placements[placement];
    p.loaded = true;
    Each(*registry_, placement, registry_->rewarded, [](RewardedAd& ad) {
        if (ad.onLoaded) ad.onLoaded();
    });
    // Locking keeps the listener alive through the callback, even if the handler drops the last
    // other reference.
    if (auto listener = listener_.lock()) {
        auto& event = p.interstitial ? listener->onInterstitialLoaded : listener->onRewardedLoaded;
        if (event) event(placement);
    }
}

// Only ad objects get this event; the listener learns of the reward from the flag given to Closed.
void ScriptedAdNetwork::Rewarded(const std::string& placement) {
    Each(*registry_, placement, registry_->rewarded, [](RewardedAd& ad) {
        if (ad.onRewarded) ad.onRewarded();
    });
}

// `rewarded` reaches only the listener, and only for a placement not prepared as an interstitial.
// For ad objects the driver calls Rewarded as a separate step.
void ScriptedAdNetwork::Closed(const std::string& placement, bool rewarded) {
    Registry::Placement& p = registry_->placements[placement];
    p.loaded = false;
    Each(*registry_, placement, registry_->rewarded, [](RewardedAd& ad) {
        if (ad.onClosed) ad.onClosed();
    });
    if (auto listener = listener_.lock()) {
        if (p.interstitial) {
            if (listener->onInterstitialClosed) listener->onInterstitialClosed(placement);
        } else if (listener->onRewardedClosed) {
            listener->onRewardedClosed(placement, rewarded);
        }
    }
}

// Reaches ad objects only and leaves the loaded flag alone, which Show has already cleared.
void ScriptedAdNetwork::ShowFailed(const std::string& placement, int code) {
    Each(*registry_, placement, registry_->rewarded, [code](RewardedAd& ad) {
        if (ad.onShowFailed) ad.onShowFailed(code);
    });
}

// The counterpart for the listener style: ad objects are not called, though they share the flag
// cleared here.
void ScriptedAdNetwork::Error(const std::string& placement, const std::string& reason) {
    registry_->placements[placement].loaded = false;
    if (auto listener = listener_.lock()) {
        if (listener->onError) listener->onError(placement, reason);
    }
}

void ScriptedAdNetwork::NativeLoaded(const std::string& placement, const std::string& headline,
                                     const std::string& iconPath) {
    Registry::Placement& p = registry_->placements[placement];
    // Stored before the callbacks, so an onLoaded handler can already read Headline and IconPath.
    // The loaded flag is not touched, as native ads have no query for it.
    p.headline = headline;
    p.icon = iconPath;
    Each(*registry_, placement, registry_->native, [](NativeAd& ad) {
        if (ad.onLoaded) ad.onLoaded();
    });
}

// Headline and icon of an earlier load stay in place after an error.
void ScriptedAdNetwork::NativeError(const std::string& placement, const std::string& error) {
    Each(*registry_, placement, registry_->native, [&error](NativeAd& ad) {
        if (ad.onError) ad.onError(error);
    });
}

// Looks up with find, so asking about an unknown placement gives 0 without adding an entry. Shows
// and Clicks do the same.
int ScriptedAdNetwork::LoadRequests(const std::string& placement) const {
    auto it = registry_->placements.find(placement);
    return it == registry_->placements.end() ? 0 : it->second.loadRequests;
}

int ScriptedAdNetwork::Shows(const std::string& placement) const {
    auto it = registry_->placements.find(placement);
    return it == registry_->placements.end() ? 0 : it->second.shows;
}

int ScriptedAdNetwork::Clicks(const std::string& placement) const {
    auto it = registry_->placements.find(placement);
    return it == registry_->placements.end() ? 0 : it->second.clicks;
}

}  // namespace services
