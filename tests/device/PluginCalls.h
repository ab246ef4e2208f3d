#pragma once

#include <string>
#include <vector>

#include "device/AndroidBridge.h"

// Every operation of the bridge and the plug-in call it must become, written as the Java
// stand-in records it: the plug-in's method name and each argument with its Java type.
struct PluginCall {
    void (*operation)(AndroidBridge&);
    std::string expected;
};

inline const std::vector<PluginCall>& EveryPluginCall() {
    static const std::vector<PluginCall> calls = {
        {[](AndroidBridge& b) { b.SendAPK("org.koocheh.game"); },
         "SendAPK(String \"org.koocheh.game\")"},
        {[](AndroidBridge& b) { b.Rate("bazaar://details?id=game"); },
         "Rate(String \"bazaar://details?id=game\")"},
        {[](AndroidBridge& b) { b.ShowToast("سکه‌ها رسید 🎉"); },
         "ShowToast(String \"سکه‌ها رسید 🎉\")"},
        {[](AndroidBridge& b) { b.SendEmail("team@koocheh.example", "Hello", "Body"); },
         "SendEmail(String \"team@koocheh.example\", String \"Hello\", String \"Body\")"},
        {[](AndroidBridge& b) { b.ResetTimer(); }, "ResetTimer()"},
        {[](AndroidBridge& b) { b.GetTimer(); }, "GetTimer()"},
        {[](AndroidBridge& b) { b.StartTimerService(); }, "StartTimerService()"},
        {[](AndroidBridge& b) { b.StopTimerService(); }, "StopTimerService()"},
        {[](AndroidBridge& b) { b.SetAlarm(3, "Wake", "The van waits", 60); },
         "SetAlarm(int 3, String \"Wake\", String \"The van waits\", int 60)"},
        {[](AndroidBridge& b) { b.CancelAlarm(7); }, "CancenlAlarm(int 7)"},
    };
    return calls;
}

// A scene whose object "AndroidBridge" carries the bridge.
inline const char* kBridgeScene = R"({"objects":[{"name":"AndroidBridge",
    "components":[{"type":"AndroidBridge"}]}]})";
