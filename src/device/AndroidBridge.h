#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Registered.h"
#include "platform/device/JavaValue.h"
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

// The game's gateway to its native Android plug-in: each operation is one call of a static
// method of the plug-in class, with its arguments in a fixed order, made through the installed
// Java bridge (on the desktop, the stand-in that records and logs). The current activity is
// fetched before each call and let go after it; it is not passed on. The plug-in's messages
// back arrive by the name of this component's object and are taken once a frame.
// One bridge lives for the whole run: a second one removes its own object.
class AndroidBridge : public engine::Component, public Registered<AndroidBridge> {
public:
    static constexpr const char* kPluginClass = "com.kvr.nativecode.AndroidNative";

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void SendAPK(const std::string& package);
    void Rate(const std::string& link);
    void ShowToast(const std::string& str);
    void SendEmail(const std::string& to, const std::string& subject, const std::string& text);
    void ResetTimer();
    void GetTimer();
    void StartTimerService();
    void StopTimerService();
    void SetAlarm(std::int32_t id, const std::string& title, const std::string& body,
                  std::int32_t sec);
    void CancelAlarm(std::int32_t id);

    // Messages from the plug-in.
    void SetDeviceID(const std::string& result);
    void HasApplication(const std::string& _result);
    void Log(const std::string& l);

    static void Describe(engine::Fields<AndroidBridge>& f) {
        f.Action("SendAPK", &AndroidBridge::SendAPK)
            .Action("Rate", &AndroidBridge::Rate)
            .Action("ShowToast", &AndroidBridge::ShowToast)
            .Action("ResetTimer", &AndroidBridge::ResetTimer)
            .Action("GetTimer", &AndroidBridge::GetTimer)
            .Action("StartTimerService", &AndroidBridge::StartTimerService)
            .Action("StopTimerService", &AndroidBridge::StopTimerService)
            .Action("CancelAlarm", &AndroidBridge::CancelAlarm)
            .Action("SetDeviceID", &AndroidBridge::SetDeviceID)
            .Action("HasApplication", &AndroidBridge::HasApplication)
            .Action("Log", &AndroidBridge::Log);
    }

private:
    void CallPlugin(const char* method, const char* signature,
                    const std::vector<device::JavaValue>& args);
};
