#pragma once

#include <string>

#include "platform/services/ScriptedAdNetwork.h"

// The ad network of the Android build: every request goes to the game's Java class that wraps
// the network's SDK, and the events it reports come back as Java messages to the object
// "AdNetwork", delivered on the main thread. The events reach the ad objects and the listener
// exactly as the scripted network sends them.
class AndroidAdNetwork : public services::ScriptedAdNetwork {
public:
    static constexpr const char* kBridgeClass = "ir.koocheh.ads.AdNetworkBridge";
    static constexpr const char* kMessageObject = "AdNetwork";

    AndroidAdNetwork();
    ~AndroidAdNetwork() override;

    // One event from the Java side: "OnLoaded" with "placement", "OnClosed" with
    // "placement|1" (rewarded) or "placement|0", and so on (docs/android.md). A message that
    // does not parse is logged and dropped.
    void OnMessage(const std::string& method, const std::string& argument);
};
