#include <gtest/gtest.h>
#include <jni.h>

#include <sstream>
#include <string>
#include <vector>

#include "PluginCalls.h"
#include "TestWorld.h"
#include "device/AndroidBridge.h"
#include "platform/device/JavaBridge.h"
#include "platform/device/jni/JniJavaBridge.h"

namespace {

// One virtual machine for the whole program: the native interface cannot start a second one.
JavaVM* Machine() {
    // Made on the first call and kept. A failed start is kept too, as null, so every test of the
    // fixture then fails in its set-up.
    static JavaVM* vm = [] {
        std::string classPath = std::string("-Djava.class.path=") + KOOCHEH_JAVA_STANDIN;
        // The option points into `classPath`, which therefore has to live until the machine is
        // created. `-Xrs` keeps the machine from taking over some of the process's signals.
        JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                                  {const_cast<char*>("-Xrs"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        // An option the machine does not know makes the start fail instead of being passed over.
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* made = nullptr;
        void* env = nullptr;
        if (JNI_CreateJavaVM(&made, &env, &args) != JNI_OK) made = nullptr;
        return made;
    }();
    return vm;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class JniBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(Machine(), nullptr) << "no Java virtual machine";
        java = std::make_unique<device::JniJavaBridge>(Machine());
        ASSERT_TRUE(java->Ready());
        ASSERT_TRUE(java->ListenForMessages());
        device::JavaBridge::Install(java.get());
        // The plug-in's list lives in the machine, so calls left from an earlier test are thrown
        // away.
        TakeCalls();
    }
    // `java` is declared after the world and destroyed before it, so its pointer is taken out here
    // while both still exist.
    void TearDown() override { device::JavaBridge::Install(nullptr); }

    // What the stand-in plug-in has been called with since the last look.
    std::vector<std::string> TakeCalls() {
        const device::JavaValue all =
            java->CallStatic(AndroidBridge::kPluginClass, "takeCalls", "()Ljava/lang/String;", {});
        const auto* text = std::get_if<std::string>(&all);
        // A call that failed gives no string and reads as an empty list.
        return text ? Lines(*text) : std::vector<std::string>{};
    }

    AndroidBridge& Start() {
        EXPECT_TRUE(w.LoadJson(nlohmann::json::parse(kBridgeScene)));
        w.Frames(1);
        return *AndroidBridge::Instance();
    }

    TestWorld w;
    std::unique_ptr<device::JniJavaBridge> java;
};

TEST_F(JniBridgeTest, EveryOperationArrivesInJavaWithItsNameArgumentOrderAndTypes) {
    AndroidBridge& bridge = Start();
    for (const PluginCall& call : EveryPluginCall()) {
        call.operation(bridge);
        EXPECT_EQ(TakeCalls(), std::vector<std::string>{call.expected});
        EXPECT_EQ(java->LiveObjects(), 0u) << "references are let go after " << call.expected;
    }
    EXPECT_EQ(w.ErrorLines(), 0);
}

TEST_F(JniBridgeTest, AMissingMethodOrAJavaExceptionIsOneLogLineAndTheBridgeGoesOn) {
    AndroidBridge& bridge = Start();
    // Java finds a method by its exact name and descriptor. The plug-in's own spelling is
    // `CancenlAlarm`, so this name finds nothing.
    java->CallStatic(AndroidBridge::kPluginClass, "CancelAlarm", "(I)V", {7});
    EXPECT_EQ(w.ErrorLines(), 1);
    EXPECT_TRUE(w.Logged("NoSuchMethodError"));

    java->CallStatic(AndroidBridge::kPluginClass, "SetAlarm", "(Ljava/lang/String;)V",
                     {std::string("3")});
    EXPECT_EQ(w.ErrorLines(), 2) << "a changed argument type finds no method";

    java->CallStatic("com.kvr.nativecode.Missing", "Rate", "(Ljava/lang/String;)V",
                     {std::string("x")});
    EXPECT_EQ(w.ErrorLines(), 3);
    EXPECT_TRUE(w.Logged("NoClassDefFoundError"));

    bridge.ShowToast("throw");
    EXPECT_EQ(w.ErrorLines(), 4);
    EXPECT_TRUE(w.Logged("IllegalStateException: no toast today"));

    // An exception left pending would upset the next call into Java. This one arrives as usual and
    // adds no error line.
    bridge.CancelAlarm(7);
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"CancenlAlarm(int 7)"});
    EXPECT_EQ(w.ErrorLines(), 4);
}

TEST_F(JniBridgeTest, ThePluginsMessagesBackReachTheBridgesObject) {
    AndroidBridge& bridge = Start();
    bridge.GetTimer();  // the stand-in answers with a Log message
    java->CallStatic(
        AndroidBridge::kPluginClass, "sendBack",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
        {std::string("AndroidBridge"), std::string("HasApplication"), std::string("0")});
    java->CallStatic(
        AndroidBridge::kPluginClass, "sendBack",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
        {std::string("AndroidBridge"), std::string("SetDeviceID"), std::string("device-9")});
    // Messages from Java wait for the next frame, like posted ones. "0" is read as no.
    w.Frames(1);
    EXPECT_TRUE(w.Logged("timer: 42 s"));
    EXPECT_TRUE(w.Logged("AndroidBridge: HasApplication no"));
    EXPECT_TRUE(w.Logged("AndroidBridge: SetDeviceID received"));
}

TEST_F(JniBridgeTest, ObjectsAndFieldsCrossAsHandlesUntilReleased) {
    const device::JavaValue activity =
        java->GetStatic(device::kPlayerActivityClass, "currentActivity", device::kActivityType);
    // `handle` points into `activity`, which has to stay alive as long as the pointer is used.
    const auto* handle = std::get_if<device::JavaObject>(&activity);
    ASSERT_NE(handle, nullptr);
    const device::JavaValue name = java->Call(*handle, "toString", "()Ljava/lang/String;", {});
    ASSERT_TRUE(std::holds_alternative<std::string>(name));
    // Only the start is compared, because Java's default text adds a hash after the class name.
    EXPECT_EQ(std::get<std::string>(name).rfind("org.koocheh.engine.PlayerActivity", 0), 0u);
    const device::JavaObject text =
        java->New("java.lang.StringBuilder", "(Ljava/lang/String;)V", {std::string("کوچه")});
    const device::JavaValue length = java->Call(text, "length", "()I", {});
    // Java counts UTF-16 units, so four Persian letters give 4. Their 8 bytes of UTF-8 taken one
    // by one would give another length.
    EXPECT_EQ(std::get<std::int32_t>(length), 4);
    // Strings and numbers come back as plain values, so only the activity and the builder are held
    // as objects.
    EXPECT_EQ(java->LiveObjects(), 2u);
    java->Release(*handle);
    java->Release(text);
    EXPECT_EQ(java->LiveObjects(), 0u);
    EXPECT_EQ(w.ErrorLines(), 0);
}

}  // namespace
