#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/System.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/GameBackend.h"

struct sqlite3;

namespace services {

// The analytics client of the game's own backend. Every event is written to a queue in SQLite
// ("analytics.db" in the data folder) the moment it is reported, so it survives being offline,
// a restart or a kill, and is sent from there in batches once the player is logged in. A row
// leaves the queue only when the backend holds it; a batch that was stored but whose answer
// never came is sent again, and the backend keeps one row per event id. Sending never waits:
// Pump, once a frame, starts at most one batch.
class QueuedAnalytics : public AnalyticsClient, public engine::Object {
public:
    // An empty folder keeps the queue in memory (tests, a run without a data folder).
    explicit QueuedAnalytics(const std::filesystem::path& folder);
    ~QueuedAnalytics() override;
    QueuedAnalytics(const QueuedAnalytics&) = delete;
    QueuedAnalytics& operator=(const QueuedAnalytics&) = delete;

    void Initialize(const AnalyticsKeys& keys) override;
    void AddProgressionEvent(const ProgressionEvent& event) override;
    void AddResourceEvent(const ResourceEvent& event) override;
    void AddDesignEvent(const DesignEvent& event) override;
    void AddAdEvent(const AdEvent& event) override;
    void Pump() override;

    bool IsRemoteConfigsReady() override { return remoteReady_; }
    std::string GetRemoteConfigsValueAsString(std::string_view key,
                                              std::string_view defaultValue) override;

    // Events waiting to be sent.
    std::int64_t Queued() const;
    bool Sending() const { return sending_; }

    static constexpr int kBatch = 50;
    // Seconds between two tries while the backend cannot be reached.
    static constexpr double kRetrySeconds = 5;

private:
    void Enqueue(const char* kind, const std::string& payload);
    void SendBatch();
    void Delivered(const std::vector<std::int64_t>& ids, const std::vector<bool>& held);
    void Failed(const std::string& message);
    double Now() const;

    sqlite3* db_ = nullptr;
    std::string installId_;
    bool sending_ = false;
    bool outage_ = false;  // one log line per outage
    double nextTry_ = 0;
    bool remoteReady_ = false;
    StringMap remote_;
};

// The frame's part: lets the installed client send.
class AnalyticsPump : public engine::System {
public:
    void Run(engine::Phase phase, engine::World& world) override;
};

}  // namespace services
