#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/services/AdNetwork.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// One advert of our own: a full-screen picture with its headline and line over it, and what a
// tap on it opens. An advert with an icon also serves as the menu's native ad.
struct HouseAd {
    std::string Name;
    std::string Picture;   // asset path of the full-screen picture
    std::string Headline;  // reading order
    std::string Line;      // reading order; under the headline
    std::string Icon;      // asset path; empty: not a native ad
    std::string Link;      // opened by a tap on the advert; empty: none

    static void Describe(engine::Fields<HouseAd>& f) {
        f.Field("Name", &HouseAd::Name)
            .Field("Picture", &HouseAd::Picture)
            .Field("Headline", &HouseAd::Headline)
            .Field("Line", &HouseAd::Line)
            .Field("Icon", &HouseAd::Icon)
            .Field("Link", &HouseAd::Link);
    }
};

// The ad network of the desktop and web builds: it shows our own adverts over the whole
// screen. A rewarded advert earns its reward once it has run for Duration seconds; the close
// button appears after CloseAfter seconds, and closing earlier gives up the reward. Loads take
// LoadTime seconds, so every event arrives from the frame as a real network's would. It
// installs itself as the game's network unless another one (a test's) is installed first.
class HouseAdNetwork : public engine::Component, public services::AdNetwork {
public:
    // Texts of the advert's bar, in reading order; "*" becomes the seconds left.
    static constexpr std::string_view kUntilReward = "* ثانیه تا جایزه";
    static constexpr std::string_view kRewardReady = "جایزه‌ات آماده است!";
    static constexpr std::string_view kAdvert = "تبلیغ";

    std::vector<HouseAd> Ads;
    engine::Ref<engine::GameObject> Screen;  // the whole advert; hidden while none runs
    engine::Ref<engine::Image> Picture;
    engine::Ref<engine::Text> HeadlineText;
    engine::Ref<engine::Text> LineText;
    engine::Ref<engine::Text> StatusText;    // seconds to the reward, then that it is earned
    engine::Ref<engine::Image> ProgressBar;  // filled as the advert runs
    engine::Ref<engine::GameObject> CloseButtonObj;
    float CloseAfter = 5;   // seconds
    float Duration = 15;    // seconds a rewarded advert runs to its reward
    float LoadTime = 0.5f;  // seconds

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnCloseClick();
    void OnAdvertClick();
    bool IsShowing() const { return showing_.active; }

    // services::AdNetwork
    void Configure(const std::string& appId) override;
    std::unique_ptr<services::RewardedAd> CreateRewardedAd(const std::string& placement) override;
    std::unique_ptr<services::NativeAd> CreateNativeAd(const std::string& placement) override;
    void SetListener(std::weak_ptr<services::AdListener> listener) override;
    void PrepareRewardedAd(const std::string& placement) override;
    void PrepareInterstitialAd(const std::string& placement) override;
    bool IsLoaded(const std::string& placement) override;
    void Show(const std::string& placement) override;

    static void Describe(engine::Fields<HouseAdNetwork>& f) {
        f.Field("Ads", &HouseAdNetwork::Ads)
            .Field("Screen", &HouseAdNetwork::Screen)
            .Field("Picture", &HouseAdNetwork::Picture)
            .Field("HeadlineText", &HouseAdNetwork::HeadlineText)
            .Field("LineText", &HouseAdNetwork::LineText)
            .Field("StatusText", &HouseAdNetwork::StatusText)
            .Field("ProgressBar", &HouseAdNetwork::ProgressBar)
            .Field("CloseButtonObj", &HouseAdNetwork::CloseButtonObj)
            .Field("CloseAfter", &HouseAdNetwork::CloseAfter)
            .Field("Duration", &HouseAdNetwork::Duration)
            .Field("LoadTime", &HouseAdNetwork::LoadTime)
            .Action("OnCloseClick", &HouseAdNetwork::OnCloseClick)
            .Action("OnAdvertClick", &HouseAdNetwork::OnAdvertClick);
    }

    // The events of one ad object, shared with the network so that an object released by its
    // owner simply stops hearing.
    struct Events {
        std::string placement;
        bool loaded = false;
        services::RewardedAd* ad = nullptr;  // the object these events belong to
    };
    struct Native {
        std::string placement;
        std::size_t advert = 0;
        services::NativeAd* ad = nullptr;
    };

    // For the ad objects.
    void LoadObject(const std::shared_ptr<Events>& events);
    void ShowObject(const std::shared_ptr<Events>& events);
    void LoadNative(const std::shared_ptr<Native>& native);
    const HouseAd* AdvertAt(std::size_t index) const;

private:
    // Who hears the advert on show: an ad object, or the listener for a placement.
    struct Showing {
        bool active = false;
        bool byObject = false;
        std::weak_ptr<Events> object;
        std::string placement;
        bool interstitial = false;
        bool rewarded = false;
        float elapsed = 0;
        std::size_t advert = 0;
    };

    bool HasAdverts() const;
    std::size_t NextAdvert();
    void Begin(Showing showing);
    void Refresh();

    bool installed_ = false;
    std::size_t next_ = 0;
    std::size_t nextNative_ = 0;
    Showing showing_;
    std::weak_ptr<services::AdListener> listener_;
    // Placements prepared through the listener style: loaded, and whether interstitial.
    std::map<std::string, bool> listenerLoaded_;
    std::map<std::string, bool> interstitial_;
};
