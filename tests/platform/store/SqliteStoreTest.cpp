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
#include "platform/store/SqliteStore.h"
#include "platform/store/StoreTestSupport.h"

namespace {

namespace fs = std::filesystem;
using store::SqlitePreferences;
using storetest::ErrorLines;
using storetest::ErrorLinesWith;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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
    if (child == 0) {
        auto prefs = SqlitePreferences::Open(dir.path());
        if (!prefs) _exit(2);
        prefs->Plain().SetInt("MarketPlayingCount", 7);
        prefs->Protected().SetString("-GameLastForceVersion", "3.0");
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
        prefs->Protected().SetInt("-Coin", 0x41424344);
    }
    const std::string file = ReadFile(Db()) + ReadFile(dir.path() / "prefs.db-wal");
    EXPECT_EQ(file.find("visible-marker"), std::string::npos);
    EXPECT_EQ(file.find("DCBA"), std::string::npos);
    EXPECT_EQ(file.find("ABCD"), std::string::npos);
}

TEST_F(SqliteStoreTest, ATamperedProtectedValueReadsAsMissingWithOneErrorNamingTheKey) {
    using Mutation = std::function<void(storetest::RawDb&)>;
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
        engine::Log::ClearCaptured();

        EXPECT_EQ(prefs->Protected().GetInt(c.readKey, 1000), 1000);
        EXPECT_EQ(ErrorLines(), 1);
        EXPECT_EQ(ErrorLinesWith(c.readKey), 1);
        for (const engine::LogLine& line : engine::Log::Captured())
            EXPECT_EQ(line.text.find("987654"), std::string::npos) << line.text;

        // The player can go on: a new set replaces the bad value.
        prefs->Protected().SetInt(c.readKey, 5);
        EXPECT_EQ(prefs->Protected().GetInt(c.readKey, 1000), 5);
    }
}

TEST_F(SqliteStoreTest, AnUnusableDatabaseIsMovedAsideAndAFreshOneIsUsed) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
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
        EXPECT_TRUE(ReadFile(aside[0]) == original) << "the moved file was changed";

        engine::Log::ClearCaptured();
        auto prefs = SqlitePreferences::Open(caseDir.path());
        ASSERT_TRUE(prefs);
        EXPECT_EQ(prefs->Plain().GetInt("MarketPlayingCount", 0), 3);
        EXPECT_EQ(ErrorLines(), 0);
    }
}

TEST_F(SqliteStoreTest, TheKeyFileIsPrivateWhateverTheUmask) {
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
    WriteFile(Key(), "short");
    engine::Log::ClearCaptured();
    {
        auto prefs = Open();
        ASSERT_TRUE(prefs);
        EXPECT_EQ(ErrorLines(), 1);
        EXPECT_EQ(ErrorLinesWith("prefs.key"), 1);
        // Sealed under the old key, so it cannot open under the new one.
        EXPECT_EQ(prefs->Protected().GetInt("-Coin", 1000), 1000);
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
    quick.busyTimeoutMs = 300;
    auto prefs = SqlitePreferences::Open(dir.path(), quick);
    ASSERT_TRUE(prefs);
    ASSERT_TRUE(prefs->Protected().Write(store::WriteBatch().SetInt("-Coin", 10).SetInt("-Gem", 1)));

    // Another program holds the write lock for longer than the wait: nothing of the batch is
    // kept, and the caller is told.
    {
        storetest::RawDb other(Db());
        other.Exec("BEGIN IMMEDIATE");
        engine::Log::ClearCaptured();
        EXPECT_FALSE(
            prefs->Protected().Write(store::WriteBatch().SetInt("-Coin", 20).SetInt("-Gem", 2)));
        EXPECT_FALSE(prefs->Plain().SetInt("MarketPlayingCount", 1));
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
    if (child == 0) {
        storetest::RawDb other(Db());
        other.Exec("BEGIN IMMEDIATE");
        const char byte = 1;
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

}  // namespace
