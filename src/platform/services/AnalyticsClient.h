#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace services {

enum class ProgressionStatus { Start, Complete, Fail };
enum class ResourceFlow { Source, Sink };

std::string_view ProgressionStatusName(ProgressionStatus status);
std::string_view ResourceFlowName(ResourceFlow flow);

struct ProgressionEvent {
    ProgressionStatus status = ProgressionStatus::Start;
    std::vector<std::string> levels;  // one to three, outermost first
};

struct ResourceEvent {
    ResourceFlow flow = ResourceFlow::Source;
    std::string currency;
    int32_t amount = 0;
    std::string itemType;
    std::string itemId;
};

struct DesignEvent {
    std::string eventId;  // parts joined by ':'
};

enum class AdAction { Request, FailedShow, RewardReceived, Undefined };
enum class AdType { RewardedVideo, Interstitial };

std::string_view AdActionName(AdAction action);
std::string_view AdTypeName(AdType type);

struct AdEvent {
    AdAction action = AdAction::Request;
    AdType type = AdType::Interstitial;
    std::string network;
    std::string placement;
};

// The keys the analytics service is opened with. They come from settings, never from the code,
// and are never written to the log.
struct AnalyticsKeys {
    std::string gameKey;
    std::string secretKey;
};

// The game's client of the analytics service: events go out as the game reports them, and the
// service's remote configuration is read back as strings.
class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;

    virtual void Initialize(const AnalyticsKeys& keys) = 0;
    virtual void AddProgressionEvent(const ProgressionEvent& event) = 0;
    virtual void AddResourceEvent(const ResourceEvent& event) = 0;
    virtual void AddDesignEvent(const DesignEvent& event) = 0;
    virtual void AddAdEvent(const AdEvent& event) = 0;
    // Once a frame: a client that sends later does its sending here, never waiting.
    virtual void Pump() {}

    // True once the service has delivered its remote configuration.
    virtual bool IsRemoteConfigsReady() = 0;
    // The remote value under `key`, or `defaultValue` when there is none (or none yet).
    virtual std::string GetRemoteConfigsValueAsString(std::string_view key,
                                                      std::string_view defaultValue) = 0;
};

// Keeps every event in memory and logs one line for each; the stand-in until the service's own
// client is installed, and the client tests read back.
class MemoryAnalytics : public AnalyticsClient {
public:
    void Initialize(const AnalyticsKeys& keys) override;
    void AddProgressionEvent(const ProgressionEvent& event) override;
    void AddResourceEvent(const ResourceEvent& event) override;
    void AddDesignEvent(const DesignEvent& event) override;
    void AddAdEvent(const AdEvent& event) override;
    bool IsRemoteConfigsReady() override { return remoteReady; }
    std::string GetRemoteConfigsValueAsString(std::string_view key,
                                              std::string_view defaultValue) override;

    // Makes the remote configuration ready with these values.
    void SetRemoteConfigs(std::map<std::string, std::string, std::less<>> values);
    void Clear();

    bool initialized = false;
    bool remoteReady = false;
    std::map<std::string, std::string, std::less<>> remoteConfigs;
    std::vector<ProgressionEvent> progressions;
    std::vector<ResourceEvent> resources;
    std::vector<DesignEvent> designs;
    std::vector<AdEvent> ads;
};

// The process-wide analytics client. The app installs the service's client once it exists; until
// then (and after Install(nullptr)) a MemoryAnalytics serves.
class Analytics {
public:
    static AnalyticsClient& Client();
    // The client must outlive its installation.
    static void Install(AnalyticsClient* client);
    static MemoryAnalytics& Default();
    // Back to a fresh default client (between test worlds).
    static void Reset();
};

}  // namespace services
