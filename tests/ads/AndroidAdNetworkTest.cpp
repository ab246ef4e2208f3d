/*
 * Checks AndroidAdNetwork in both directions without a device. Requests made on the network and
 * its ad objects are read back from the recording Java bridge, and messages from Java are imitated
 * by delivering a method name and an argument to the network's message object. An argument is a
 * list of fields separated by "|", with the placement first, and that placement decides which ad
 * object or listener hears the event. Messages are received only while a network exists.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "ads/AndroidAdNetwork.h"
#include "platform/device/JavaBridge.h"

namespace {

// The Android network over the desktop stand-in of the Java bridge, which records every call.
class AndroidAds : public ::testing::Test {
protected:
    // Installed before the test body creates a network, so that its first call is already
    // recorded.
    void SetUp() override { device::JavaBridge::Install(&java); }

    // The calls that reached the Java class, as "method arg,arg".
    std::vector<std::string> Calls() const {
        // Builds a fresh list of the calls so far, in order, leaving out those made to other Java
        // classes.
        std::vector<std::string> out;
        for (const auto& c : java.StaticCalls()) {
            if (c.className != AndroidAdNetwork::kBridgeClass) continue;
            std::string line = c.method;
            for (std::size_t i = 0; i < c.args.size(); ++i) {
                // A space before the first argument and commas between the others, as in "load
                // reward,true". Only strings and booleans are written out.
                line += i ? "," : " ";
                if (const auto* s = std::get_if<std::string>(&c.args[i])) line += *s;
                if (const auto* b = std::get_if<bool>(&c.args[i])) line += *b ? "true" : "false";
            }
            out.push_back(line);
        }
        return out;
    }
    // The result tells whether some object received the message, not whether its argument made
    // sense.
    static bool Send(const std::string& method, const std::string& argument) {
        return device::JavaMessages::Deliver({AndroidAdNetwork::kMessageObject, method, argument});
    }

    TestWorld w;
    device::DesktopJavaBridge java;
};

// Covers the three ways to listen: a rewarded ad object, a native ad and the network-wide
// listener.
TEST_F(AndroidAds, RequestsGoToJavaAndItsMessagesComeBackAsEvents) {
    AndroidAdNetwork network;
    network.Configure("app");
    std::unique_ptr<services::RewardedAd> ad = network.CreateRewardedAd("reward");
    std::vector<std::string> heard;
    ad->onLoaded = [&] { heard.push_back("loaded"); };
    ad->onRewarded = [&] { heard.push_back("rewarded"); };
    ad->onClosed = [&] { heard.push_back("closed"); };
    ad->onShowFailed = [&](int code) { heard.push_back("failed " + std::to_string(code)); };
    ad->Load();
    ASSERT_TRUE(Send("OnLoaded", "reward"));
    EXPECT_TRUE(ad->IsLoaded());
    ad->Show();
    Send("OnRewarded", "reward");
    // The second field says whether the reward was earned. The ad object's onClosed takes no
    // argument and hears of the reward separately; the listener gets the field as a bool.
    Send("OnClosed", "reward|1");
    Send("OnShowFailed", "reward|7");
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "rewarded", "closed", "failed 7"}));
    // The flag after the placement is true for a rewarded ad and false for an interstitial, as
    // "load between,false" shows below.
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"configure app", "load reward,true", "show reward"}));

    std::unique_ptr<services::NativeAd> native = network.CreateNativeAd("menu");
    native->Load();
    // Three fields: placement, headline and icon path. The Persian headline must come through
    // unchanged.
    Send("OnNativeLoaded", "menu|نان داغ|icon.png");
    EXPECT_EQ(native->Headline(), "نان داغ");
    EXPECT_EQ(native->IconPath(), "icon.png");
    native->RecordClick();
    EXPECT_EQ(Calls().back(), "clickNative menu");

    auto listener = std::make_shared<services::AdListener>();
    std::vector<std::string> told;
    listener->onRewardedClosed = [&](const std::string& p, bool r) {
        told.push_back(p + (r ? " rewarded" : " not rewarded"));
    };
    listener->onError = [&](const std::string& p, const std::string& why) {
        told.push_back(p + " " + why);
    };
    network.SetListener(listener);
    network.PrepareInterstitialAd("between");
    EXPECT_EQ(Calls().back(), "load between,false");
    network.PrepareRewardedAd("l");
    Send("OnClosed", "l|0");
    Send("OnError", "l|no fill");
    EXPECT_EQ(told, (std::vector<std::string>{"l not rewarded", "l no fill"}));
}

// Malformed messages are logged and dropped before any callback runs or the loaded state changes.
TEST_F(AndroidAds, AMessageThatDoesNotParseChangesNothing) {
    AndroidAdNetwork network;
    std::unique_ptr<services::RewardedAd> ad = network.CreateRewardedAd("reward");
    int events = 0;
    ad->onLoaded = ad->onRewarded = ad->onClosed = [&] { ++events; };
    ad->onShowFailed = [&](int) { ++events; };
    // In order: a missing field, a flag that is neither 0 nor 1, a code that is not a number, an
    // empty argument, an empty placement and an unknown method.
    const std::pair<const char*, const char*> bad[] = {
        {"OnClosed", "reward"}, {"OnClosed", "reward|yes"}, {"OnShowFailed", "reward|x7"},
        {"OnLoaded", ""},       {"OnLoaded", "|reward"},    {"OnWhatever", "reward"},
    };
    for (const auto& [method, argument] : bad) {
        const int errors = w.ErrorLines();
        // Still true, because the network did receive the message; the one new error line is the
        // only trace of the bad content.
        EXPECT_TRUE(Send(method, argument));
        EXPECT_EQ(w.ErrorLines(), errors + 1) << method << " " << argument;
    }
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(ad->IsLoaded());
}

TEST_F(AndroidAds, OnlyALiveNetworkHearsItsMessages) {
    { AndroidAdNetwork network; }
    // The network above was destroyed at the end of its block and with it the receiver, so a late
    // message finds nobody instead of a dead object.
    EXPECT_FALSE(Send("OnLoaded", "reward"));
}

}  // namespace
