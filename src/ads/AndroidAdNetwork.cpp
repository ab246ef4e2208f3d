/*
 * Carries ad requests to Java and ad events back. The constructor gives the base class a set of
 * functions that each make a static call on the bridge class, then registers a handler for
 * incoming messages. OnMessage splits and checks a message's argument and passes it to the
 * matching event method of the base class.
 */
#include "ads/AndroidAdNetwork.h"

#include <charconv>
#include <vector>

#include "platform/device/JavaBridge.h"
#include "platform/engine/Log.h"

namespace {

// The JNI signature must agree with args in number, order and type: "(Ljava/lang/String;Z)V" takes
// a string and a boolean and returns nothing.
void Call(const char* method, const char* signature, std::vector<device::JavaValue> args) {
    device::JavaBridge::Current().CallStatic(AndroidAdNetwork::kBridgeClass, method, signature,
                                             args);
}

// "a|b|c" into its fields; the last field keeps any further bars.
std::vector<std::string> Fields(const std::string& text, std::size_t count) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // Stops one field short of count: with count 2, "p|a|b" gives "p" and "a|b". Too few bars give
    // fewer fields, so the caller checks the size.
    while (out.size() + 1 < count) {
        const std::size_t bar = text.find('|', start);
        if (bar == std::string::npos) break;
        out.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    out.push_back(text.substr(start));
    return out;
}

}  // namespace

AndroidAdNetwork::AndroidAdNetwork() {
    Requests requests;
    requests.configure = [](const std::string& appId) {
        Call("configure", "(Ljava/lang/String;)V", {appId});
    };
    requests.load = [](const std::string& placement, bool rewarded) {
        Call("load", "(Ljava/lang/String;Z)V", {placement, rewarded});
    };
    requests.show = [](const std::string& placement) {
        Call("show", "(Ljava/lang/String;)V", {placement});
    };
    requests.loadNative = [](const std::string& placement) {
        Call("loadNative", "(Ljava/lang/String;)V", {placement});
    };
    requests.clickNative = [](const std::string& placement) {
        Call("clickNative", "(Ljava/lang/String;)V", {placement});
    };
    SetRequests(std::move(requests));
    device::JavaMessages::SetHandler(kMessageObject, [this](const device::JavaMessage& message) {
        OnMessage(message.method, message.argument);
    });
}

AndroidAdNetwork::~AndroidAdNetwork() {
    // The handler captures this, so it has to go before the object does.
    device::JavaMessages::SetHandler(kMessageObject, nullptr);
}

void AndroidAdNetwork::OnMessage(const std::string& method, const std::string& argument) {
    const auto bad = [&] {
        engine::Log::Error("Ad network error: the message " + method + " \"" + argument +
                           "\" does not parse; dropped");
    };
    // Refuses an empty placement for every event, whether the argument is "" or "|1".
    if (argument.empty() || argument.front() == '|') return bad();
    // This event and the next carry a placement alone, so the argument is passed on unsplit.
    if (method == "OnLoaded") return Loaded(argument);
    if (method == "OnRewarded") return Rewarded(argument);
    const std::vector<std::string> f = Fields(argument, method == "OnNativeLoaded" ? 3 : 2);
    if (f.size() < 2) return bad();
    if (method == "OnClosed") {
        if (f[1] != "0" && f[1] != "1") return bad();
        return Closed(f[0], f[1] == "1");
    }
    if (method == "OnShowFailed") {
        int code = 0;
        const auto [end, ec] = std::from_chars(f[1].data(), f[1].data() + f[1].size(), code);
        // The number must fill the whole field: "3x" stops at the x and is refused, as is an empty
        // field.
        if (ec != std::errc() || end != f[1].data() + f[1].size()) return bad();
        return ShowFailed(f[0], code);
    }
    if (method == "OnError") {
        engine::Log::Error("Ad network error: " + f[0] + ": " + f[1]);
        return Error(f[0], f[1]);
    }
    if (method == "OnNativeLoaded") {
        if (f.size() < 3) return bad();
        return NativeLoaded(f[0], f[1], f[2]);
    }
    if (method == "OnNativeError") return NativeError(f[0], f[1]);
    // Reached by an unknown method whose argument has a bar; without one, the size check above has
    // already dropped it.
    engine::Log::Error("Ad network error: no event " + method + "; dropped");
}
