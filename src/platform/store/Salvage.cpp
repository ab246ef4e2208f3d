/*
 * Rescues rows from a damaged SQLite preferences database and clears up after interrupted runs.
 * Salvage copies the database and its log to a work file, then SalvageRows carries each table's
 * rows from that copy into a fresh database within one transaction, adding to one shared Salvaged
 * count. UseFinishedSalvage renames a salvage bearing the finished name into the place of a
 * missing database. DescribeShape reads the raw header without SQLite, and RemoveStaleTemps
 * deletes working files by the process number in their names.
 */
#include "platform/store/Salvage.h"

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <set>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/store/SqliteHandles.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/StoreFiles.h"

namespace store::detail {
namespace fs = std::filesystem;

namespace {

// One table's rows, read through whatever still works: first in rowid order (stepping over
// damaged pages), then by the keys of the key index for rows the first pass could not reach.
struct SalvageTable {
    const char* name;
    const char* columns;  // read and written in this order
    // Must equal the number of names in `columns`: it sets how many placeholders the insert has
    // and how many values are bound.
    int columnCount;
    bool keyed;  // the first column is a unique key with an index
};

constexpr SalvageTable kSalvageTables[] = {
    {"plain", "key, value", 2, true},
    {"protected", "key, value", 2, true},
    {"unreadable", "key, value, kept_at", 3, false},
};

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
    // `first` is where the table's own columns start in `row`: 1 in the rowid scan, whose column 0
    // is the rowid, and 0 in the lookup by key.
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
            // Read as text only after the insert, because sqlite3_column_text may convert the
            // value in place and the copy should keep its stored type.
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
    // `skip` counts failures in a row and any row read resets it, so the scan gives up only after
    // 64 failures without a row. If reading stops after rowid 40, it resumes above 41, then 43, 47
    // and 55, doubling the step each time.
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
        // Compared before adding, since signed overflow is undefined; near the top, `last` stays
        // at the largest rowid and the next scan finds nothing more.
        last = last > std::numeric_limits<sqlite3_int64>::max() - step
                   ? std::numeric_limits<sqlite3_int64>::max()
                   : last + step;
        ++skip;
    }
    if (!damaged) return;
    // Without a key index there is no second way to the rows stepped over, so their number stays
    // unknown.
    if (!t.keyed) {
        count.uncounted = true;
        return;
    }
    // The key index can answer this query without touching the table's pages, so it can name rows
    // the first pass missed. A key whose row then cannot be fetched counts as lost.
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
        // Rows the first pass copied are passed over, so they are not counted as kept again.
        if (copied.count(key)) continue;
        StmtUse use(lookup.get());
        sqlite3_bind_text(use.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (sqlite3_step(use.get()) == SQLITE_ROW)
            copy(use.get(), 0);
        else
            ++count.lost;
    }
    // The key scan itself broke off, so there may be further keys that nobody has seen.
    if (rc != SQLITE_DONE) count.uncounted = true;
}

}  // namespace

std::string DescribeShape(const fs::path& db) {
    std::error_code ec;
    if (!fs::is_regular_file(db, ec)) return {};
    const auto size = fs::file_size(db, ec);
    if (ec) return {};
    if (size == 0) {
        // A fresh file stays empty until its first write reaches it through the log.
        const auto wal = fs::file_size(db.string() + "-wal", ec);
        // A missing log sets `ec`, and so counts as no log at all.
        return !ec && wal > 0 ? std::string() : "it is empty (0 bytes)";
    }
    unsigned char header[100] = {};
    int fd = ::open(db.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    const bool read = ReadAll(fd, header, sizeof header);
    ::close(fd);
    // Sixteen bytes: the fifteen characters and the terminating zero, which is part of SQLite's
    // signature.
    if (!read || std::memcmp(header, "SQLite format 3", 16) != 0) return {};
    // Header numbers are big-endian. Bytes 16 and 17 of 0x10 and 0x00 give 4096; with a page count
    // of 10, a file of 12288 bytes is reported as "12288 of 40960".
    std::uintmax_t pageSize = (static_cast<std::uintmax_t>(header[16]) << 8) | header[17];
    // 65536 does not fit in two bytes, so the format stores it as 1.
    if (pageSize == 1) pageSize = 65536;
    const std::uintmax_t pages = (static_cast<std::uintmax_t>(header[28]) << 24) |
                                 (static_cast<std::uintmax_t>(header[29]) << 16) |
                                 (static_cast<std::uintmax_t>(header[30]) << 8) | header[31];
    if (pageSize < 512 || pages == 0 || size >= pages * pageSize) return {};
    return "it is truncated (" + std::to_string(size) + " of " + std::to_string(pages * pageSize) +
           " bytes)";
}

bool Salvage(const fs::path& source, const fs::path& fresh, Salvaged& count) {
    const fs::path work = fresh.string() + "-work";
    std::error_code ec;
    // A log left beside either name could be replayed by SQLite into the new file.
    for (const char* suffix : {"", "-wal", "-journal"}) {
        fs::remove(work.string() + suffix, ec);
        fs::remove(fresh.string() + suffix, ec);
    }
    auto cleanup = [&] {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            fs::remove(work.string() + suffix, ec);
    };
    CreatePrivateFile(fresh);
    bool haveCopy = fs::copy_file(source, work, ec) && !ec;
    if (haveCopy && fs::exists(source.string() + "-wal", ec))
        fs::copy_file(source.string() + "-wal", work.string() + "-wal", ec);

    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(fresh.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // SQLite can hand back a connection even when opening fails, and it still has to be
        // closed; closing null does nothing.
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
        // The result is not checked: if rebuilding fails, the row copying goes on with the indexes
        // as they are.
        ExecAll(from.get(), "REINDEX");  // an index rebuilt from its table gives the rows back
        for (const SalvageTable& t : kSalvageTables) SalvageRows(from.get(), to.get(), t, count);
    } else {
        sqlite3_close_v2(raw);
        // The result can still be true here, with a fresh database that holds no rows; this flag
        // is what tells the caller.
        count.uncounted = true;
    }
    cleanup();
    const bool ok = ExecAll(to.get(), "COMMIT") == SQLITE_OK;
    to.reset();
    if (!ok) fs::remove(fresh, ec);
    return ok;
}

// The ending ".salvaged" does not match the ".salvage-" prefix in RemoveStaleTemps, so a finished
// salvage survives that clearing.
fs::path FinishedSalvage(const fs::path& db) {
    return db.string() + ".salvaged";
}

bool UseFinishedSalvage(const fs::path& db) {
    std::error_code ec;
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path orphan = db.string() + suffix;
        if (!fs::exists(orphan, ec)) continue;
        if (auto aside = MoveAside(orphan, "orphan", false))
            engine::Log::Info("Preferences: moved " + orphan.filename().string() +
                              ", left without its " + db.filename().string() + ", aside to " +
                              aside->filename().string());
    }
    const fs::path finished = FinishedSalvage(db);
    if (!fs::is_regular_file(finished, ec)) return false;
    fs::rename(finished, db, ec);
    if (ec) {
        LogError("could not put the salvaged " + finished.filename().string() +
                 " in place: " + ec.message());
        return false;
    }
    SyncDirectory(db.parent_path());
    LogError(db.filename().string() + " was being replaced by its salvaged copy when a run " +
             "stopped: the salvaged copy is used");
    return true;
}

// Files bearing this process's own number are removed too, as leftovers of an earlier process with
// the same number, so call this before this run makes any of its own.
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
            // Nine digits at most keep the number within a 32-bit pid. For
            // "prefs.db.salvage-4321-work-wal" the number is 4321 and the suffix "-work-wal".
            if (pidText.empty() || pidText.size() > 9) break;
            // Only what this store writes: the name itself, or SQLite's companions of it.
            const std::string suffix = digits == std::string::npos ? "" : rest.substr(digits);
            if (!suffix.empty() && suffix != "-work" && suffix.rfind("-work-", 0) != 0 &&
                suffix != "-wal" && suffix != "-shm" && suffix != "-journal")
                break;
            const auto pid = static_cast<pid_t>(std::stol(pidText));
            // Signal 0 delivers nothing and only asks whether the process exists. Any error but
            // ESRCH, such as EPERM for another user's process, keeps the file.
            if (pid != ::getpid() && (::kill(pid, 0) == 0 || errno != ESRCH)) break;
            // Separate from `ec`, which ends the loop: one file that cannot be removed must not
            // stop the rest.
            std::error_code removed;
            if (fs::remove(it->path(), removed))
                engine::Log::Info("Preferences: removed " + name + ", left by a stopped run");
            break;
        }
    }
}

}  // namespace store::detail
