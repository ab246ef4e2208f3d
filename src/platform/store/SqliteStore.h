#pragma once

#include <filesystem>
#include <memory>

#include "platform/store/KeyValueStore.h"

namespace store {

// The game's saved preferences: one SQLite file "prefs.db" in the data folder with a plain
// table and a protected table, and the per-install key "prefs.key" beside it. Protected values
// are sealed with authenticated encryption bound to their key name, so an edited value, or a
// row copied under another key, is unreadable (one error line; it reads as the default, and
// IsUnreadable tells it from a missing key) instead of a value; its bytes are kept in the
// table "unreadable" when it is overwritten. A batch of writes is one SQLite transaction.
// Both views live as long as this object and are used from the main thread only.
class SqlitePreferences {
    struct Token {
        explicit Token() = default;
    };
    struct Impl;

public:
    struct Options {
        // How long a write waits for a lock held by another connection before it fails.
        int busyTimeoutMs = 2000;
    };

    // Opens or creates the store in `dataDir` (created if missing, 0700; its files are 0600).
    // A prefs.db that cannot be opened or fails its integrity check is salvaged: its readable
    // rows go into a fresh file that takes its place, and the damaged one is moved aside. A
    // prefs.key of the wrong size is moved aside and replaced by a fresh key; a prefs.key that
    // is a link is used only when it leads to this user's private key file. A folder or file
    // that cannot be written is read as it is, with the save failure reported at once.
    // Returns nullptr, with an error line, when no working store can be had there.
    static std::unique_ptr<SqlitePreferences> Open(const std::filesystem::path& dataDir,
                                                   Options options);
    static std::unique_ptr<SqlitePreferences> Open(const std::filesystem::path& dataDir) {
        return Open(dataDir, Options{});
    }

    SqlitePreferences(Token, std::unique_ptr<Impl> impl);
    ~SqlitePreferences();
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;

    KeyValueStore& Plain();
    KeyValueStore& Protected();

    static constexpr const char* kDatabaseFile = "prefs.db";
    static constexpr const char* kKeyFile = "prefs.key";

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace store
