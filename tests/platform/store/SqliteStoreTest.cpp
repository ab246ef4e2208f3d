/*
 * Tests the preference store on real files: a folder with prefs.db, holding a plain and a
 * protected table, and prefs.key, which the protected values are sealed under. Most tests write
 * through SqlitePreferences, close it, change the files from outside and open it again, then check
 * the values, the number of captured error lines and any files moved aside. A separate raw
 * connection does the damage and inspects the result. Child processes stand in for a killed
 * program, a competing writer or a user without write access, and they report back through exit
 * codes or a pipe.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/store/SaveStatus.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/StoreTestSupport.h"

namespace {

namespace fs = std::filesystem;
using store::SqlitePreferences;
using storetest::ErrorLines;
using storetest::ErrorLinesWith;

// A file that is missing or cannot be opened reads as an empty string, with no error.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content; nothing of a longer old file stays behind.
void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Files in `dir` whose names begin with `prefix`.
std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    }
    return found;
}

// Each test gets a fresh fixture and so a folder of its own. The log capture is global to the
// process, which is why it is cleared on both sides of a test: error counts would otherwise
// include lines from the one before.
class SqliteStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetCapture(true);
        engine::Log::ClearCaptured();
    }
    void TearDown() override {
        engine::Log::SetCapture(false);
        engine::Log::ClearCaptured();
    }

    // An ASSERT cannot be used in a function that returns a value, so a failed open is recorded
    // here and null is returned. Callers still have to check the pointer before using it.
    std::unique_ptr<SqlitePreferences> Open() {
        auto prefs = SqlitePreferences::Open(dir.path());
        if (!prefs) ADD_FAILURE() << "the store did not open";
        return prefs;
    }
    fs::path Db() const { return dir.path() / "prefs.db"; }
    fs::path Key() const { return dir.path() / "prefs.key"; }

    storetest::TempDir dir;
};

TEST_F(SqliteStoreTest, ValuesSurviveARestartAndTheStoresAreSeparate) {
    // Neither level of this path exists yet, so opening has to create both.
    const fs::path nested = dir.path() / "not" / "yet";
    {
        auto prefs = SqlitePreferences::Open(nested);
        ASSERT_TRUE(prefs);
        prefs->Plain().SetInt("Coin", 1);
        prefs->Protected().SetInt("Coin", 2);
        prefs->Protected().SetString("-GameLastForceVersion", "2.1");
        prefs->Plain().SetString("playfabTitleID", "T1");
    }
    auto prefs = SqlitePreferences::Open(nested);
    ASSERT_TRUE(prefs);
    EXPECT_EQ(prefs->Plain().GetInt("Coin", 0), 1);
    EXPECT_EQ(prefs->Protected().GetInt("Coin", 0), 2);
    EXPECT_EQ(prefs->Protected().GetString("-GameLastForceVersion", ""), "2.1");
    EXPECT_EQ(prefs->Plain().GetString("playfabTitleID", ""), "T1");
    EXPECT_FALSE(prefs->Protected().HasKey("playfabTitleID"));
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(SqliteStoreTest, ASetSurvivesTheProcessBeingKilledRightAfterIt) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child must leave through a signal or _exit: returning would run the rest of the test
    // program a second time, including the removal of the shared temporary folder.
    if (child == 0) {
        auto prefs = SqlitePreferences::Open(dir.path());
        if (!prefs) _exit(2);
        prefs->Plain().SetInt("MarketPlayingCount", 7);
        prefs->Protected().SetString("-GameLastForceVersion", "3.0");
        // SIGKILL runs no destructor, so the store gets no chance to save on closing. What the
        // parent finds was already handed over when each set returned. The exit code 3 below is
        // reached only if the signal could not be raised.
        raise(SIGKILL);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    auto prefs = Open();
    ASSERT_TRUE(prefs);
    EXPECT_EQ(prefs->Plain().GetInt("MarketPlayingCount", 0), 7);
    EXPECT_EQ(prefs->Protected().GetString("-GameLastForceVersion", ""), "3.0");
}

TEST_F(SqliteStoreTest, ProtectedValuesAreNotStoredInTheClear) {
    {
        auto prefs = Open();
        ASSERT_TRUE(prefs);
        prefs->Protected().SetString("-Name", "visible-marker");
        // The four bytes of this number are the letters A to D, so its raw form would show up as
        // ABCD or DCBA depending on the byte order; both are searched for below.
        prefs->Protected().SetInt("-Coin", 0x41424344);
    }
    // The write-ahead log is searched too, since recent writes can sit there before they reach the
    // main file. If it is gone after closing, it adds nothing to the text.
    const std::string file = ReadFile(Db()) + ReadFile(dir.path() / "prefs.db-wal");
    EXPECT_EQ(file.find("visible-marker"), std::string::npos);
    EXPECT_EQ(file.find("DCBA"), std::string::npos);
    EXPECT_EQ(file.find("ABCD"), std::string::npos);
}

TEST_F(SqliteStoreTest, ATamperedProtectedValueReadsAsMissingWithOneErrorNamingTheKey) {
    using Mutation = std::function<void(storetest::RawDb&)>;
    // Counts from the end of the stored value, 0 being the last byte. The value must be longer
    // than `fromEnd`. Flipping one bit guarantees that the byte really changes.
    auto flipByte = [](size_t fromEnd) {
        return Mutation([fromEnd](storetest::RawDb& raw) {
            auto bytes = raw.Blob("protected", "-Coin");
            bytes[bytes.size() - 1 - fromEnd] ^= 0x01;
            raw.SetBlob("protected", "-Coin", bytes);
        });
    };
    struct Case {
        const char* name;
        Mutation mutate;
        const char* readKey;
    };
    // The last case alters no byte: it files a genuine sealed value under another name. It must be
    // refused as well, because a value is valid only for the key it was saved under. Without that,
    // a balance could be copied onto any other entry.
    const Case cases[] = {
        {"tag byte flipped", flipByte(0), "-Coin"},
        {"sealed value byte flipped", flipByte(20), "-Coin"},
        {"value cut short",
         [](storetest::RawDb& raw) {
             auto bytes = raw.Blob("protected", "-Coin");
             bytes.resize(10);
             raw.SetBlob("protected", "-Coin", bytes);
         },
         "-Coin"},
        {"row copied to another key",
         [](storetest::RawDb& raw) {
             raw.Exec(
                 "INSERT INTO protected (key, value) "
                 "SELECT '-Gem', value FROM protected WHERE key = '-Coin'");
         },
         "-Gem"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storetest::TempDir caseDir;
        {
            auto prefs = SqlitePreferences::Open(caseDir.path());
            ASSERT_TRUE(prefs);
            prefs->Protected().SetInt("-Coin", 987654);
        }
        {
            storetest::RawDb raw(caseDir.path() / "prefs.db");
            c.mutate(raw);
        }
        auto prefs = SqlitePreferences::Open(caseDir.path());
        ASSERT_TRUE(prefs);
        // Cleared after opening, so the single error counted below has to come from reading the
        // value.
        engine::Log::ClearCaptured();

        // An unreadable value acts as a missing one: the caller's default comes back, HasKey is
        // false, and only IsUnreadable tells the two apart.
        EXPECT_EQ(prefs->Protected().GetInt(c.readKey, 1000), 1000);
        EXPECT_TRUE(prefs->Protected().IsUnreadable(c.readKey));
        EXPECT_FALSE(prefs->Protected().HasKey(c.readKey));
        EXPECT_EQ(prefs->Protected().GetString(c.readKey, "d"), "d");
        EXPECT_EQ(ErrorLines(), 1) << "told once, however often it is read";
        EXPECT_EQ(ErrorLinesWith(c.readKey), 1);
        // The error names the key but must never carry the value that was saved.
        for (const engine::LogLine& line : engine::Log::Captured())
            EXPECT_EQ(line.text.find("987654"), std::string::npos) << line.text;
        std::vector<unsigned char> damaged;
        {
            // Read before the set below replaces the row, to have the bad bytes for comparison.
            storetest::RawDb raw(caseDir.path() / "prefs.db");
            damaged = raw.Blob("protected", c.readKey);
        }

        // The player can go on: a new set replaces the bad value, whose bytes are kept aside.
        ASSERT_TRUE(prefs->Protected().SetInt(c.readKey, 5));
        EXPECT_EQ(prefs->Protected().GetInt(c.readKey, 1000), 5);
        EXPECT_FALSE(prefs->Protected().IsUnreadable(c.readKey));
        storetest::RawDb raw(caseDir.path() / "prefs.db");
        // The replaced bytes go to a table of their own under the same key, unchanged.
        EXPECT_EQ(raw.Blob("unreadable", c.readKey), damaged);
    }
}

TEST_F(SqliteStoreTest, AnUnusableDatabaseIsMovedAsideAndAFreshOneIsUsed) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    // The first file cannot be read as a database at all. The second is a valid one, but its plain
    // table lacks the value column, so a check of the file format alone would let it through.
    const Case cases[] = {
        {"not a database", [](const fs::path& db) { WriteFile(db, std::string(4096, '\x5a')); }},
        {"a database of another shape",
         [](const fs::path& db) { storetest::RawDb(db).Exec("CREATE TABLE plain (key TEXT)"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storetest::TempDir caseDir;
        const fs::path db = caseDir.path() / "prefs.db";
        c.make(db);
        // Taken before opening, to prove that the moved file keeps its exact bytes.
        const std::string original = ReadFile(db);
        engine::Log::ClearCaptured();
        {
            auto prefs = SqlitePreferences::Open(caseDir.path());
            ASSERT_TRUE(prefs);
            EXPECT_EQ(ErrorLines(), 1);
            EXPECT_EQ(ErrorLinesWith("prefs.db"), 1);
            EXPECT_EQ(prefs->Plain().GetInt("MarketPlayingCount", 0), 0);
            prefs->Plain().SetInt("MarketPlayingCount", 3);
        }
        const auto aside = FilesStartingWith(caseDir.path(), "prefs.db.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        // Compared inside EXPECT_TRUE so that a failure prints the short message and not thousands
        // of raw bytes.
        EXPECT_TRUE(ReadFile(aside[0]) == original) << "the moved file was changed";

        engine::Log::ClearCaptured();
        // Opening again shows that the replacement is a complete store: it keeps the new value and
        // gives no further error.
        auto prefs = SqlitePreferences::Open(caseDir.path());
        ASSERT_TRUE(prefs);
        EXPECT_EQ(prefs->Plain().GetInt("MarketPlayingCount", 0), 3);
        EXPECT_EQ(ErrorLines(), 0);
    }
}

TEST_F(SqliteStoreTest, TheKeyFileIsPrivateWhateverTheUmask) {
    // With a mask of 0 the system removes no permission bits, so the mode found below is the one
    // the store asked for. The mask belongs to the whole process and is put back before the first
    // ASSERT, which could leave the test early.
    const mode_t old = umask(0);
    auto prefs = Open();
    umask(old);
    ASSERT_TRUE(prefs);
    struct stat st {};
    ASSERT_EQ(stat(Key().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
}

TEST_F(SqliteStoreTest, AKeyFileOfTheWrongSizeIsMovedAsideNotOverwritten) {
    {
        auto prefs = Open();
        ASSERT_TRUE(prefs);
        prefs->Protected().SetInt("-Coin", 1500);
    }
    // Five bytes in place of the 32 a key has.
    WriteFile(Key(), "short");
    engine::Log::ClearCaptured();
    {
        auto prefs = Open();
        ASSERT_TRUE(prefs);
        EXPECT_EQ(ErrorLines(), 1);
        EXPECT_EQ(ErrorLinesWith("prefs.key"), 1);
        // Sealed under the old key, so it cannot open under the new one.
        EXPECT_EQ(prefs->Protected().GetInt("-Coin", 1000), 1000);
        // The set uses the replacement key. Reading 1200 after the next open shows that this key
        // was saved and is not made anew at each start.
        prefs->Protected().SetInt("-Coin", 1200);
    }
    const auto aside = FilesStartingWith(dir.path(), "prefs.key.bad-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), "short");

    engine::Log::ClearCaptured();
    auto prefs = Open();
    ASSERT_TRUE(prefs);
    EXPECT_EQ(prefs->Protected().GetInt("-Coin", 1000), 1200);
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(SqliteStoreTest, AWriteWaitsOutAShortLockAndReportsALongOne) {
    SqlitePreferences::Options quick;
    // The wait must lie well above the 100 ms for which the child holds its lock further down, yet
    // be short enough that the refused writes do not slow the test much.
    quick.busyTimeoutMs = 300;
    auto prefs = SqlitePreferences::Open(dir.path(), quick);
    ASSERT_TRUE(prefs);
    ASSERT_TRUE(
        prefs->Protected().Write(store::WriteBatch().SetInt("-Coin", 10).SetInt("-Gem", 1)));

    // Another program holds the write lock for longer than the wait: nothing of the batch is
    // kept, and the caller is told.
    {
        storetest::RawDb other(Db());
        // Takes the write lock at once without changing anything, so the store's writes have to
        // wait while the lock is held.
        other.Exec("BEGIN IMMEDIATE");
        engine::Log::ClearCaptured();
        EXPECT_FALSE(
            prefs->Protected().Write(store::WriteBatch().SetInt("-Coin", 20).SetInt("-Gem", 2)));
        // Both tables live in the same file, so a lock met by the protected side stops the plain
        // side too.
        EXPECT_FALSE(prefs->Plain().SetInt("MarketPlayingCount", 1));
        // One line for the whole batch, naming each of its keys, and not one line per key.
        EXPECT_EQ(ErrorLinesWith("could not save \"-Coin\", \"-Gem\": database is locked"), 1);
        other.Exec("ROLLBACK");
    }
    EXPECT_EQ(prefs->Protected().GetInt("-Coin", 0), 10);
    EXPECT_EQ(prefs->Protected().GetInt("-Gem", 0), 1);

    // A lock released within the wait is waited out.
    int locked[2];
    ASSERT_EQ(pipe(locked), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child opens a connection of its own and leaves by _exit, so the store inherited from the
    // parent is neither used nor closed here.
    if (child == 0) {
        storetest::RawDb other(Db());
        other.Exec("BEGIN IMMEDIATE");
        const char byte = 1;
        // Sent only once the lock is held. The parent blocks on this byte; without it, its write
        // could come before the lock and the test would pass without any waiting.
        if (write(locked[1], &byte, 1) != 1) _exit(1);
        usleep(100 * 1000);
        other.Exec("ROLLBACK");
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(locked[0], &byte, 1), 1);
    close(locked[0]);
    close(locked[1]);
    EXPECT_TRUE(prefs->Protected().SetInt("-Coin", 30));
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(prefs->Protected().GetInt("-Coin", 0), 30);
}

// prefs.db with many plain rows and a protected balance, with everything checkpointed into
// the main file; returns the page size.
int FillAndCheckpoint(const fs::path& dir, int rows) {
    {
        // The store is closed at the end of this block, before the raw connection asks for the
        // checkpoint. A result of 0 means that it did not open, so callers check for a positive
        // page size.
        auto prefs = SqlitePreferences::Open(dir);
        if (!prefs) return 0;
        store::WriteBatch batch;
        for (int i = 0; i < rows; ++i)
            batch.SetString("setting-" + std::to_string(i), std::string(40, 'a' + i % 26));
        prefs->Plain().Write(batch);
        prefs->Protected().SetInt("-Coin", 5000);
    }
    storetest::RawDb raw(dir / "prefs.db");
    // Moves all pages from the write-ahead log into the main file and empties the log. Otherwise a
    // sound copy in the log could hide the damage the tests do to the main file.
    raw.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    return raw.Int("PRAGMA page_size");
}

// Overwrites page `page` (1-based) of `db` with garbage.
void DamagePage(const fs::path& db, int page, int pageSize) {
    // Opened for reading and writing together, because output alone would empty the file. Page 3
    // of 4096 bytes starts at offset 2 * 4096 = 8192, and the file keeps its length.
    std::fstream f(db, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>(page - 1) * pageSize);
    const std::string garbage(static_cast<size_t>(pageSize), '\xa5');
    f.write(garbage.data(), pageSize);
}

TEST_F(SqliteStoreTest, ADamagedPageLosesOnlyTheRowsOnIt) {
    struct Case {
        const char* name;
        const char* pageOf;  // the b-tree whose root page is damaged
        bool rowsLost;
    };
    // The index only repeats keys that the table also holds, so losing it costs no row. A leaf
    // page holds the rows themselves, and those on it are gone.
    const Case cases[] = {
        {"index of the plain table", "sqlite_autoindex_plain_1", false},
        {"a leaf of the plain table", "plain", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storetest::TempDir caseDir;
        const fs::path db = caseDir.path() / "prefs.db";
        const int pageSize = FillAndCheckpoint(caseDir.path(), 300);
        ASSERT_GT(pageSize, 0);
        int page = 0;
        {
            storetest::RawDb raw(db);
            page = raw.Int("SELECT rootpage FROM sqlite_schema WHERE name = '" +
                           std::string(c.pageOf) + "'");
            // The table's root is an interior page; damage its first leaf instead.
            if (c.rowsLost) {
                // dbstat lists the pages of each b-tree. Damaging one leaf hits only its own rows,
                // while the root leads to all the leaves.
                page = raw.Int(
                    "SELECT min(pageno) FROM dbstat WHERE name = 'plain' AND pagetype = 'leaf'");
            }
            ASSERT_GT(page, 0);
        }
        DamagePage(db, page, pageSize);
        const std::string damaged = ReadFile(db);

        engine::Log::ClearCaptured();
        auto prefs = SqlitePreferences::Open(caseDir.path());
        ASSERT_TRUE(prefs);
        // The protected table has its own pages, so damage to the plain one must not touch the
        // balance.
        EXPECT_EQ(prefs->Protected().GetInt("-Coin", 1000), 5000);
        ASSERT_EQ(ErrorLines(), 1);
        EXPECT_EQ(ErrorLinesWith("prefs.db is damaged"), 1);
        int kept = 0;
        for (int i = 0; i < 300; ++i)
            kept += prefs->Plain().HasKey("setting-" + std::to_string(i)) ? 1 : 0;
        const std::string line = engine::Log::Captured().back().text;
        // The log counts rows of both tables, so the protected balance adds one to the plain rows
        // counted here.
        EXPECT_NE(line.find("kept " + std::to_string(kept + 1) + " rows"), std::string::npos)
            << line;
        if (c.rowsLost) {
            // One leaf must have held at least one row and fewer than 100 of the 300.
            EXPECT_GT(kept, 200);
            EXPECT_LT(kept, 300);
            EXPECT_EQ(line.find("lost 0"), std::string::npos) << line;
        } else {
            EXPECT_EQ(kept, 300);
            EXPECT_NE(line.find("lost 0;"), std::string::npos) << line;
        }
        const auto aside = FilesStartingWith(caseDir.path(), "prefs.db.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(ReadFile(aside[0]) == damaged) << "the damaged file was changed";
        EXPECT_TRUE(FilesStartingWith(caseDir.path(), "prefs.db.salvage").empty());
        // Closes the store first, so that the check looks at the file as the store leaves it.
        prefs.reset();
        EXPECT_EQ(storetest::RawDb(db).IntegrityCheck(), "ok");
    }
}

TEST_F(SqliteStoreTest, AnEmptyOrTruncatedFileIsReported) {
    struct Case {
        const char* name;
        double keep;  // fraction of the file left
        const char* logged;
    };
    // SQLite by itself takes a file of 0 bytes for a new database, so the lost state would go
    // unnoticed if the store did not look for this case.
    const Case cases[] = {
        {"empty", 0, "held no saved state: it is empty (0 bytes)"},
        {"truncated", 0.5, "it is truncated ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storetest::TempDir caseDir;
        const fs::path db = caseDir.path() / "prefs.db";
        ASSERT_GT(FillAndCheckpoint(caseDir.path(), 300), 0);
        // Rounds down to a multiple of 4096 so that the cut falls between blocks: half of 45056 is
        // 22528, which becomes 20480, or five blocks. For the empty case the result is 0.
        fs::resize_file(db, static_cast<std::uintmax_t>(fs::file_size(db) * c.keep) / 4096 * 4096);
        engine::Log::ClearCaptured();
        auto prefs = SqlitePreferences::Open(caseDir.path());
        ASSERT_TRUE(prefs);
        EXPECT_EQ(ErrorLines(), 1);
        EXPECT_EQ(ErrorLinesWith(c.logged), 1);
        // The protected table's page lies in the first half.
        EXPECT_EQ(prefs->Protected().GetInt("-Coin", 1000), c.keep > 0 ? 5000 : 1000);
    }
}

TEST_F(SqliteStoreTest, TempFilesOfStoppedRunsAreRemoved) {
    // A child that has ended and been waited for yields a process number that no longer belongs to
    // a running program. The parent of this test serves as the one still running.
    const pid_t gone = fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone);
    const std::string alive = std::to_string(getppid());
    // The number may be followed by a further suffix that starts with a dash, as for the side
    // files SQLite puts next to a database.
    const std::vector<std::string> stale = {
        "prefs.key.new-" + dead, "prefs.db.new-" + dead, "prefs.db.new-" + dead + "-journal",
        "prefs.db.salvage-" + dead, "prefs.db.salvage-" + dead + "-work-wal"};
    // Files of a running process may still be in use and have to stay. So do names whose ending is
    // not a plain number: a dead number followed by x must not be taken for the number alone.
    const std::vector<std::string> kept = {"prefs.key.new-" + alive, "prefs.db.salvage-" + alive,
                                           "prefs.key.new-notapid", "prefs.db.new-" + dead + "x"};
    for (const auto& names : {stale, kept})
        for (const std::string& name : names) WriteFile(dir.path() / name, "partial");
    auto prefs = Open();
    ASSERT_TRUE(prefs);
    for (const std::string& name : stale) EXPECT_FALSE(fs::exists(dir.path() / name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(dir.path() / name)) << name;
    EXPECT_EQ(ErrorLines(), 0);
}

// Runs `body` in a child process that cannot write `file` (as root, by giving up root: root
// writes through any file mode); the child's exit status is the test's result (0 = passed).
int RunWithoutWriteAccess(const fs::path& dir, const fs::path& file,
                          const std::function<int()>& body) {
    const pid_t child = fork();
    if (child < 0) return 100;
    // Failed expectations in a child would not reach the parent's test result, so each outcome
    // becomes an exit code. The codes from 100 up belong to this helper; bodies should return
    // smaller ones.
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (geteuid() == 0) {
            for (const auto& entry : fs::recursive_directory_iterator(dir))
                if (chown(entry.path().c_str(), kNobody, kNobody) != 0) _exit(101);
            // The recursive listing does not include the folder itself, so it is handed over
            // separately.
            if (chown(dir.c_str(), kNobody, kNobody) != 0) _exit(101);
            // The group goes first: once the user has been changed, the process may no longer
            // change its group.
            if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(102);
        }
        // Works after root is given up because the files now belong to the new user. A folder
        // keeps its search bit (0555), as nothing inside could be opened without it.
        if (chmod(file.c_str(), fs::is_directory(file) ? 0555 : 0444) != 0) _exit(103);
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 104;
}

TEST_F(SqliteStoreTest, AReadOnlyFileStillReadsAndEveryWriteIsReportedAsNotKept) {
    {
        auto prefs = Open();
        ASSERT_TRUE(prefs);
        prefs->Protected().SetInt("-Coin", 4200);
    }
    // Each step returns a different number, so the value printed on failure tells which one went
    // wrong.
    const int result = RunWithoutWriteAccess(dir.path(), Db(), [&] {
        // The status is shared by the whole process and was copied by the fork; it is reset so
        // that a failure found below stems from this store.
        store::SaveStatus::Reset();
        auto prefs = SqlitePreferences::Open(dir.path());
        if (!prefs) return 1;
        if (prefs->Protected().GetInt("-Coin", 1000) != 4200) return 2;
        if (prefs->Protected().SetInt("-Coin", 4300)) return 3;
        if (!store::SaveStatus::Failed()) return 4;
        if (store::SaveStatus::FirstFailure().find("readonly") == std::string::npos) return 5;
        // The refused value must not linger in memory either: reads go on giving what is in the
        // file.
        if (prefs->Protected().GetInt("-Coin", 1000) != 4200) return 6;
        return 0;
    });
    EXPECT_EQ(result, 0);
}

}  // namespace

// The store in a process of its own (tests/e2e/store_probe.cpp), run under strace when
// `stopAt` names a system call: its `when`-th call of that kind fails, and with `kill` the
// process is killed there at once. The probe's output: the protected "-Coin", "missing", or
// "none" when it printed nothing (it was killed, or it found no store to open).
std::string RunProbe(const fs::path& dir, const std::string& stopAt = "", int when = 0,
                     bool kill = true) {
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    const pid_t child = fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        dup2(out[1], 1);
        // The child closes both original ends, leaving its standard output as its only way to the
        // pipe.
        close(out[0]);
        close(out[1]);
        // The leak checker cannot run under a tracer.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        // For the third rename this reads inject=rename:error=EIO:signal=SIGKILL:when=3. Without
        // `kill` the signal part is left out, and the program sees an input/output error it can
        // react to.
        const std::string inject = "inject=" + stopAt + ":error=EIO" +
                                   (kill ? ":signal=SIGKILL" : "") +
                                   ":when=" + std::to_string(when);
        const std::string trace = "trace=" + stopAt;
        if (stopAt.empty()) {
            execl(KOOCHEH_STORE_PROBE, "store_probe", dir.c_str(), "-Coin", nullptr);
        } else {
            execlp("strace", "strace", "-f", "-qq", "-o", "/dev/null", "-e", trace.c_str(), "-e",
                   inject.c_str(), KOOCHEH_STORE_PROBE, dir.c_str(), "-Coin", nullptr);
        }
        // Reached only if the program could not be started.
        _exit(127);
    }
    // The parent has to give up its write end, or the loop below would never see the end of the
    // output. Reading comes before waiting, so a child with much to print cannot block on a full
    // pipe.
    close(out[1]);
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return "no strace";
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text.empty() ? "none" : text;
}

TEST_F(SqliteStoreTest, AStopAtAnyStepOfASalvageLosesNoSavedValue) {
    // A profile of 1150 coins whose plain table's index is damaged: the salvage keeps it all.
    storetest::TempDir source;
    // The rows are few, since each round below copies and salvages the whole profile again.
    const int pageSize = FillAndCheckpoint(source.path(), 40);
    ASSERT_GT(pageSize, 0);
    {
        auto prefs = SqlitePreferences::Open(source.path());
        ASSERT_TRUE(prefs);
        prefs->Protected().SetInt("-Coin", 1150);
    }
    int page = 0;
    {
        storetest::RawDb raw(source.path() / "prefs.db");
        // The new balance was written after the first checkpoint, so it has to be brought into the
        // main file as well.
        raw.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
        page =
            raw.Int("SELECT rootpage FROM sqlite_schema WHERE name = 'sqlite_autoindex_plain_1'");
    }
    ASSERT_GT(page, 0);
    DamagePage(source.path() / "prefs.db", page, pageSize);

    struct Case {
        const char* call;
        bool kill;  // else the call only fails
    };
    // Killing shows what a sudden stop leaves on disk; a call that merely fails shows whether the
    // store's own error handling loses anything.
    const Case cases[] = {{"rename", true},    {"pwrite64", true}, {"fdatasync", true},
                          {"fsync", true},     {"rename", false},  {"pwrite64", false},
                          {"fdatasync", false}};
    for (const Case& c : cases) {
        int stops = 0;
        // Each round moves the fault one call further. If a run makes five such calls, rounds 1 to
        // 5 are killed, and in round 6 the fault is never met, so the probe prints the balance and
        // the loop ends with five stops. The limit of 200 keeps a case from running on for ever.
        for (int when = 1; when < 200; ++when) {
            SCOPED_TRACE(std::string(c.call) + (c.kill ? " killed at " : " failing at ") +
                         std::to_string(when));
            // Each round starts from a new copy of the damaged profile, as the previous run may
            // have mended or changed its files.
            storetest::TempDir caseDir;
            for (const auto& entry : fs::directory_iterator(source.path()))
                fs::copy(entry.path(), caseDir.path() / entry.path().filename());
            const std::string stopped = RunProbe(caseDir.path(), c.call, when, c.kill);
            ASSERT_NE(stopped, "no strace");
            // Printing nothing is allowed for a stopped run, but a wrong balance or "missing" is
            // not.
            EXPECT_TRUE(stopped == "none" || stopped == "1150") << stopped;
            // Twice: the start after the stop may mend, and the one after must find it mended.
            for (int start = 0; start < 2; ++start) {
                auto prefs = SqlitePreferences::Open(caseDir.path());
                ASSERT_TRUE(prefs);
                EXPECT_EQ(prefs->Protected().GetInt("-Coin", 1000), 1150);
            }
            if (stopped != "none") break;
            ++stops;
        }
        // Zero would mean that even the first call stopped nothing, so the case would have tested
        // no interruption at all.
        EXPECT_GT(stops, 0) << c.call << " was never reached";
    }
}

TEST_F(SqliteStoreTest, AFolderOrFileThatCannotBeWrittenIsReadAsItIs) {
    // With a locked folder no file can be created, renamed or removed in it, though the database
    // keeps its own mode. With a locked file it is the other way round.
    for (const bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "folder" : "file");
        storetest::TempDir caseDir;
        {
            auto prefs = SqlitePreferences::Open(caseDir.path());
            ASSERT_TRUE(prefs);
            prefs->Protected().SetInt("-Coin", 1150);
            prefs->Protected().SetInt("-Gem", 7);
        }
        const fs::path locked = folder ? caseDir.path() : caseDir.path() / "prefs.db";
        const int result = RunWithoutWriteAccess(caseDir.path(), locked, [&] {
            engine::Log::ClearCaptured();
            store::SaveStatus::Reset();
            auto prefs = SqlitePreferences::Open(caseDir.path());
            if (!prefs) return 1;
            if (prefs->Protected().GetInt("-Coin", 1000) != 1150) return 2;
            if (prefs->Protected().GetInt("-Gem", 0) != 7) return 3;
            // Counted before any write is tried: opening and reading alone must report the state,
            // and only once.
            if (ErrorLines() != 1 || ErrorLinesWith("readonly") != 1) return 4;
            if (!store::SaveStatus::Failed()) return 5;
            if (prefs->Protected().SetInt("-Coin", 1200)) return 6;
            return 0;
        });
        EXPECT_EQ(result, 0);
        // Gives the folder its write permission back, so that the store can work there again and
        // the temporary folder can be emptied.
        chmod(caseDir.path().c_str(), 0700);
        // The dot at the end of the prefix leaves out SQLite's own side files, which continue with
        // a dash, and matches names such as prefs.db.corrupt-.
        EXPECT_TRUE(FilesStartingWith(caseDir.path(), "prefs.db.").empty()) << "a file moved";
        auto prefs = SqlitePreferences::Open(caseDir.path());
        ASSERT_TRUE(prefs);
        EXPECT_EQ(prefs->Protected().GetInt("-Coin", 1000), 1150);
    }
}

TEST_F(SqliteStoreTest, AKeyFileLinkIsFollowedOnlyToAPrivateKeyOfThisUser) {
    struct Case {
        const char* name;
        mode_t mode;    // of the linked file
        bool dangling;  // the link leads nowhere
        bool opens;
    };
    const Case cases[] = {
        {"a private key", 0600, false, true},
        {"a key others may read", 0644, false, false},
        {"a link to nothing", 0600, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storetest::TempDir caseDir;
        {
            auto prefs = SqlitePreferences::Open(caseDir.path());
            ASSERT_TRUE(prefs);
            prefs->Protected().SetInt("-Coin", 1150);
        }
        // The name does not begin with prefs.key, so the search for files moved aside cannot find
        // it by mistake.
        const fs::path kept = caseDir.path() / "elsewhere.key";
        fs::rename(caseDir.path() / "prefs.key", kept);
        chmod(kept.c_str(), c.mode);
        fs::create_symlink(c.dangling ? caseDir.path() / "missing" : kept,
                           caseDir.path() / "prefs.key");
        const std::string keyBytes = ReadFile(kept);

        engine::Log::ClearCaptured();
        auto prefs = SqlitePreferences::Open(caseDir.path());
        // A refused link makes the open fail. Carrying on with a new key would leave the saved
        // balance unreadable.
        EXPECT_EQ(prefs != nullptr, c.opens);
        if (prefs) {
            EXPECT_EQ(prefs->Protected().GetInt("-Coin", 1000), 1150);
        }
        EXPECT_EQ(ErrorLines(), c.opens ? 0 : 1);
        EXPECT_EQ(ErrorLinesWith("prefs.key is a link"), c.opens ? 0 : 1);
        // Whatever the outcome, the link stays a link and the bytes it led to stay as they were;
        // nothing is moved aside.
        EXPECT_TRUE(fs::is_symlink(caseDir.path() / "prefs.key"));
        EXPECT_EQ(ReadFile(kept), keyBytes);
        EXPECT_TRUE(FilesStartingWith(caseDir.path(), "prefs.key.").empty());
    }
}

TEST_F(SqliteStoreTest, TheDataFolderAndItsFilesArePrivateWhateverTheUmask) {
    const fs::path data = dir.path() / "new" / "data";
    const mode_t old = umask(0);
    {
        auto prefs = SqlitePreferences::Open(data);
        ASSERT_TRUE(prefs);
        prefs->Plain().SetInt("MarketPlayingCount", 1);
        struct stat st {};
        // The empty name stands for the folder itself, which needs the search bit and so has 0700
        // where files have 0600. The modes are read while the store is open, because SQLite
        // normally removes the -wal and -shm files when the last connection closes.
        for (const char* name : {"", "prefs.db", "prefs.db-wal", "prefs.db-shm", "prefs.key"}) {
            SCOPED_TRACE(name);
            const fs::path file = *name ? data / name : data;
            ASSERT_EQ(stat(file.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, *name ? 0600u : 0700u);
        }
    }
    umask(old);
}
