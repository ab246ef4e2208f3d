/*
 * Follows adverts from the request to what the caller is told, and the menu's native advert from
 * delivery to click. The fixture loads the Core scene, waits for the menu and gathers each
 * callback's result in one vector, so the order of results across several adverts can be compared
 * at the end. One test builds a small scene from JSON to reach the network through the listener
 * adapter, and the last one installs a scripted network so that the test itself decides when an
 * advert fails or arrives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "ads/HouseAdNetwork.h"
#include "ads/InterestialAdManager.h"
#include "ads/MenuNativeAd.h"
#include "core/Scenes.h"
#include "platform/engine/GameObject.h"
#include "platform/services/ScriptedAdNetwork.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

constexpr const char* kScreen = "Core/HouseAds/Screen";

// The shipped house adverts of the core, asked through the ad manager as the shop asks.
class HouseAds : public ::testing::Test {
protected:
    void Start() {
        ASSERT_TRUE(w.LoadScene("Core"));
        ASSERT_TRUE(w.StepUntil([] { return Scenes::CurrentScene() == SceneEnum::Menu; }));
        w.Seconds(1);
        ASSERT_TRUE(services::AdNetwork::HasNetwork());
    }
    // A path without an object reads as inactive, just like a hidden one. A check for false
    // therefore proves little by itself; the close button's path is checked for true later in the
    // same test.
    bool Active(const std::string& path) const {
        const engine::GameObject* o = w.Find(path);
        return o && o->activeInHierarchy();
    }
    // Results are appended and not cleared between calls, so a second Ask adds to what the first
    // one left.
    void Ask(bool force) {
        InterestialAdManager::Instance()->ShowAd(
            [this](AdShowResult r, const std::string&) { results.push_back(r); }, "free_coin",
            force);
    }

    TestWorld w;
    std::vector<AdShowResult> results;
};

TEST_F(HouseAds, ARewardedAdvertPaysOnlyWhenItRanToItsEnd) {
    Start();
    HouseAdNetwork* house = w.Get<HouseAdNetwork>("Core/HouseAds");
    ASSERT_NE(house, nullptr);
    ASSERT_TRUE(InterestialAdManager::Instance()->IsRewardAdAvailable());

    Ask(false);
    ASSERT_TRUE(Active(kScreen));
    // The close button waits a few seconds; a tap before it shows ends nothing.
    EXPECT_FALSE(Active(std::string(kScreen) + "/Close"));
    // The handler is called directly because the button is still hidden and a tap could not show
    // what the handler does with an early click.
    house->OnCloseClick();
    EXPECT_TRUE(house->IsShowing());
    w.Seconds(house->CloseAfter + 0.2f);
    ASSERT_TRUE(Active(std::string(kScreen) + "/Close"));
    EXPECT_TRUE(w.Tap(std::string(kScreen) + "/Close"));
    EXPECT_FALSE(Active(kScreen));
    // Comparing the whole vector also proves that the early click reported nothing: two clicks
    // were made, and one result came back.
    ASSERT_EQ(results, std::vector<AdShowResult>{AdShowResult::CancelledByUser});

    // The next advert is another picture, loaded again in the meantime.
    const std::string first = w.Get<engine::Image>(std::string(kScreen) + "/Picture")->sprite;
    // The answer is not checked here; the second stepped after it leaves time for the reload
    // before the next Ask.
    InterestialAdManager::Instance()->IsRewardAdAvailable();
    w.Seconds(1);
    Ask(false);
    EXPECT_NE(w.Get<engine::Image>(std::string(kScreen) + "/Picture")->sprite, first);
    w.Seconds(house->Duration + 0.2f);
    EXPECT_EQ(w.Get<engine::Text>(std::string(kScreen) + "/Bar/Status")->text,
              HouseAdNetwork::kRewardReady);
    EXPECT_FLOAT_EQ(w.Get<engine::Image>(std::string(kScreen) + "/Bar/Track/Fill")->fillAmount, 1);
    EXPECT_TRUE(w.Tap(std::string(kScreen) + "/Close"));
    EXPECT_EQ(results,
              (std::vector<AdShowResult>{AdShowResult::CancelledByUser, AdShowResult::Showed}));
}

// The listening style of the network, as the second kind of adapter uses it.
TEST(HouseAdsListening, ARewardedAdvertToItsEndAndAnInterstitialClosedBothCountAsShown) {
    TestWorld w;
    using nlohmann::json;
    const json ads = json::array({{{"Name", "A"}, {"Picture", "art/ads/coin_shop.svg"}}});
    // The manager and its adapter share the object "Ads", and adSystems names that same object, so
    // the manager reaches the network through the adapter.
    ASSERT_TRUE(w.LoadJson(
        {{"objects",
          {{{"name", "Net"}, {"components", {{{"type", "HouseAdNetwork"}, {"Ads", ads}}}}},
           {{"name", "Ads"},
            {"components",
             {{{"type", "InterestialAdManager"}, {"adSystems", {"Ads"}}},
              {{"type", "AdListenerAdapter"}, {"RewardAd_ID", "r"}, {"Force_ID", "f"}}}}}}}}));
    w.Seconds(1);
    HouseAdNetwork* house = w.Get<HouseAdNetwork>("Net");
    std::vector<AdShowResult> results;
    auto done = [&results](AdShowResult r, const std::string&) { results.push_back(r); };
    InterestialAdManager::Instance()->ShowAd(done, "free_coin", false);
    ASSERT_TRUE(house->IsShowing());
    w.Seconds(house->Duration + 0.2f);
    house->OnCloseClick();
    w.Seconds(1);
    InterestialAdManager::Instance()->ShowAd(done, "level_end", true);
    // Waiting for CloseAfter is enough here: closing an interstitial this early gives Showed,
    // where the same early close of a rewarded advert gives CancelledByUser in the test above.
    w.Seconds(house->CloseAfter + 0.2f);
    house->OnCloseClick();
    EXPECT_EQ(results, (std::vector<AdShowResult>{AdShowResult::Showed, AdShowResult::Showed}));
}

// The menu's native ad: hidden until the network delivers one, then the headline and icon.
TEST_F(HouseAds, TheMenuShowsANativeAdvertThatOpensItsGame) {
    Start();
    ASSERT_TRUE(w.Tap("Menu/Canvas/FirstScreen"));
    MenuNativeAd* native = w.Get<MenuNativeAd>("Menu/NativeAd");
    ASSERT_NE(native, nullptr);
    ASSERT_TRUE(native->NativeButtonObj->activeInHierarchy());
    EXPECT_EQ(native->NativeButtonText->text, "تاکسی شبانه");
    EXPECT_EQ(native->NativeButtonImage->sprite, "art/ads/night_taxi_icon.svg");
    EXPECT_TRUE(w.Tap(native->NativeButtonObj->Path()));
    EXPECT_TRUE(w.Logged("OpenURL: https://cafebazaar.ir/app/ir.koocheh.nighttaxi"));
}

TEST(MenuNativeAdTest, StaysHiddenWhenTheNetworkHasNoAd) {
    TestWorld w;
    services::ScriptedAdNetwork network;
    // Installed before the scene loads, so that the scene's components start with this network in
    // place.
    services::AdNetwork::Install(&network);
    ASSERT_TRUE(w.LoadScene("Core"));
    ASSERT_TRUE(w.StepUntil([] { return Scenes::CurrentScene() == SceneEnum::Menu; }));
    w.Seconds(1);
    ASSERT_TRUE(w.Tap("Menu/Canvas/FirstScreen"));
    MenuNativeAd* native = w.Get<MenuNativeAd>("Menu/NativeAd");
    ASSERT_NE(native, nullptr);
    // The refusal comes before the delivery, so the test also shows that one error does not keep a
    // later advert from appearing.
    network.NativeError(native->NativeAdID, "no fill");
    w.Frames(2);
    EXPECT_FALSE(native->NativeButtonObj->activeInHierarchy());
    EXPECT_TRUE(w.Logged("NativeAd_OnError: no fill"));
    network.NativeLoaded(native->NativeAdID, "نان داغ", "art/ads/hot_bread_icon.svg");
    w.Frames(2);
    EXPECT_TRUE(native->NativeButtonObj->activeInHierarchy());
    EXPECT_EQ(native->NativeButtonText->text, "نان داغ");
    w.Tap(native->NativeButtonObj->Path());
    // The count is taken by the network, so it shows that the tap was passed on, and once.
    EXPECT_EQ(network.Clicks(native->NativeAdID), 1);
}

}  // namespace
