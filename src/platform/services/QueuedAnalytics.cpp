/*
 * Writes each reported event as a row in SQLite and sends the rows to the backend in batches,
 * oldest first. AnalyticsPump calls Pump in the Deliver phase; when no batch is under way, the
 * retry time has passed and the player is logged in, SendBatch reads rows and hands them to
 * SaveEvents. The answer comes back to Delivered, which deletes the rows held, or to Failed, which
 * leaves them and sets the next try. Both clear sending_, the flag that keeps a second batch from
 * starting.
 */
#include "platform/services/QueuedAnalytics.h"

#include <sodium.h>
#include <sqlite3.h>

#include <chrono>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/device/WallClock.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/store/SaveStatus.h"

namespace services {

namespace {

// Runs one or more statements that return nothing of interest. SQLite allocates the message, so it
// is freed here; freeing null does nothing.
bool Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    engine::Log::Error(std::string("Analytics: queue: ") + (message ? message : "error"));
    sqlite3_free(message);
    return false;
}

// Eight random bytes give 16 hex digits, and the 17th character is the terminator. sodium_init
// returns 1 when the library was already set up, so only a negative result is a failure.
std::string RandomId() {
    if (sodium_init() < 0) return "install";
    unsigned char bytes[8];
    randombytes_buf(bytes, sizeof bytes);
    char hex[17];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    return hex;
}

// Without a current world this does nothing, which is why Enqueue calls it again for each event
// and not just Initialize.
void EnsurePump() {
    if (engine::World* world = engine::World::TryCurrent()) world->GetSystem<AnalyticsPump>();
}

}  // namespace

QueuedAnalytics::QueuedAnalytics(const std::filesystem::path& folder) {
    const std::string file = folder.empty() ? ":memory:" : (folder / "analytics.db").string();
    // SQLite usually hands back a handle even when opening fails: it carries the error text and
    // still has to be closed. The in-memory database that replaces it keeps events only until this
    // object is destroyed.
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
        engine::Log::Error("Analytics: cannot open the queue " + file + ": " + sqlite3_errmsg(db_));
        sqlite3_close(db_);
        db_ = nullptr;
        sqlite3_open(":memory:", &db_);
    }
    // A committed row survives the game being killed; a power cut may lose the last ones, which
    // an event queue can afford.
    Exec(db_,
         "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
         "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY AUTOINCREMENT,"
         " kind TEXT NOT NULL, payload TEXT NOT NULL, time INTEGER NOT NULL);"
         "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_, "SELECT value FROM meta WHERE key='install'", -1, &st, nullptr);
    if (st && sqlite3_step(st) == SQLITE_ROW) {
        // The text belongs to the statement, so it is copied before the finalize below releases
        // it.
        installId_ = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
    if (installId_.empty()) {
        // Event ids are this install's id and the row's number, never reused by AUTOINCREMENT.
        installId_ = RandomId();
        // Stored at once, so the next start reads the same id and rows still queued keep their
        // event ids.
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO meta VALUES ('install', ?)", -1, &st,
                           nullptr);
        sqlite3_bind_text(st, 1, installId_.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_finalize(st);
    }
}

QueuedAnalytics::~QueuedAnalytics() {
    // SQLite refuses to close a connection with open statements, so every method finalizes its own
    // before it returns.
    sqlite3_close(db_);
}

// A steady clock, so that a change of the device's time can neither stretch nor skip the retry
// delay. Events are stamped from WallClock instead.
double QueuedAnalytics::Now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void QueuedAnalytics::Initialize(const AnalyticsKeys& keys) {
    EnsurePump();
    GameBackend* backend = GameBackend::Current();
    // Without a backend the configuration stays not ready and lookups give their defaults. The
    // same holds after a failed request, which is logged and not repeated here.
    if (!backend) return;
    // Passing *this as owner ends the callbacks with this client, which keeps the captured `this`
    // valid.
    backend->GetRemoteConfig(
        *this, keys.gameKey,
        [this](const StringMap& values) {
            remote_ = values;
            remoteReady_ = true;
        },
        [](const std::string& message) {
            engine::Log::Error("Analytics: no remote configuration: " + message);
        });
}

std::string QueuedAnalytics::GetRemoteConfigsValueAsString(std::string_view key,
                                                           std::string_view defaultValue) {
    const auto it = remote_.find(key);
    return it == remote_.end() ? std::string(defaultValue) : it->second;
}

// The insert runs outside any explicit transaction, so SQLite commits it by itself before
// sqlite3_step returns. A failure is logged and the event dropped; the caller is not told.
void QueuedAnalytics::Enqueue(const char* kind, const std::string& payload) {
    EnsurePump();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_, "INSERT INTO events (kind, payload, time) VALUES (?, ?, ?)", -1, &st,
                       nullptr);
    // `kind` is a literal in every call, so SQLite may use it in place; the payload is copied.
    sqlite3_bind_text(st, 1, kind, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, payload.c_str(), static_cast<int>(payload.size()), SQLITE_TRANSIENT);
    // Stored in milliseconds but only to the whole second: 12 seconds becomes 12000.
    sqlite3_bind_int64(st, 3, device::WallClock::Current().UtcSeconds() * 1000);
    if (sqlite3_step(st) != SQLITE_DONE) {
        engine::Log::Error(std::string("Analytics: an event was not queued: ") +
                           sqlite3_errmsg(db_));
    } else {
        store::SaveStatus::ReportCommitted();
    }
    sqlite3_finalize(st);
}

void QueuedAnalytics::AddProgressionEvent(const ProgressionEvent& event) {
    // Statuses, like the flows and ad names below, are stored as text, so rows queued by one build
    // do not depend on the order of the enums in the next.
    Enqueue("progression", nlohmann::json{{"status", ProgressionStatusName(event.status)},
                                          {"levels", event.levels}}
                               .dump());
}

void QueuedAnalytics::AddResourceEvent(const ResourceEvent& event) {
    Enqueue("resource", nlohmann::json{{"flow", ResourceFlowName(event.flow)},
                                       {"currency", event.currency},
                                       {"amount", event.amount},
                                       {"itemType", event.itemType},
                                       {"itemId", event.itemId}}
                            .dump());
}

void QueuedAnalytics::AddDesignEvent(const DesignEvent& event) {
    Enqueue("design", nlohmann::json{{"eventId", event.eventId}}.dump());
}

void QueuedAnalytics::AddAdEvent(const AdEvent& event) {
    Enqueue("ad", nlohmann::json{{"action", AdActionName(event.action)},
                                 {"adType", AdTypeName(event.type)},
                                 {"network", event.network},
                                 {"placement", event.placement}}
                      .dump());
}

// Rows of a batch under way are counted too, as they are deleted only once Delivered runs.
std::int64_t QueuedAnalytics::Queued() const {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_, "SELECT COUNT(*) FROM events", -1, &st, nullptr);
    std::int64_t n = 0;
    if (st && sqlite3_step(st) == SQLITE_ROW) n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
}

void QueuedAnalytics::Pump() {
    // Rows stay in the table while they are being sent, so without the sending_ check the next
    // frame would read and send the same batch again.
    if (sending_ || Now() < nextTry_) return;
    GameBackend* backend = GameBackend::Current();
    if (!backend || !backend->LoggedIn()) return;
    SendBatch();
}

void QueuedAnalytics::SendBatch() {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_, "SELECT id, kind, payload, time FROM events ORDER BY id LIMIT ?", -1,
                       &st, nullptr);
    sqlite3_bind_int(st, 1, kBatch);
    std::vector<std::int64_t> ids;
    nlohmann::json rows = nlohmann::json::array();
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        const std::int64_t id = sqlite3_column_int64(st, 0);
        const auto kind = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        const auto payload = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        // An unreadable payload becomes an empty object, so the row still goes out under its id
        // and can leave the queue.
        auto parsed = nlohmann::json::parse(payload ? payload : "", nullptr, false);
        if (parsed.is_discarded()) parsed = nlohmann::json::object();
        ids.push_back(id);
        // Install id "ab12" and row 7 give "ab12-7", the same on every resend, which lets the
        // backend recognise a row it already has.
        rows.push_back({{"eventId", installId_ + "-" + std::to_string(id)},
                        {"kind", kind ? kind : ""},
                        {"payload", parsed},
                        {"clientTime", sqlite3_column_int64(st, 3)}});
    }
    sqlite3_finalize(st);
    // An empty queue must return before sending_ is set, since no answer would come to clear it.
    if (ids.empty()) return;
    sending_ = true;
    // The ids are copied into the callback in the order of the rows, which is the order of `held`.
    GameBackend::Current()->SaveEvents(
        *this, rows, [this, ids](const std::vector<bool>& held) { Delivered(ids, held); },
        [this](const std::string& message) { Failed(message); });
}

void QueuedAnalytics::Delivered(const std::vector<std::int64_t>& ids,
                                const std::vector<bool>& held) {
    sending_ = false;
    // One transaction around the deletes means one commit for up to 50 rows instead of one for
    // each.
    Exec(db_, "BEGIN");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_, "DELETE FROM events WHERE id = ?", -1, &st, nullptr);
    // When every row is held, nextTry_ is left alone and the next frame sends on: 120 events go as
    // 50, 50 and 20. With 48 of 50 held, two rows stay and the next try is 5 seconds away.
    std::size_t sent = 0;
    for (std::size_t i = 0; i < ids.size() && i < held.size(); ++i) {
        if (!held[i]) continue;
        sqlite3_bind_int64(st, 1, ids[i]);
        sqlite3_step(st);
        // A statement has to be reset before it can take the next id.
        sqlite3_reset(st);
        ++sent;
    }
    sqlite3_finalize(st);
    Exec(db_, "COMMIT");
    store::SaveStatus::ReportCommitted();
    if (outage_) engine::Log::Info("Analytics: the backend is back; queued events are being sent");
    outage_ = false;
    // A row the backend would not take waits for the next try rather than blocking the rest.
    if (sent < ids.size()) nextTry_ = Now() + kRetrySeconds;
}

// Nothing is deleted, so the next try starts again from the same oldest rows. outage_ stays set
// until a delivery succeeds and keeps repeated failures out of the log.
void QueuedAnalytics::Failed(const std::string& message) {
    sending_ = false;
    nextTry_ = Now() + kRetrySeconds;
    if (!outage_) {
        engine::Log::Error("Analytics: events wait in the queue (" + std::to_string(Queued()) +
                           "): " + message);
    }
    outage_ = true;
}

void AnalyticsPump::Run(engine::Phase phase, engine::World& /*world*/) {
    // The client is looked up on each run, so one installed later is pumped without registering
    // anything again.
    if (phase == engine::Phase::Deliver) Analytics::Client().Pump();
}

}  // namespace services
