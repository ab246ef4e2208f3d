#include <gtest/gtest.h>

#include "PluginCalls.h"
#include "TestWorld.h"
#include "device/AndroidBridge.h"
#include "platform/device/JavaBridge.h"
#include "platform/device/JavaSignature.h"

namespace {

class AndroidBridgeTest : public ::testing::Test {
protected:
    void SetUp() override { device::JavaBridge::Install(&java); }
    // The installed pointer refers to a member of this fixture, so it is taken out before that
    // member is destroyed.
    void TearDown() override { device::JavaBridge::Install(nullptr); }

    // Uses EXPECT because ASSERT cannot stand in a function that returns a value. The frame lets
    // the bridge start before its instance is read.
    AndroidBridge& Start() {
        EXPECT_TRUE(w.LoadJson(nlohmann::json::parse(kBridgeScene)));
        w.Frames(1);
        return *AndroidBridge::Instance();
    }

    TestWorld w;
    device::DesktopJavaBridge java;
};

TEST_F(AndroidBridgeTest, EveryOperationIsOneStaticCallOfThePluginWithItsArgumentsInOrder) {
    AndroidBridge& bridge = Start();
    for (const PluginCall& call : EveryPluginCall()) {
        // The record is emptied before each operation, so exactly one entry must follow.
        java.Clear();
        call.operation(bridge);
        ASSERT_EQ(java.StaticCalls().size(), 1u) << call.expected;
        const auto& made = java.StaticCalls()[0];
        EXPECT_EQ(made.className, "com.kvr.nativecode.AndroidNative");
        // Rebuilds the text of the table from the record: method `CancenlAlarm` with the argument
        // 7 becomes "CancenlAlarm(int 7)".
        EXPECT_EQ(made.method + "(" + device::DescribeArguments(made.args) + ")", call.expected);
        EXPECT_EQ(java.LiveObjects(), 0u) << "the activity is let go after " << call.expected;
    }
    EXPECT_EQ(w.ErrorLines(), 0);
}

TEST_F(AndroidBridgeTest, ASecondBridgeRemovesItselfAndTheFirstSurvivesSceneLoads) {
    AndroidBridge& first = Start();
    ASSERT_TRUE(w.LoadJson(nlohmann::json::parse(kBridgeScene), "Later"));
    // The frames give the second bridge time to start, find the first and remove itself.
    w.Frames(2);
    EXPECT_EQ(AndroidBridge::Instance(), &first);
    EXPECT_EQ(w.world().FindObjectsOfType<AndroidBridge>().size(), 1u);
}

TEST_F(AndroidBridgeTest, MessagesBackReachTheBridgesObjectOnTheNextFrame) {
    Start();
    // `Post` only queues a message: object name, method, argument. Nothing may be logged until the
    // next frame delivers it.
    device::JavaMessages::Post({"AndroidBridge", "Log", "plug-in says hello"});
    device::JavaMessages::Post({"AndroidBridge", "HasApplication", "1"});
    device::JavaMessages::Post({"AndroidBridge", "SetDeviceID", "a1b2"});
    // A message for an unknown object ends as a log line and does not hold up the others.
    device::JavaMessages::Post({"Nobody", "Log", "lost"});
    EXPECT_FALSE(w.Logged("plug-in says hello"));
    w.Frames(1);
    EXPECT_TRUE(w.Logged("plug-in says hello"));
    EXPECT_TRUE(w.Logged("AndroidBridge: HasApplication yes"));
    EXPECT_TRUE(w.Logged("AndroidBridge: SetDeviceID received"));
    EXPECT_FALSE(w.Logged("a1b2")) << "a device id stays out of the log";
    EXPECT_TRUE(w.Logged("AndroidBridge: no object \"Nobody\" for Log"));
}

TEST(JavaSignature, ArgumentsMustMatchTheDescriptor) {
    struct Case {
        const char* descriptor;
        std::vector<device::JavaValue> args;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"(ILjava/lang/String;Ljava/lang/String;I)V",
         {3, std::string("a"), std::string("b"), 60},
         true},
        {"(ILjava/lang/String;Ljava/lang/String;I)V",
         {std::string("3"), std::string("a"), std::string("b"), 60},
         false},
        {"(I)V", {}, false},
        {"()V", {}, true},
        {"(Landroid/content/Intent;)V", {device::JavaObject{1}}, true},
        {"(Landroid/content/Intent;)V", {std::string("intent")}, false},
        {"(Z)Ljava/lang/String;", {true}, true},
        {"(J)V", {1}, false},  // long is not carried
        {"(I", {1}, false},
        {"I)V", {1}, false},
    };
    for (const Case& c : cases) {
        device::JavaSignature parsed;
        std::string why;
        // `Accepts` runs only on a descriptor that parsed. "(I" fails in the parsing, while "(I)V"
        // with no arguments parses and is then refused for the missing int. Whichever step refuses
        // gives the reason in `why`.
        const bool accepted =
            device::JavaSignature::Parse(c.descriptor, parsed, why) && parsed.Accepts(c.args, why);
        EXPECT_EQ(accepted, c.accepted) << c.descriptor << ": " << why;
    }
}

}  // namespace
