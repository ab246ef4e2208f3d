/*
 * Gives store tests a throwaway folder, a plain SQLite connection to a database file, and counts
 * of captured error lines. A test works in a folder that lives as long as its guard object, reads
 * or changes the database directly, and then counts what was logged at error level. Neither the
 * folder guard nor the connection can be copied, since each releases its resource in its
 * destructor.
 */
#pragma once

#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Log.h"

namespace storetest {

// A fresh folder under the system's temp folder, removed with everything in it at the end.
class TempDir {
public:
    explicit TempDir(const std::filesystem::path& base = std::filesystem::temp_directory_path()) {
        // mkdtemp creates the folder and writes its unique name over the six X's in place, so it
        // needs this mutable copy, and the final path is read from the same string afterwards.
        std::string pattern = (base / "prefs-test-XXXXXX");
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        // With an error_code a failed removal is ignored instead of thrown, since an exception
        // leaving a destructor would end the test program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// prefs.db opened behind the store's back, as someone editing the file would.
class RawDb {
public:
    explicit RawDb(const std::filesystem::path& file) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("open");
    }
    // SQLite will not close a connection that still has open statements, so the methods below
    // finalize theirs before they return or throw.
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void Exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::string message = error ? error : "exec";
            sqlite3_free(error);
            throw std::runtime_error(message);
        }
    }

    // The first column of the first row of `sql` as an integer; 0 when there is none.
    int Int(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        int result = 0;
        // SQL that fails to prepare gives 0 too, and finalizing the null statement it leaves is
        // harmless.
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            result = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
        return result;
    }

    // "ok", or SQLite's first complaint.
    std::string IntegrityCheck() {
        sqlite3_stmt* s = nullptr;
        std::string result = "no answer";
        if (sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            result = text ? text : "";
        }
        sqlite3_finalize(s);
        return result;
    }

    // An empty result can mean no such row, a NULL or a zero-length value. The table name is
    // joined into the SQL because SQLite binds values, not identifiers.
    std::vector<unsigned char> Blob(const std::string& table, const std::string& key) {
        std::vector<unsigned char> out;
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_, ("SELECT value FROM " + table + " WHERE key = ?").c_str(), -1, &s,
                           nullptr);
        sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(s) == SQLITE_ROW) {
            const auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(s, 0));
            if (p) out.assign(p, p + sqlite3_column_bytes(s, 0));
        }
        sqlite3_finalize(s);
        return out;
    }

    void SetBlob(const std::string& table, const std::string& key,
                 const std::vector<unsigned char>& value) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_, ("UPDATE " + table + " SET value = ?1 WHERE key = ?2").c_str(), -1,
                           &s, nullptr);
        sqlite3_bind_blob(s, 1, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, key.c_str(), -1, SQLITE_TRANSIENT);
        const int rc = sqlite3_step(s);
        sqlite3_finalize(s);
        // An UPDATE that matches no row also ends in SQLITE_DONE, so the key must already exist
        // for anything to change.
        if (rc != SQLITE_DONE) throw std::runtime_error("update");
    }

private:
    sqlite3* db_ = nullptr;
};

inline int ErrorLinesWith(std::string_view text) {
    int n = 0;
    for (const engine::LogLine& line : engine::Log::Captured()) {
        if (line.level == engine::LogLevel::Error && line.text.find(text) != std::string::npos) ++n;
    }
    return n;
}

inline int ErrorLines() {
    return ErrorLinesWith("");
}

}  // namespace storetest
