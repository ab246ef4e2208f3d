/*
 * Passes the game's requests to the Android plug-in and handles the messages it sends back. The
 * outgoing methods differ only in the Java name, signature and arguments they hand to CallPlugin,
 * which makes the call. Incoming messages are taken in Update, which routes them first by object
 * name and then by method name.
 */
#include "device/AndroidBridge.h"

#include "platform/device/JavaBridge.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

// A bridge that finds another one registered destroys its own object and returns before
// DontDestroyOnLoad, so only the registered one is kept across changes of scene.
void AndroidBridge::Awake() {
    if (!Register(*this)) {
        world().Destroy(gameObject());
        return;
    }
    world().DontDestroyOnLoad(gameObject());
}

void AndroidBridge::OnDestroy() {
    Unregister(*this);
}

void AndroidBridge::Update() {
    // A duplicate must not take messages that the registered bridge should handle.
    if (Instance() != this) return;
    for (const device::JavaMessage& message : device::JavaMessages::Take()) {
        // A message for another object is offered to Deliver; if that returns false it is logged
        // and dropped, and the loop goes on with the next.
        if (message.object != gameObject().name) {
            if (device::JavaMessages::Deliver(message)) continue;
            engine::Log::Error("AndroidBridge: no object \"" + message.object + "\" for " +
                               message.method);
        } else if (message.method == "SetDeviceID") {
            SetDeviceID(message.argument);
        } else if (message.method == "HasApplication") {
            HasApplication(message.argument);
        } else if (message.method == "Log") {
            Log(message.argument);
        } else {
            engine::Log::Error("AndroidBridge: unknown message " + message.method);
        }
    }
}

// `signature` is in JNI form and must agree with `args` in number, order and type: "(I)V" takes
// one int and returns nothing.
void AndroidBridge::CallPlugin(const char* method, const char* signature,
                               const std::vector<device::JavaValue>& args) {
    device::JavaBridge& java = device::JavaBridge::Current();
    const device::JavaValue activity =
        java.GetStatic(device::kPlayerActivityClass, "currentActivity", device::kActivityType);
    java.CallStatic(kPluginClass, method, signature, args);
    // The activity is released only after the call, and only when the value fetched really holds
    // an object.
    if (const auto* held = std::get_if<device::JavaObject>(&activity)) java.Release(*held);
}

void AndroidBridge::SendAPK(const std::string& package) {
    CallPlugin("SendAPK", "(Ljava/lang/String;)V", {package});
}

void AndroidBridge::Rate(const std::string& link) {
    CallPlugin("Rate", "(Ljava/lang/String;)V", {link});
}

void AndroidBridge::ShowToast(const std::string& str) {
    CallPlugin("ShowToast", "(Ljava/lang/String;)V", {str});
}

void AndroidBridge::SendEmail(const std::string& to, const std::string& subject,
                              const std::string& text) {
    CallPlugin("SendEmail", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
               {to, subject, text});
}

void AndroidBridge::ResetTimer() {
    CallPlugin("ResetTimer", "()V", {});
}

void AndroidBridge::GetTimer() {
    CallPlugin("GetTimer", "()V", {});
}

void AndroidBridge::StartTimerService() {
    CallPlugin("StartTimerService", "()V", {});
}

void AndroidBridge::StopTimerService() {
    CallPlugin("StopTimerService", "()V", {});
}

void AndroidBridge::SetAlarm(std::int32_t id, const std::string& title, const std::string& body,
                             std::int32_t sec) {
    CallPlugin("SetAlarm", "(ILjava/lang/String;Ljava/lang/String;I)V", {id, title, body, sec});
}

void AndroidBridge::CancelAlarm(std::int32_t id) {
    // The plug-in's method is spelled so.
    CallPlugin("CancenlAlarm", "(I)V", {id});
}

void AndroidBridge::SetDeviceID(const std::string&) {
    engine::Log::Info("AndroidBridge: SetDeviceID received");
}

// Exactly "1" counts as yes; "true" or an empty text is logged as no.
void AndroidBridge::HasApplication(const std::string& _result) {
    engine::Log::Info(std::string("AndroidBridge: HasApplication ") +
                      (_result == "1" ? "yes" : "no"));
}

void AndroidBridge::Log(const std::string& l) {
    engine::Log::Info(l);
}
