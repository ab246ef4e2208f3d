#include "platform/store/SqliteStore.h"

#include <sodium.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "platform/store/KeyFile.h"
#include "platform/store/Salvage.h"
#include "platform/store/SaveStatus.h"
#include "platform/store/SqliteHandles.h"
#include "platform/store/StoreFiles.h"

namespace store {
namespace fs = std::filesystem;
using namespace detail;

namespace {

constexpr unsigned char kSealFormat = 1;
constexpr unsigned char kTypeInt = 1;
constexpr unsigned char kTypeString = 2;
constexpr size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;

// string_view::data() of an empty view may be null, which SQLite would bind as NULL.
const char* TextOf(std::string_view s) {
    return s.data() ? s.data() : "";
}

// Failures that say nothing about the file's contents: never a reason to move it aside.
bool IsTransient(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_INTERRUPT:
            return true;
        default:
            return false;
    }
}

// The three statements of one table. Keys and values only ever travel as bound parameters.
class Table {
public:
    int Prepare(sqlite3* db, const char* select, const char* upsert, const char* erase) {
        db_ = db;
        int rc = PrepareOne(select, select_);
        if (rc == SQLITE_OK) rc = PrepareOne(upsert, upsert_);
        if (rc == SQLITE_OK) rc = PrepareOne(erase, erase_);
        return rc;
    }

    // Calls `read(stmt)` on the row of `key`; false when there is none or the read failed.
    template <typename Read>
    bool Find(std::string_view key, Read&& read) {
        StmtUse use(select_.get());
        sqlite3_bind_text(use.get(), 1, TextOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
        int rc = sqlite3_step(use.get());
        if (rc == SQLITE_ROW) {
            read(use.get());
            return true;
        }
        if (rc != SQLITE_DONE) LogError("could not read " + Quoted(key) + ": " + Message());
        return false;
    }

    template <typename Bind>
    int Write(std::string_view key, Bind&& bindValue) {
        StmtUse use(upsert_.get());
        sqlite3_bind_text(use.get(), 1, TextOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
        bindValue(use.get());
        const int rc = sqlite3_step(use.get());
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    int Erase(std::string_view key) {
        StmtUse use(erase_.get());
        sqlite3_bind_text(use.get(), 1, TextOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(use.get());
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

private:
    int PrepareOne(const char* sql, StmtHandle& out) {
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
        out.reset(s);
        return rc;
    }
    std::string Message() const { return sqlite3_errmsg(db_); }

    sqlite3* db_ = nullptr;
    StmtHandle select_;
    StmtHandle upsert_;
    StmtHandle erase_;
};

// Runs a group of writes as one transaction on the shared connection.
class Transactions {
public:
    int Prepare(sqlite3* db) {
        db_ = db;
        int rc = PrepareOne("BEGIN IMMEDIATE", begin_);
        if (rc == SQLITE_OK) rc = PrepareOne("COMMIT", commit_);
        if (rc == SQLITE_OK) rc = PrepareOne("ROLLBACK", rollback_);
        return rc;
    }

    // `body` returns an SQLite result code; unless every step gives SQLITE_OK, nothing of it is
    // kept and `why` holds SQLite's message.
    template <typename Body>
    bool Run(Body&& body, std::string& why) {
        int rc = Step(begin_.get());
        if (rc == SQLITE_OK) rc = body();
        if (rc == SQLITE_OK) rc = Step(commit_.get());
        if (rc == SQLITE_OK) {
            SaveStatus::ReportCommitted();
            return true;
        }
        why = sqlite3_errmsg(db_);
        if (why.empty() || why == "not an error") why = sqlite3_errstr(rc);
        if (!sqlite3_get_autocommit(db_)) Step(rollback_.get());
        return false;
    }

private:
    int PrepareOne(const char* sql, StmtHandle& out) {
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
        out.reset(s);
        return rc;
    }
    static int Step(sqlite3_stmt* s) {
        StmtUse use(s);
        const int rc = sqlite3_step(s);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    sqlite3* db_ = nullptr;
    StmtHandle begin_;
    StmtHandle commit_;
    StmtHandle rollback_;
};

std::string KeysOf(const WriteBatch& batch) {
    std::string keys;
    for (const WriteBatch::Op& op : batch.ops()) {
        if (!keys.empty()) keys += ", ";
        keys += Quoted(op.key);
    }
    return keys;
}

// The part both stores share: a batch becomes one transaction of per-op writes.
class SqliteKeyValueStore : public KeyValueStore {
public:
    SqliteKeyValueStore(Table& table, Transactions& transactions)
        : table_(table), transactions_(transactions) {}

protected:
    bool Apply(const WriteBatch& batch, std::string& why) final {
        const bool ok = transactions_.Run(
            [&] {
                for (const WriteBatch::Op& op : batch.ops()) {
                    const int rc = WriteOne(op);
                    if (rc != SQLITE_OK) return rc;
                }
                return SQLITE_OK;
            },
            why);
        if (!ok) {
            LogError("could not save " + KeysOf(batch) + ": " + why);
        } else {
            for (const WriteBatch::Op& op : batch.ops()) Written(op.key);
        }
        return ok;
    }
    // One op inside the open transaction; an SQLite result code.
    virtual int WriteOne(const WriteBatch::Op& op) = 0;
    // After a commit, for each key written.
    virtual void Written(std::string_view) {}

    Table& table_;

private:
    Transactions& transactions_;
};

// Plain values are stored as SQLite integers or texts in a column without type affinity, so
// the stored type is the type that was set ("123" stays a string).
class PlainStore final : public SqliteKeyValueStore {
public:
    using SqliteKeyValueStore::SqliteKeyValueStore;

    std::string GetString(std::string_view key, std::string_view defaultValue) override {
        std::string result(defaultValue);
        table_.Find(key, [&](sqlite3_stmt* s) {
            if (sqlite3_column_type(s, 0) != SQLITE_TEXT) return;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            result.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        });
        return result;
    }

    int32_t GetInt(std::string_view key, int32_t defaultValue) override {
        int32_t result = defaultValue;
        table_.Find(key, [&](sqlite3_stmt* s) {
            if (sqlite3_column_type(s, 0) != SQLITE_INTEGER) return;
            sqlite3_int64 v = sqlite3_column_int64(s, 0);
            if (v >= std::numeric_limits<int32_t>::min() &&
                v <= std::numeric_limits<int32_t>::max())
                result = static_cast<int32_t>(v);
        });
        return result;
    }

    bool HasKey(std::string_view key) override {
        bool found = false;
        table_.Find(key, [&](sqlite3_stmt* s) {
            int type = sqlite3_column_type(s, 0);
            found = type == SQLITE_TEXT || type == SQLITE_INTEGER;
        });
        return found;
    }

    // Plain values carry no seal: whatever is there is read as it is.
    bool IsUnreadable(std::string_view) override { return false; }

private:
    int WriteOne(const WriteBatch::Op& op) override {
        if (const auto* i = std::get_if<int32_t>(&op.value))
            return table_.Write(op.key, [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 2, *i); });
        if (const auto* text = std::get_if<std::string>(&op.value)) {
            return table_.Write(op.key, [&](sqlite3_stmt* s) {
                sqlite3_bind_text(s, 2, TextOf(*text), static_cast<int>(text->size()),
                                  SQLITE_STATIC);
            });
        }
        return table_.Erase(op.key);
    }
};

// A protected row holds: format byte, random nonce, then the sealed type byte and payload
// (a little-endian int32 or the string's bytes). The format byte and the key name are the
// associated data, so a row moved to another key fails to open.
//
// A row that fails to open is never silently lost: before it is overwritten or deleted its
// bytes are copied, in the same transaction, to the table "unreadable" (key, value, kept_at),
// where they can be looked at. It is reported once per key and run.
class ProtectedStore final : public SqliteKeyValueStore {
public:
    ProtectedStore(Table& table, Transactions& transactions, const SecretKey& key)
        : SqliteKeyValueStore(table, transactions), key_(key) {}

    int PrepareKeeping(sqlite3* db) {
        sqlite3_stmt* s = nullptr;
        const int rc = sqlite3_prepare_v3(
            db,
            "INSERT INTO unreadable (key, value, kept_at) "
            "SELECT key, value, strftime('%Y-%m-%dT%H:%M:%SZ', 'now') FROM protected "
            "WHERE key = ?1",
            -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
        keep_.reset(s);
        return rc;
    }

    void ReleaseStatements() { keep_.reset(); }

    std::string GetString(std::string_view key, std::string_view defaultValue) override {
        std::vector<unsigned char> plain;
        if (Open(key, plain) != Sealed::Ok || plain[0] != kTypeString)
            return std::string(defaultValue);
        return std::string(plain.begin() + 1, plain.end());
    }

    int32_t GetInt(std::string_view key, int32_t defaultValue) override {
        std::vector<unsigned char> plain;
        if (Open(key, plain) != Sealed::Ok || plain[0] != kTypeInt || plain.size() != 5)
            return defaultValue;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(plain[1 + i]) << (8 * i);
        return static_cast<int32_t>(v);
    }

    bool HasKey(std::string_view key) override {
        std::vector<unsigned char> plain;
        return Open(key, plain) == Sealed::Ok;
    }

    bool IsUnreadable(std::string_view key) override {
        std::vector<unsigned char> plain;
        return Open(key, plain) == Sealed::Bad;
    }

private:
    enum class Sealed { Missing, Ok, Bad };

    int WriteOne(const WriteBatch::Op& op) override {
        std::vector<unsigned char> old;
        if (OpenQuietly(op.key, old) == Sealed::Bad) {
            StmtUse use(keep_.get());
            sqlite3_bind_text(use.get(), 1, TextOf(op.key), static_cast<int>(op.key.size()),
                              SQLITE_STATIC);
            const int rc = sqlite3_step(use.get());
            if (rc != SQLITE_DONE) return rc;
        }
        std::vector<unsigned char> plain;
        if (const auto* i = std::get_if<int32_t>(&op.value)) {
            const auto v = static_cast<uint32_t>(*i);
            plain.push_back(kTypeInt);
            for (int b = 0; b < 4; ++b) plain.push_back(static_cast<unsigned char>(v >> (8 * b)));
        } else if (const auto* text = std::get_if<std::string>(&op.value)) {
            plain.reserve(1 + text->size());
            plain.push_back(kTypeString);
            plain.insert(plain.end(), text->begin(), text->end());
        } else {
            return table_.Erase(op.key);
        }
        const std::vector<unsigned char> sealed = Seal(op.key, plain);
        return table_.Write(op.key, [&](sqlite3_stmt* s) {
            sqlite3_bind_blob(s, 2, sealed.data(), static_cast<int>(sealed.size()), SQLITE_STATIC);
        });
    }

    void Written(std::string_view key) override {
        if (auto it = reported_.find(key); it != reported_.end()) reported_.erase(it);
    }

    static std::vector<unsigned char> AssociatedData(std::string_view key) {
        std::vector<unsigned char> ad{kSealFormat};
        ad.insert(ad.end(), key.begin(), key.end());
        return ad;
    }

    std::vector<unsigned char> Seal(std::string_view key,
                                    const std::vector<unsigned char>& plain) const {
        const auto ad = AssociatedData(key);
        std::vector<unsigned char> sealed(1 + kNonceBytes + plain.size() + kTagBytes);
        sealed[0] = kSealFormat;
        unsigned char* nonce = sealed.data() + 1;
        randombytes_buf(nonce, kNonceBytes);
        unsigned long long cipherSize = 0;
        crypto_aead_xchacha20poly1305_ietf_encrypt(sealed.data() + 1 + kNonceBytes, &cipherSize,
                                                   plain.data(), plain.size(), ad.data(), ad.size(),
                                                   nullptr, nonce, key_.data());
        return sealed;
    }

    // Bad values are reported by key name only, never with the value, once per key until it
    // is written again.
    Sealed Open(std::string_view key, std::vector<unsigned char>& plain) {
        const Sealed result = OpenQuietly(key, plain);
        if (result == Sealed::Bad && reported_.emplace(key).second) {
            LogError("protected value " + Quoted(key) +
                     " cannot be read (damaged or edited); its bytes are kept");
        }
        return result;
    }

    Sealed OpenQuietly(std::string_view key, std::vector<unsigned char>& plain) {
        std::vector<unsigned char> sealed;
        bool found = table_.Find(key, [&](sqlite3_stmt* s) {
            const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(s, 0));
            if (bytes) sealed.assign(bytes, bytes + sqlite3_column_bytes(s, 0));
        });
        if (!found) return Sealed::Missing;
        if (sealed.size() < 1 + kNonceBytes + kTagBytes + 1 || sealed[0] != kSealFormat)
            return Sealed::Bad;
        const auto ad = AssociatedData(key);
        plain.resize(sealed.size() - 1 - kNonceBytes - kTagBytes);
        unsigned long long plainSize = 0;
        if (crypto_aead_xchacha20poly1305_ietf_decrypt(
                plain.data(), &plainSize, nullptr, sealed.data() + 1 + kNonceBytes,
                sealed.size() - 1 - kNonceBytes, ad.data(), ad.size(), sealed.data() + 1,
                key_.data()) != 0 ||
            plainSize == 0) {
            return Sealed::Bad;
        }
        plain.resize(static_cast<size_t>(plainSize));
        return Sealed::Ok;
    }

    const SecretKey& key_;
    StmtHandle keep_;
    std::set<std::string, std::less<>> reported_;
};

struct Opened {
    DbHandle db;
    int rc = SQLITE_OK;
    std::string why;
};

bool HasTable(sqlite3* db, const char* table, int& rc) {
    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1",
                            -1, &s, nullptr);
    StmtHandle handle(s);
    if (rc != SQLITE_OK) return false;
    sqlite3_bind_text(s, 1, table, -1, SQLITE_STATIC);
    const int step = sqlite3_step(s);
    rc = step == SQLITE_ROW || step == SQLITE_DONE ? SQLITE_OK : step;
    return step == SQLITE_ROW;
}

// Read-only, the file is only read: no log is made (a folder that cannot be written has none)
// and no table is added, so a file of another shape fails to prepare instead.
Opened OpenDatabase(const fs::path& file, int busyTimeoutMs, bool readOnly) {
    Opened out;
    sqlite3* raw = nullptr;
    if (readOnly) {
        // A log file beside it holds committed values that only a normal open replays; without
        // one the file may be read as it stands, with no shared-memory file to make.
        std::error_code ec;
        const bool hasLog = fs::file_size(file.string() + "-wal", ec) > 0 && !ec;
        std::string uri = "file:";
        for (const char c : file.string()) {
            if (c == '%' || c == '?' || c == '#') {
                char escaped[4];
                std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
                uri += escaped;
            } else {
                uri += c;
            }
        }
        uri += hasLog ? "?mode=ro" : "?immutable=1";
        out.rc =
            sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    } else {
        out.rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
    }
    out.db.reset(raw);
    auto fail = [&](int rc) {
        out.rc = rc;
        out.why = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        return std::move(out);
    };
    if (out.rc != SQLITE_OK) return fail(out.rc);
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, busyTimeoutMs);

    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(raw, "PRAGMA integrity_check", -1, &check, nullptr);
    StmtHandle checkHandle(check);
    if (rc != SQLITE_OK) return fail(rc);
    bool ok = true;
    int rows = 0;
    while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        if (++rows > 1 || !text || std::strcmp(text, "ok") != 0) ok = false;
    }
    if (rc != SQLITE_DONE) return fail(rc);
    if (!ok) {
        out.rc = SQLITE_CORRUPT;
        out.why = "integrity check failed";
        return out;
    }
    checkHandle.reset();

    // Tables of another shape are found before anything is written, so a file that is moved
    // aside is left exactly as it was.
    for (const char* table : {"plain", "protected", "unreadable"}) {
        if (!HasTable(raw, table, rc)) {
            if (rc != SQLITE_OK) return fail(rc);
            continue;
        }
        const std::string probe = std::string("SELECT key, value FROM ") + table + " LIMIT 0";
        sqlite3_stmt* s = nullptr;
        rc = sqlite3_prepare_v2(raw, probe.c_str(), -1, &s, nullptr);
        sqlite3_finalize(s);
        if (rc != SQLITE_OK) return fail(rc);
    }

    if (readOnly) return out;
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", kSchema}) {
        rc = sqlite3_exec(raw, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    return out;
}

// Makes a missing prefs.db whole before it appears under its name (schema written, in a file
// of its own that is linked into place), so an empty prefs.db never comes from a first start
// that was killed: an empty one has lost its contents. False when it could not be made.
bool CreateDatabase(const fs::path& db) {
    const fs::path temp = db.string() + ".new-" + std::to_string(::getpid());
    std::error_code ec;
    fs::remove(temp, ec);
    fs::remove(temp.string() + "-journal", ec);
    CreatePrivateFile(temp);
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(temp.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbHandle handle(raw);
    const bool ok = opened == SQLITE_OK &&
                    ExecAll(handle.get(), "PRAGMA synchronous=FULL") == SQLITE_OK &&
                    ExecAll(handle.get(), kSchema) == SQLITE_OK;
    handle.reset();
    bool linked = false;
    if (ok) {
        int err = 0;
        linked = LinkIntoPlace(temp, db, err) == 0 || err == EEXIST;
        if (linked) SyncDirectory(db.parent_path());
    }
    fs::remove(temp, ec);
    fs::remove(temp.string() + "-journal", ec);
    return linked;
}

}  // namespace

struct SqlitePreferences::Impl {
    SecretKey key{};
    DbHandle db;
    Table plainTable;
    Table protectedTable;
    Transactions transactions;
    PlainStore plain{plainTable, transactions};
    ProtectedStore protectedStore{protectedTable, transactions, key};

    ~Impl() { sodium_memzero(key.data(), key.size()); }

    void ReleaseStatements() {
        plainTable = Table{};
        protectedTable = Table{};
        transactions = Transactions{};
        protectedStore.ReleaseStatements();
    }

    int Prepare() {
        int rc = plainTable.Prepare(db.get(), "SELECT value FROM plain WHERE key = ?1",
                                    "INSERT INTO plain (key, value) VALUES (?1, ?2) "
                                    "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                                    "DELETE FROM plain WHERE key = ?1");
        if (rc != SQLITE_OK) return rc;
        rc = protectedTable.Prepare(db.get(), "SELECT value FROM protected WHERE key = ?1",
                                    "INSERT INTO protected (key, value) VALUES (?1, ?2) "
                                    "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                                    "DELETE FROM protected WHERE key = ?1");
        if (rc != SQLITE_OK) return rc;
        rc = transactions.Prepare(db.get());
        if (rc != SQLITE_OK) return rc;
        return protectedStore.PrepareKeeping(db.get());
    }
};

std::unique_ptr<SqlitePreferences> SqlitePreferences::Open(const fs::path& dataDir,
                                                           Options options) {
    if (sodium_init() < 0) {
        LogError("the crypto library could not start");
        return nullptr;
    }
    if (dataDir.empty()) {
        LogError("no data folder");
        return nullptr;
    }
    std::string why;
    if (!MakeDataFolder(dataDir, why)) {
        LogError("could not create the data folder " + dataDir.string() + ": " + why);
        return nullptr;
    }
    const fs::path dbFile = dataDir / kDatabaseFile;
    std::error_code ec;
    // A folder or file that cannot be written is no damage: it is read as it is, and the
    // player is told that nothing is kept.
    const bool readOnly = !CanWrite(dataDir) || (fs::exists(dbFile, ec) && !CanWrite(dbFile));
    if (readOnly) {
        const char* which = CanWrite(dataDir) ? "file" : "folder";
        LogError(std::string(kDatabaseFile) + " cannot be written (readonly " + which +
                 "): the saved state is read as it is and nothing is kept this run");
        SaveStatus::ReportFailure(std::string("the saved state is in a readonly ") + which);
    } else {
        RemoveStaleTemps(dataDir);
    }

    auto impl = std::make_unique<Impl>();
    auto key = LoadOrCreateKey(dataDir / kKeyFile);
    if (!key) return nullptr;
    impl->key = *key;
    sodium_memzero(key->data(), key->size());

    if (!readOnly && !fs::exists(dbFile, ec) && !UseFinishedSalvage(dbFile) &&
        !CreateDatabase(dbFile)) {
        LogError("could not create " + dbFile.string());
        return nullptr;
    }
    if (!readOnly) {
        for (const char* suffix : {"", "-wal", "-shm"}) MakePrivate(dbFile.string() + suffix);
    }
    const std::string shape = DescribeShape(dbFile);
    if (shape.rfind("it is empty", 0) == 0) {
        // Nothing in it to keep, but the player's saved state is gone: say so.
        LogError(std::string(kDatabaseFile) + " held no saved state: " + shape +
                 "; starting a fresh one");
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        Opened opened = OpenDatabase(dbFile, options.busyTimeoutMs, readOnly);
        int rc = opened.rc;
        if (rc == SQLITE_OK) {
            impl->db = std::move(opened.db);
            rc = impl->Prepare();
            if (rc == SQLITE_OK) {
                if (attempt == 0 && shape.rfind("it is truncated", 0) == 0)
                    LogError(std::string(kDatabaseFile) + " may have lost saved state: " + shape);
                return std::make_unique<SqlitePreferences>(Token{}, std::move(impl));
            }
            opened.why = sqlite3_errmsg(impl->db.get());
            // Statements first, so the connection really closes before its file is moved.
            impl->ReleaseStatements();
            impl->db.reset();
        } else {
            opened.db.reset();
        }
        if (attempt > 0 || readOnly || IsTransient(rc)) {
            LogError("could not open " + dbFile.string() + ": " + opened.why);
            return nullptr;
        }
        // Salvage before reset: only what cannot be read is lost. The salvage is made under a
        // temporary name and renamed to its finished name once whole, so that a run stopped
        // anywhere from here on leaves either the damaged file, to salvage again, or a finished
        // salvage that the next start puts in its place.
        const fs::path fresh = dbFile.string() + ".salvage-" + std::to_string(::getpid());
        const fs::path finished = FinishedSalvage(dbFile);
        // A salvage that cannot be made or named (a full disk, a failing one) leaves the
        // damaged file where it is, for the next start to salvage again.
        Salvaged count;
        bool salvaged = Salvage(dbFile, fresh, count);
        if (salvaged) {
            fs::rename(fresh, finished, ec);
            salvaged = !ec;
        }
        if (!salvaged) {
            fs::remove(fresh, ec);
            LogError(std::string(kDatabaseFile) + " is damaged (" + opened.why +
                     ") and could not be salvaged now (" +
                     (ec ? ec.message() : std::string("no fresh file could be written")) +
                     "): it is left as it is for the next start");
            return nullptr;
        }
        SyncDirectory(dataDir);
        auto aside = MoveAside(dbFile, "corrupt", true);
        if (!aside) return nullptr;  // the finished salvage waits beside it for the next start
        fs::rename(finished, dbFile, ec);
        if (ec) {
            // The next start puts it in place: prefs.db is missing now.
            LogError("could not put the salvaged " + finished.filename().string() +
                     " in place: " + ec.message());
            return nullptr;
        }
        SyncDirectory(dataDir);
        LogError(std::string(kDatabaseFile) + " is damaged (" + opened.why +
                 (shape.empty() ? "" : "; " + shape) + "): kept " + std::to_string(count.kept) +
                 " rows, lost " + std::to_string(count.lost) +
                 (count.uncounted ? " and rows that could not be counted" : "") +
                 "; the damaged file is " + aside->filename().string());
    }
    return nullptr;
}

SqlitePreferences::SqlitePreferences(Token, std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SqlitePreferences::~SqlitePreferences() = default;

KeyValueStore& SqlitePreferences::Plain() {
    return impl_->plain;
}
KeyValueStore& SqlitePreferences::Protected() {
    return impl_->protectedStore;
}

}  // namespace store
