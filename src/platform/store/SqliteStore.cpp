#include "platform/store/SqliteStore.h"

#include <fcntl.h>
#include <sodium.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/store/SaveStatus.h"

namespace store {
namespace fs = std::filesystem;

namespace {

using SecretKey = std::array<unsigned char, crypto_aead_xchacha20poly1305_ietf_KEYBYTES>;

constexpr unsigned char kSealFormat = 1;
constexpr unsigned char kTypeInt = 1;
constexpr unsigned char kTypeString = 2;
constexpr size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;

void LogError(const std::string& text) {
    engine::Log::Error("Preferences: " + text);
}

std::string Quoted(std::string_view key) {
    return "\"" + std::string(key) + "\"";
}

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

std::string Timestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// Renames `file` to "<file>.<tag>-<timestamp>[-n]" and, if present, its "-wal" and "-shm"
// companions with the same new name, never replacing anything that exists.
std::optional<fs::path> MoveAside(const fs::path& file, const std::string& tag,
                                  bool withCompanions) {
    const std::string base = file.string() + "." + tag + "-" + Timestamp();
    std::error_code ec;
    for (int n = 0; n < 1000; ++n) {
        const std::string name = n == 0 ? base : base + "-" + std::to_string(n);
        if (fs::exists(name, ec) || fs::exists(name + "-wal", ec) || fs::exists(name + "-shm", ec))
            continue;
        fs::rename(file, name, ec);
        if (ec) {
            LogError("could not move " + file.string() + " aside: " + ec.message());
            return std::nullopt;
        }
        if (withCompanions) {
            for (const char* suffix : {"-wal", "-shm"}) {
                const fs::path companion = file.string() + suffix;
                if (!fs::exists(companion, ec)) continue;
                // A stale log beside a fresh file would be replayed into it.
                fs::rename(companion, name + suffix, ec);
                if (ec)
                    LogError("could not move " + companion.string() + " aside: " + ec.message());
            }
        }
        return fs::path(name);
    }
    LogError("could not find a free name to move " + file.string() + " aside");
    return std::nullopt;
}

void SyncDirectory(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool ReadAll(int fd, unsigned char* out, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::read(fd, out + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool WriteAll(int fd, const unsigned char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

enum class KeyRead { Ok, Missing, Bad, Failed };

// On Bad, `why` says what is wrong; the caller logs it once it knows what became of the file.
KeyRead ReadKeyFile(const fs::path& path, SecretKey& key, std::string& why) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return KeyRead::Missing;
        if (errno == ELOOP) {
            why = "is a link, not a key file";
            return KeyRead::Bad;
        }
        LogError("could not read " + path.filename().string() + ": " + std::strerror(errno));
        return KeyRead::Failed;
    }
    struct stat st {};
    KeyRead result = KeyRead::Ok;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<size_t>(st.st_size) != key.size()) {
        why = "has the wrong size (" + std::to_string(static_cast<long long>(st.st_size)) +
              " bytes, expected " + std::to_string(key.size()) + ")";
        result = KeyRead::Bad;
    } else if (!ReadAll(fd, key.data(), key.size())) {
        LogError("could not read " + path.filename().string());
        result = KeyRead::Failed;
    } else if ((st.st_mode & 077) != 0) {
        // Whoever widened it, the secret is for this user only.
        ::fchmod(fd, S_IRUSR | S_IWUSR);
    }
    ::close(fd);
    return result;
}

enum class KeyWrite { Ok, Exists, Failed };

// Gives the finished file `temp` the name `path` unless that name exists (EEXIST then): 0 or
// -1 with `err` set, like link(). On a file system without hard links (the browser's) it
// checks for the name and renames; only this program uses the folder there.
int LinkIntoPlace(const fs::path& temp, const fs::path& path, int& err) {
    if (::link(temp.c_str(), path.c_str()) == 0) return 0;
    err = errno;
    if (err != EMLINK && err != EPERM && err != ENOSYS && err != EOPNOTSUPP) return -1;
    struct stat existing {};
    if (::lstat(path.c_str(), &existing) == 0) {
        err = EEXIST;
        return -1;
    }
    if (::rename(temp.c_str(), path.c_str()) == 0) return 0;
    err = errno;
    return -1;
}

// Writes a fresh key to a private temporary file and links it into place, so prefs.key is
// either absent or whole, and an existing one is never replaced.
KeyWrite CreateKeyFile(const fs::path& path, SecretKey& key) {
    randombytes_buf(key.data(), key.size());
    const fs::path temp = path.string() + ".new-" + std::to_string(::getpid());
    ::unlink(temp.c_str());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    S_IRUSR | S_IWUSR);
    if (fd < 0) {
        LogError("could not create " + path.filename().string() + ": " + std::strerror(errno));
        return KeyWrite::Failed;
    }
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && WriteAll(fd, key.data(), key.size()) &&
              ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        LogError("could not write " + path.filename().string() + ": " + std::strerror(errno));
        ::unlink(temp.c_str());
        return KeyWrite::Failed;
    }
    int linkErrno = 0;
    const int rc = LinkIntoPlace(temp, path, linkErrno);
    ::unlink(temp.c_str());
    if (rc != 0) {
        if (linkErrno == EEXIST) return KeyWrite::Exists;
        LogError("could not create " + path.filename().string() + ": " + std::strerror(linkErrno));
        return KeyWrite::Failed;
    }
    SyncDirectory(path.parent_path());
    return KeyWrite::Ok;
}

std::optional<SecretKey> LoadOrCreateKey(const fs::path& path) {
    SecretKey key{};
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::string why;
        switch (ReadKeyFile(path, key, why)) {
            case KeyRead::Ok:
                return key;
            case KeyRead::Failed:
                sodium_memzero(key.data(), key.size());
                return std::nullopt;
            case KeyRead::Bad: {
                // Kept, not overwritten: values sealed under it stay recoverable by hand.
                auto aside = MoveAside(path, "bad", false);
                if (!aside) return std::nullopt;
                LogError(path.filename().string() + " " + why + "; moved aside to " +
                         aside->filename().string() + ", protected values start empty");
                break;
            }
            case KeyRead::Missing:
                break;
        }
        switch (CreateKeyFile(path, key)) {
            case KeyWrite::Ok:
                return key;
            case KeyWrite::Exists:
                continue;  // created meanwhile by another process: use that one
            case KeyWrite::Failed:
                sodium_memzero(key.data(), key.size());
                return std::nullopt;
        }
    }
    LogError("could not settle on a key file");
    return std::nullopt;
}

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StmtHandle = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Puts a statement back for its next use however the current use ends.
class StmtUse {
public:
    explicit StmtUse(sqlite3_stmt* s) : s_(s) {}
    ~StmtUse() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    StmtUse(const StmtUse&) = delete;
    StmtUse& operator=(const StmtUse&) = delete;
    sqlite3_stmt* get() const { return s_; }

private:
    sqlite3_stmt* s_;
};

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

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS plain (key TEXT PRIMARY KEY NOT NULL, value);"
    "CREATE TABLE IF NOT EXISTS protected (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL);"
    "CREATE TABLE IF NOT EXISTS unreadable (id INTEGER PRIMARY KEY, key TEXT NOT NULL, value BLOB, "
    "kept_at TEXT NOT NULL);";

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

Opened OpenDatabase(const fs::path& file, int busyTimeoutMs) {
    Opened out;
    sqlite3* raw = nullptr;
    out.rc =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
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

    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", kSchema}) {
        rc = sqlite3_exec(raw, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    return out;
}

// How the file looked before SQLite opened it, when that explains a loss: empty, or shorter
// than its own header says. Empty when the file is absent or looks whole.
std::string DescribeShape(const fs::path& db) {
    std::error_code ec;
    if (!fs::is_regular_file(db, ec)) return {};
    const auto size = fs::file_size(db, ec);
    if (ec) return {};
    if (size == 0) {
        // A fresh file stays empty until its first write reaches it through the log.
        const auto wal = fs::file_size(db.string() + "-wal", ec);
        return !ec && wal > 0 ? std::string() : "it is empty (0 bytes)";
    }
    unsigned char header[100] = {};
    int fd = ::open(db.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    const bool read = ReadAll(fd, header, sizeof header);
    ::close(fd);
    if (!read || std::memcmp(header, "SQLite format 3", 16) != 0) return {};
    std::uintmax_t pageSize = (static_cast<std::uintmax_t>(header[16]) << 8) | header[17];
    if (pageSize == 1) pageSize = 65536;
    const std::uintmax_t pages = (static_cast<std::uintmax_t>(header[28]) << 24) |
                                 (static_cast<std::uintmax_t>(header[29]) << 16) |
                                 (static_cast<std::uintmax_t>(header[30]) << 8) | header[31];
    if (pageSize < 512 || pages == 0 || size >= pages * pageSize) return {};
    return "it is truncated (" + std::to_string(size) + " of " + std::to_string(pages * pageSize) +
           " bytes)";
}

struct Salvaged {
    long kept = 0;
    long lost = 0;
    // Damaged pages whose rows could not even be counted.
    bool uncounted = false;
};

// One table's rows, read through whatever still works: first in rowid order (stepping over
// damaged pages), then by the keys of the key index for rows the first pass could not reach.
struct SalvageTable {
    const char* name;
    const char* columns;  // read and written in this order
    int columnCount;
    bool keyed;  // the first column is a unique key with an index
};

constexpr SalvageTable kSalvageTables[] = {
    {"plain", "key, value", 2, true},
    {"protected", "key, value", 2, true},
    {"unreadable", "key, value, kept_at", 3, false},
};

int ExecAll(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

void SalvageRows(sqlite3* from, sqlite3* to, const SalvageTable& t, Salvaged& count) {
    const std::string select = std::string("SELECT rowid, ") + t.columns + " FROM " + t.name +
                               " WHERE rowid > ?1 ORDER BY rowid";
    std::string marks = "?1";
    for (int i = 2; i <= t.columnCount; ++i) marks += ", ?" + std::to_string(i);
    const std::string insert = std::string("INSERT OR IGNORE INTO ") + t.name + " (" + t.columns +
                               ") VALUES (" + marks + ")";
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(to, insert.c_str(), -1, &raw, nullptr) != SQLITE_OK) return;
    StmtHandle put(raw);
    std::set<std::string> copied;
    auto copy = [&](sqlite3_stmt* row, int first) {
        StmtUse use(put.get());
        for (int i = 0; i < t.columnCount; ++i)
            sqlite3_bind_value(use.get(), i + 1, sqlite3_column_value(row, first + i));
        if (sqlite3_step(use.get()) != SQLITE_DONE) {
            ++count.lost;
            return;
        }
        ++count.kept;
        if (t.keyed) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(row, first));
            if (key) copied.emplace(key, static_cast<size_t>(sqlite3_column_bytes(row, first)));
        }
    };

    raw = nullptr;
    if (sqlite3_prepare_v2(from, select.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
        count.uncounted = true;  // the table itself cannot be found
        return;
    }
    StmtHandle scan(raw);
    sqlite3_int64 last = std::numeric_limits<sqlite3_int64>::min();
    bool damaged = false;
    for (int skip = 0; skip < 64;) {
        StmtUse use(scan.get());
        sqlite3_bind_int64(use.get(), 1, last);
        int rc;
        while ((rc = sqlite3_step(use.get())) == SQLITE_ROW) {
            last = sqlite3_column_int64(use.get(), 0);
            copy(use.get(), 1);
            skip = 0;
        }
        if (rc == SQLITE_DONE) break;
        // Past a damaged page: try ever further rowids until the scan can go on.
        damaged = true;
        const sqlite3_int64 step = sqlite3_int64{1} << std::min(skip, 62);
        last = last > std::numeric_limits<sqlite3_int64>::max() - step
                   ? std::numeric_limits<sqlite3_int64>::max()
                   : last + step;
        ++skip;
    }
    if (!damaged) return;
    if (!t.keyed) {
        count.uncounted = true;
        return;
    }
    const std::string keys = std::string("SELECT key FROM ") + t.name + " ORDER BY key";
    const std::string byKey =
        std::string("SELECT ") + t.columns + " FROM " + t.name + " WHERE key = ?1";
    raw = nullptr;
    sqlite3_prepare_v2(from, keys.c_str(), -1, &raw, nullptr);
    StmtHandle keyScan(raw);
    raw = nullptr;
    sqlite3_prepare_v2(from, byKey.c_str(), -1, &raw, nullptr);
    StmtHandle lookup(raw);
    if (!keyScan || !lookup) {
        count.uncounted = true;
        return;
    }
    int rc;
    while ((rc = sqlite3_step(keyScan.get())) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(keyScan.get(), 0));
        if (!text) continue;
        const std::string key(text, static_cast<size_t>(sqlite3_column_bytes(keyScan.get(), 0)));
        if (copied.count(key)) continue;
        StmtUse use(lookup.get());
        sqlite3_bind_text(use.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (sqlite3_step(use.get()) == SQLITE_ROW)
            copy(use.get(), 0);
        else
            ++count.lost;
    }
    if (rc != SQLITE_DONE) count.uncounted = true;
}

// Copies every row of the damaged `source` (and its log) that can still be read into a fresh
// database at `fresh`, after letting SQLite rebuild the indexes of a copy. The damaged file
// itself is never written. False when no fresh file could be made.
bool Salvage(const fs::path& source, const fs::path& fresh, Salvaged& count) {
    const fs::path work = fresh.string() + "-work";
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-journal"}) {
        fs::remove(work.string() + suffix, ec);
        fs::remove(fresh.string() + suffix, ec);
    }
    auto cleanup = [&] {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            fs::remove(work.string() + suffix, ec);
    };
    bool haveCopy = fs::copy_file(source, work, ec) && !ec;
    if (haveCopy && fs::exists(source.string() + "-wal", ec))
        fs::copy_file(source.string() + "-wal", work.string() + "-wal", ec);

    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(fresh.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        sqlite3_close_v2(raw);
        cleanup();
        return false;
    }
    DbHandle to(raw);
    if (ExecAll(to.get(), "PRAGMA synchronous=FULL") != SQLITE_OK ||
        ExecAll(to.get(), kSchema) != SQLITE_OK || ExecAll(to.get(), "BEGIN") != SQLITE_OK) {
        to.reset();
        cleanup();
        return false;
    }
    raw = nullptr;
    if (haveCopy &&
        sqlite3_open_v2(work.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        DbHandle from(raw);
        // Lets SQLite read a file shorter than its header says, as far as it goes.
        ExecAll(from.get(), "PRAGMA writable_schema=ON");
        ExecAll(from.get(), "REINDEX");  // an index rebuilt from its table gives the rows back
        for (const SalvageTable& t : kSalvageTables) SalvageRows(from.get(), to.get(), t, count);
    } else {
        sqlite3_close_v2(raw);
        count.uncounted = true;
    }
    cleanup();
    const bool ok = ExecAll(to.get(), "COMMIT") == SQLITE_OK;
    to.reset();
    if (!ok) fs::remove(fresh, ec);
    return ok;
}

// Removes what killed runs left behind: "prefs.key.new-<pid>", "prefs.db.new-<pid>" and the
// salvage files "prefs.db.salvage-<pid>..." of processes that no longer run (a running one may
// be linking its file in right now).
void RemoveStaleTemps(const fs::path& dir) {
    const std::string key = SqlitePreferences::kKeyFile;
    const std::string db = SqlitePreferences::kDatabaseFile;
    const std::string prefixes[] = {key + ".new-", db + ".new-", db + ".salvage-"};
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        for (const std::string& prefix : prefixes) {
            if (name.rfind(prefix, 0) != 0) continue;
            const std::string rest = name.substr(prefix.size());
            const size_t digits = rest.find_first_not_of("0123456789");
            const std::string pidText = rest.substr(0, digits);
            if (pidText.empty() || pidText.size() > 9) break;
            // Only what this store writes: the name itself, or SQLite's companions of it.
            const std::string suffix = digits == std::string::npos ? "" : rest.substr(digits);
            if (!suffix.empty() && suffix != "-work" && suffix.rfind("-work-", 0) != 0 &&
                suffix != "-wal" && suffix != "-shm" && suffix != "-journal")
                break;
            const auto pid = static_cast<pid_t>(std::stol(pidText));
            if (pid != ::getpid() && (::kill(pid, 0) == 0 || errno != ESRCH)) break;
            std::error_code removed;
            if (fs::remove(it->path(), removed))
                engine::Log::Info("Preferences: removed " + name + ", left by a stopped run");
            break;
        }
    }
}

// Makes a missing prefs.db whole before it appears under its name (schema written, in a file
// of its own that is linked into place), so an empty prefs.db never comes from a first start
// that was killed: an empty one has lost its contents. False when it could not be made.
bool CreateDatabase(const fs::path& db) {
    const fs::path temp = db.string() + ".new-" + std::to_string(::getpid());
    std::error_code ec;
    fs::remove(temp, ec);
    fs::remove(temp.string() + "-journal", ec);
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(temp.c_str(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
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
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        LogError("could not create the data folder " + dataDir.string() + ": " + ec.message());
        return nullptr;
    }

    RemoveStaleTemps(dataDir);
    auto impl = std::make_unique<Impl>();
    auto key = LoadOrCreateKey(dataDir / kKeyFile);
    if (!key) return nullptr;
    impl->key = *key;
    sodium_memzero(key->data(), key->size());

    const fs::path dbFile = dataDir / kDatabaseFile;
    if (!fs::exists(dbFile, ec) && !CreateDatabase(dbFile)) {
        LogError("could not create " + dbFile.string());
        return nullptr;
    }
    const std::string shape = DescribeShape(dbFile);
    if (shape.rfind("it is empty", 0) == 0) {
        // Nothing in it to keep, but the player's saved state is gone: say so.
        LogError(std::string(kDatabaseFile) + " held no saved state: " + shape +
                 "; starting a fresh one");
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        Opened opened = OpenDatabase(dbFile, options.busyTimeoutMs);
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
        if (attempt > 0 || IsTransient(rc)) {
            LogError("could not open " + dbFile.string() + ": " + opened.why);
            return nullptr;
        }
        // Salvage before reset: only what cannot be read is lost.
        const fs::path fresh = dbFile.string() + ".salvage-" + std::to_string(::getpid());
        Salvaged count;
        const bool salvaged = Salvage(dbFile, fresh, count);
        auto aside = MoveAside(dbFile, "corrupt", true);
        if (!aside) {
            fs::remove(fresh, ec);
            return nullptr;
        }
        std::string outcome = "starting a fresh one";
        if (salvaged) {
            fs::rename(fresh, dbFile, ec);
            if (ec) {
                fs::remove(fresh, ec);
            } else {
                SyncDirectory(dataDir);
                outcome = "kept " + std::to_string(count.kept) + " rows, lost " +
                          std::to_string(count.lost) +
                          (count.uncounted ? " and rows that could not be counted" : "");
            }
        }
        LogError(std::string(kDatabaseFile) + " is damaged (" + opened.why +
                 (shape.empty() ? "" : "; " + shape) + "): " + outcome + "; the damaged file is " +
                 aside->filename().string());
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
