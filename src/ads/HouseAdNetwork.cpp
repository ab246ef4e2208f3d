/*
 * Runs the game's own adverts in a timed full-screen display and reports to one of two audiences:
 * the ad object that asked, or the listener by placement. Both paths load after LoadTime and meet
 * in Begin, which fills showing_ and the screen. Update advances the clock and grants the reward;
 * OnCloseClick ends the display and tells whoever asked for it. One advert runs at a time, and a
 * show requested meanwhile is answered with a failure.
 */
#include "ads/HouseAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/TextFill.h"
#include "platform/device/OpenURL.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace {

// Owns the lasting shared link to its Events, while the network's pending calls keep weak ones.
// Once this object is destroyed those links expire, which keeps the raw events_->ad pointer from
// being used afterwards. The network is looked up on each call because it may be destroyed first.
class HouseRewardedAd : public services::RewardedAd {
public:
    HouseRewardedAd(HouseAdNetwork& network, const std::string& placement)
        : network_(network), events_(std::make_shared<HouseAdNetwork::Events>()) {
        events_->placement = placement;
        events_->ad = this;
    }

    void Load() override {
        if (HouseAdNetwork* network = network_.Get()) network->LoadObject(events_);
    }
    bool IsLoaded() const override { return events_->loaded; }
    void Show() override {
        if (HouseAdNetwork* network = network_.Get()) {
            network->ShowObject(events_);
        } else if (onShowFailed) {
            // With the network gone there is no frame to defer to, so this failure arrives inside
            // Show itself.
            onShowFailed(0);
        }
    }

private:
    engine::Ref<HouseAdNetwork> network_;
    std::shared_ptr<HouseAdNetwork::Events> events_;
};

// Remembers an index into the network's Ads rather than a copy of the advert, so its texts are
// read from the list on each call. Its Native is shared in the same way as a rewarded ad's Events.
class HouseNativeAd : public services::NativeAd {
public:
    HouseNativeAd(HouseAdNetwork& network, const std::string& placement)
        : network_(network), native_(std::make_shared<HouseAdNetwork::Native>()) {
        native_->placement = placement;
        native_->ad = this;
    }

    void Load() override {
        if (HouseAdNetwork* network = network_.Get()) network->LoadNative(native_);
    }
    std::string Headline() const override { return Field(&HouseAd::Headline); }
    std::string IconPath() const override { return Field(&HouseAd::Icon); }
    void RecordClick() override {
        const std::string link = Field(&HouseAd::Link);
        if (!link.empty()) device::OpenURL(link);
    }

private:
    // The member pointer lets one lookup serve headline, icon and link. The result is empty when
    // the network is gone or the index is out of range.
    std::string Field(std::string HouseAd::*field) const {
        const HouseAdNetwork* network = network_.Get();
        const HouseAd* ad = network ? network->AdvertAt(native_->advert) : nullptr;
        return ad ? ad->*field : std::string();
    }

    engine::Ref<HouseAdNetwork> network_;
    std::shared_ptr<HouseAdNetwork::Native> native_;
};

}  // namespace

void HouseAdNetwork::Awake() {
    // Leaves installed_ false, so OnDestroy will not remove a network that this component did not
    // install.
    if (services::AdNetwork::HasNetwork()) return;
    services::AdNetwork::Install(this);
    installed_ = true;
}

void HouseAdNetwork::Start() {
    if (Screen) Screen->SetActive(false);
}

void HouseAdNetwork::OnDestroy() {
    // Another network may have been installed since Awake; only this one is taken out.
    if (installed_ && &services::AdNetwork::Current() == this)
        services::AdNetwork::Install(nullptr);
    installed_ = false;
}

void HouseAdNetwork::Configure(const std::string& appId) {
    engine::Log::Info("house ads ready for " + (appId.empty() ? std::string("the game") : appId));
}

const HouseAd* HouseAdNetwork::AdvertAt(std::size_t index) const {
    return index < Ads.size() ? &Ads[index] : nullptr;
}

bool HouseAdNetwork::HasAdverts() const {
    return std::any_of(Ads.begin(), Ads.end(),
                       [](const HouseAd& ad) { return !ad.Picture.empty(); });
}

std::size_t HouseAdNetwork::NextAdvert() {
    // Takes turns among the adverts that have a picture, with next_ carrying on between calls. For
    // three adverts where the second has no picture, successive calls give 0, 2, 0, 2. One full
    // pass without a picture ends the search.
    for (std::size_t tried = 0; tried < Ads.size(); ++tried) {
        const std::size_t i = next_++ % Ads.size();
        if (!Ads[i].Picture.empty()) return i;
    }
    return 0;
}

std::unique_ptr<services::RewardedAd> HouseAdNetwork::CreateRewardedAd(
    const std::string& placement) {
    return std::make_unique<HouseRewardedAd>(*this, placement);
}

std::unique_ptr<services::NativeAd> HouseAdNetwork::CreateNativeAd(const std::string& placement) {
    return std::make_unique<HouseNativeAd>(*this, placement);
}

void HouseAdNetwork::LoadObject(const std::shared_ptr<Events>& events) {
    // With no picture to show, no load is scheduled and no event follows.
    if (events->loaded || !HasAdverts()) return;
    std::weak_ptr<Events> weak = events;
    InvokeRealtime(LoadTime, [weak] {
        const std::shared_ptr<Events> e = weak.lock();
        // Two loads can be waiting at once, since the flag is set only here; the later one finds
        // it set and stays silent.
        if (!e || e->loaded) return;
        e->loaded = true;
        if (e->ad->onLoaded) e->ad->onLoaded();
    });
}

void HouseAdNetwork::ShowObject(const std::shared_ptr<Events>& events) {
    std::weak_ptr<Events> weak = events;
    if (!events->loaded || showing_.active) {
        // Told from the frame, as a network tells it.
        InvokeRealtime(0, [weak] {
            if (const std::shared_ptr<Events> e = weak.lock(); e && e->ad->onShowFailed)
                e->ad->onShowFailed(1);
        });
        return;
    }
    // A show uses up the load, so the owner must call Load again before the next one.
    events->loaded = false;
    Showing showing;
    // Kept apart from the weak link, which may expire while the advert runs; the close must then
    // reach nobody rather than fall through to the listener.
    showing.byObject = true;
    showing.object = weak;
    showing.placement = events->placement;
    Begin(std::move(showing));
}

void HouseAdNetwork::LoadNative(const std::shared_ptr<Native>& native) {
    std::weak_ptr<Native> weak = native;
    std::vector<std::size_t> natives;
    for (std::size_t i = 0; i < Ads.size(); ++i)
        if (!Ads[i].Icon.empty() && !Ads[i].Headline.empty()) natives.push_back(i);
    if (natives.empty()) {
        InvokeRealtime(LoadTime, [weak] {
            if (const std::shared_ptr<Native> n = weak.lock(); n && n->ad->onError)
                n->ad->onError("no house ad with an icon");
        });
        return;
    }
    // Turns a position among the qualifying adverts back into an index in Ads: if only 1 and 3
    // qualify, successive loads give 1, 3, 1.
    const std::size_t advert = natives[nextNative_++ % natives.size()];
    InvokeRealtime(LoadTime, [weak, advert] {
        const std::shared_ptr<Native> n = weak.lock();
        if (!n) return;
        n->advert = advert;
        if (n->ad->onLoaded) n->ad->onLoaded();
    });
}

void HouseAdNetwork::SetListener(std::weak_ptr<services::AdListener> listener) {
    listener_ = std::move(listener);
}

void HouseAdNetwork::PrepareRewardedAd(const std::string& placement) {
    // Recorded before the early return, so a placement that is already loaded still takes the kind
    // of its latest request.
    interstitial_[placement] = false;
    if (listenerLoaded_[placement] || !HasAdverts()) return;
    InvokeRealtime(LoadTime, [this, placement] {
        listenerLoaded_[placement] = true;
        // The listener is looked up when the load ends, so one set after the request still hears
        // it.
        if (const auto l = listener_.lock(); l && l->onRewardedLoaded)
            l->onRewardedLoaded(placement);
    });
}

void HouseAdNetwork::PrepareInterstitialAd(const std::string& placement) {
    interstitial_[placement] = true;
    if (listenerLoaded_[placement] || !HasAdverts()) return;
    InvokeRealtime(LoadTime, [this, placement] {
        listenerLoaded_[placement] = true;
        if (const auto l = listener_.lock(); l && l->onInterstitialLoaded)
            l->onInterstitialLoaded(placement);
    });
}

bool HouseAdNetwork::IsLoaded(const std::string& placement) {
    const auto it = listenerLoaded_.find(placement);
    return it != listenerLoaded_.end() && it->second;
}

void HouseAdNetwork::Show(const std::string& placement) {
    if (!IsLoaded(placement) || showing_.active) {
        InvokeRealtime(0, [this, placement] {
            if (const auto l = listener_.lock(); l && l->onError)
                l->onError(placement, "no ad loaded");
        });
        return;
    }
    listenerLoaded_[placement] = false;
    Showing showing;
    showing.placement = placement;
    // A placement counts as loaded only after a Prepare call, so its kind is already in the map.
    showing.interstitial = interstitial_[placement];
    Begin(std::move(showing));
}

void HouseAdNetwork::Begin(Showing showing) {
    showing.advert = NextAdvert();
    showing.active = true;
    // Replaces the whole state, so elapsed and rewarded start afresh for each advert.
    showing_ = std::move(showing);
    const HouseAd* ad = AdvertAt(showing_.advert);
    engine::Log::Info("house ad shown: " + (ad ? ad->Name : std::string()) + " for " +
                      showing_.placement);
    if (Picture) Picture->sprite = ad ? ad->Picture : std::string();
    if (HeadlineText) HeadlineText->text = ad ? ad->Headline : std::string();
    if (LineText) LineText->text = ad ? ad->Line : std::string();
    if (Screen) Screen->SetActive(true);
    // Sets the bar, status and close button at once instead of leaving the last advert's state
    // until the next Update.
    Refresh();
}

void HouseAdNetwork::Refresh() {
    const bool canClose = showing_.rewarded || showing_.elapsed >= CloseAfter;
    if (CloseButtonObj) CloseButtonObj->SetActive(canClose);
    // A Duration of zero or less gives a full bar and avoids the division.
    if (ProgressBar)
        ProgressBar->fillAmount = Duration > 0 ? std::min(1.0f, showing_.elapsed / Duration) : 1;
    if (!StatusText) return;
    if (showing_.interstitial) {
        StatusText->text = std::string(kAdvert);
    } else if (showing_.rewarded) {
        StatusText->text = std::string(kRewardReady);
    } else {
        // Rounded up, so the text does not say 0 while time remains: at 14.25 of 15 seconds, 0.75
        // is left and 1 is shown.
        const int left = static_cast<int>(std::ceil(std::max(0.0f, Duration - showing_.elapsed)));
        StatusText->text = FillStar(kUntilReward, std::to_string(left));
    }
}

void HouseAdNetwork::Update() {
    if (!showing_.active) return;
    // Unscaled time keeps the advert running while the game's time scale is zero.
    showing_.elapsed += engine::Time::unscaledDeltaTime();
    // The flag limits the reward to once per advert. An interstitial sets it too, but sends no
    // reward event.
    if (!showing_.rewarded && showing_.elapsed >= Duration) {
        showing_.rewarded = true;
        // An advert on show for its object hears the reward at once; the listener hears it with
        // the close.
        if (const std::shared_ptr<Events> e = showing_.object.lock();
            e && !showing_.interstitial && e->ad->onRewarded)
            e->ad->onRewarded();
    }
    Refresh();
}

void HouseAdNetwork::OnCloseClick() {
    if (!showing_.active) return;
    // The same rule as the button's visibility in Refresh, so an early call does nothing. A
    // Duration shorter than CloseAfter opens the close sooner: with 3 and 5, from second 3.
    if (!showing_.rewarded && showing_.elapsed < CloseAfter) return;
    // Cleared before any event goes out, so a handler that asks for another show does not find
    // this one still active.
    const Showing ended = std::exchange(showing_, {});
    if (Screen) Screen->SetActive(false);
    engine::Log::Info(std::string("house ad closed: ") +
                      (ended.rewarded ? "watched to its end" : "closed early"));
    if (ended.byObject) {
        if (const std::shared_ptr<Events> e = ended.object.lock(); e && e->ad->onClosed)
            e->ad->onClosed();
        return;
    }
    const auto l = listener_.lock();
    if (!l) return;
    if (ended.interstitial) {
        if (l->onInterstitialClosed) l->onInterstitialClosed(ended.placement);
    } else if (l->onRewardedClosed) {
        l->onRewardedClosed(ended.placement, ended.rewarded);
    }
}

// Opening the link neither pauses the clock nor closes the advert, and no event is sent.
void HouseAdNetwork::OnAdvertClick() {
    if (!showing_.active) return;
    const HouseAd* ad = AdvertAt(showing_.advert);
    if (ad && !ad->Link.empty()) device::OpenURL(ad->Link);
}
