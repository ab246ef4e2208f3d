/*
 * Routes analytics calls to the installed client, or to an in-memory one while none is installed.
 * The in-memory client appends each event to a list by kind, then writes a log line built with the
 * name helpers. It also answers remote config lookups from values handed to SetRemoteConfigs.
 */
#include "platform/services/AnalyticsClient.h"

#include <utility>

#include "platform/engine/Log.h"

namespace services {
namespace {

// The fallback lives beside the pointer and not in place of it, so its records survive while
// another client is installed.
struct Installed {
    MemoryAnalytics fallback;
    AnalyticsClient* client = nullptr;
};

Installed& State() {
    static Installed state;
    return state;
}

// {"a", "b"} becomes "a:b", and no levels give an empty string. The separator depends on the text
// so far, so an empty first level leaves no leading colon.
std::string JoinLevels(const std::vector<std::string>& levels) {
    std::string out;
    for (const std::string& level : levels) {
        if (!out.empty()) out += ':';
        out += level;
    }
    return out;
}

}  // namespace

std::string_view ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    // Reached when the value matches no case, such as a number cast to the enum.
    return "Undefined";
}

std::string_view ResourceFlowName(ResourceFlow flow) {
    switch (flow) {
        case ResourceFlow::Source:
            return "Source";
        case ResourceFlow::Sink:
            return "Sink";
    }
    return "Undefined";
}

std::string_view AdActionName(AdAction action) {
    switch (action) {
        case AdAction::Request:
            return "Request";
        case AdAction::FailedShow:
            return "FailedShow";
        case AdAction::RewardReceived:
            return "RewardReceived";
        case AdAction::Undefined:
            break;
    }
    return "Undefined";
}

// Any type other than RewardedVideo reads as "Interstitial".
std::string_view AdTypeName(AdType type) {
    return type == AdType::RewardedVideo ? "RewardedVideo" : "Interstitial";
}

void MemoryAnalytics::Initialize(const AnalyticsKeys& keys) {
    initialized = true;
    // The keys themselves stay out of the log.
    engine::Log::Info(std::string("Analytics: initialized") +
                      (keys.gameKey.empty() ? " without a game key" : ""));
}

// The event is stored whole, while the log gets a short form. Records pile up until Clear.
void MemoryAnalytics::AddProgressionEvent(const ProgressionEvent& event) {
    progressions.push_back(event);
    engine::Log::Info("Analytics: progression " + std::string(ProgressionStatusName(event.status)) +
                      " " + JoinLevels(event.levels));
}

void MemoryAnalytics::AddResourceEvent(const ResourceEvent& event) {
    resources.push_back(event);
    engine::Log::Info("Analytics: resource " + std::string(ResourceFlowName(event.flow)) + " " +
                      event.currency + " " + std::to_string(event.amount) + " " + event.itemType +
                      " " + event.itemId);
}

void MemoryAnalytics::AddDesignEvent(const DesignEvent& event) {
    designs.push_back(event);
    engine::Log::Info("Analytics: design " + event.eventId);
}

void MemoryAnalytics::AddAdEvent(const AdEvent& event) {
    ads.push_back(event);
    engine::Log::Info("Analytics: ad " + std::string(AdActionName(event.action)) + " " +
                      std::string(AdTypeName(event.type)) + " " + event.network + " " +
                      event.placement);
}

// Until remoteReady is set the default is returned, even for a key already in the map. After that
// a missing key still gives the default, but a value stored as an empty string is returned as it
// is.
std::string MemoryAnalytics::GetRemoteConfigsValueAsString(std::string_view key,
                                                           std::string_view defaultValue) {
    if (!remoteReady) return std::string(defaultValue);
    auto it = remoteConfigs.find(key);
    return it == remoteConfigs.end() ? std::string(defaultValue) : it->second;
}

// Replaces the whole set, so keys missing from the new values are dropped. An empty map also
// counts as ready.
void MemoryAnalytics::SetRemoteConfigs(std::map<std::string, std::string, std::less<>> values) {
    remoteConfigs = std::move(values);
    remoteReady = true;
}

void MemoryAnalytics::Clear() {
    initialized = false;
    remoteReady = false;
    remoteConfigs.clear();
    progressions.clear();
    resources.clear();
    designs.clear();
    ads.clear();
}

// The choice is made on each call, so a reference kept across Install or Reset still points at the
// earlier client.
AnalyticsClient& Analytics::Client() {
    Installed& s = State();
    return s.client ? *s.client : s.fallback;
}

void Analytics::Install(AnalyticsClient* client) {
    State().client = client;
}

// Gives the in-memory client even while another one is installed, so it may not be the one
// receiving events.
MemoryAnalytics& Analytics::Default() {
    return State().fallback;
}

// Unlinks the installed client without clearing or deleting it; only the in-memory records and
// configs are emptied.
void Analytics::Reset() {
    Installed& s = State();
    s.client = nullptr;
    s.fallback.Clear();
}

}  // namespace services
