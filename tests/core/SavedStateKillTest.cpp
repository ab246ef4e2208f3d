// Values that belong together survive a SIGKILL at any instant as a whole: a child process
// writes a coin balance with a value derived from it, and a story position, in a loop through
// the game's own writers, and is killed at random moments.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "core/UserData.h"
#include "platform/engine/Log.h"
#include "platform/store/Preferences.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/StoreTestSupport.h"
#include "story/SavedPosition.h"

namespace {

constexpr const char* kSaveName = "Kill";
constexpr const char* kCheckName = "KillCheck";

// The companion value of balance `n`: anything that a torn pair would not match.
std::string CheckFor(int32_t n) {
    return "c" + std::to_string(static_cast<uint32_t>(n) * 2654435761u);
}

// The child: sends 0 once the store is open, then from the stored step on writes step n as
// two pairs and acknowledges n on `ack` once both were kept. Never returns.
[[noreturn]] void WriteForever(const std::filesystem::path& dir, int ack) {
    auto prefs = store::SqlitePreferences::Open(dir);
    if (!prefs) _exit(2);
    store::Preferences::Install(&prefs->Plain(), &prefs->Protected());
    const int32_t ready = 0;
    if (write(ack, &ready, sizeof ready) != sizeof ready) _exit(5);
    for (int32_t n = UserData::GetInt("Coin", 0) + 1;; ++n) {
        if (!UserData::Batch().SetInt("Coin", n).SetString(kCheckName, CheckFor(n)).Commit())
            _exit(3);
        if (!story::SavedPosition::SetPosition(kSaveName, n, n)) _exit(4);
        if (write(ack, &n, sizeof n) != sizeof n) _exit(5);
    }
}

// A kill is no power cut: what the killed process wrote is in the kernel either way, so a
// memory file system gives the same outcome without waiting on the disk for every step.
std::filesystem::path KillBase() {
    std::error_code ec;
    return std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                         : std::filesystem::temp_directory_path();
}

TEST(SavedStateKillTest, PairsAreNeverTornAndNoAcknowledgedWriteIsLost) {
    engine::Log::SetCapture(true);
    storetest::TempDir dir(KillBase());
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> delayUs(0, 3000);
    int torn = 0, lost = 0, integrity = 0, whileWriting = 0, afterAStep = 0;
    int32_t acknowledged = 0;
    constexpr int kKills = 200;
    for (int kill = 0; kill < kKills; ++kill) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            WriteForever(dir.path(), pipeFds[1]);
        }
        close(pipeFds[1]);
        // Every tenth kill may land while the store opens (and recovers); the others while it
        // writes.
        int32_t n = -1;
        if (kill % 10 != 0) {
            ASSERT_EQ(read(pipeFds[0], &n, sizeof n), static_cast<ssize_t>(sizeof n));
            ++whileWriting;
        }
        usleep(static_cast<useconds_t>(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << WEXITSTATUS(status);
        const int32_t before = acknowledged;
        while (read(pipeFds[0], &n, sizeof n) == sizeof n) acknowledged = std::max(acknowledged, n);
        close(pipeFds[0]);
        if (acknowledged > before) ++afterAStep;

        engine::Log::ClearCaptured();
        {
            auto prefs = store::SqlitePreferences::Open(dir.path());
            ASSERT_TRUE(prefs);
            store::Preferences::Install(&prefs->Plain(), &prefs->Protected());
            const int32_t coin = UserData::GetInt("Coin", 0);
            const std::string check = UserData::GetString(kCheckName, "");
            const int32_t episode = story::SavedPosition::Episode(kSaveName);
            const int32_t checkpoint = story::SavedPosition::CheckPoint(kSaveName);
            store::Preferences::Install(nullptr, nullptr);
            if ((coin != 0 || !check.empty()) && check != CheckFor(coin)) ++torn;
            if (episode != checkpoint) ++torn;
            // Steps after the last acknowledged one may have been kept unacknowledged.
            if (coin < acknowledged || episode < acknowledged) ++lost;
        }
        // Opening runs SQLite's integrity check, and salvages (with an error line) on a fault.
        if (storetest::ErrorLines() != 0) {
            ++integrity;
            for (const engine::LogLine& line : engine::Log::Captured())
                ADD_FAILURE() << "after kill " << kill << ": " << line.text;
        }
    }
    if (storetest::RawDb(dir.path() / "prefs.db").IntegrityCheck() != "ok") ++integrity;
    engine::Log::SetCapture(false);
    engine::Log::ClearCaptured();
    std::printf(
        "%d kills (%d while writing, %d after a whole step), %d steps acknowledged: "
        "%d torn, %d lost, %d integrity failures\n",
        kKills, whileWriting, afterAStep, acknowledged, torn, lost, integrity);
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(integrity, 0);
}

// The loop above meets a first start only once: here every kill lands on a fresh folder, while
// the key file and the database are being made (or just after), and the next start must find
// nothing damaged, lost or left to report.
TEST(SavedStateKillTest, AKilledFirstStartLeavesNothingDamaged) {
    engine::Log::SetCapture(true);
    std::mt19937 random(20261225);
    std::uniform_int_distribution<int> delayUs(0, 3000);
    for (int kill = 0; kill < 60; ++kill) {
        storetest::TempDir dir(KillBase());
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            WriteForever(dir.path(), pipeFds[1]);
        }
        close(pipeFds[1]);
        usleep(static_cast<useconds_t>(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << WEXITSTATUS(status);
        close(pipeFds[0]);

        engine::Log::ClearCaptured();
        {
            auto prefs = store::SqlitePreferences::Open(dir.path());
            ASSERT_TRUE(prefs);
            store::Preferences::Install(&prefs->Plain(), &prefs->Protected());
            const int32_t coin = UserData::GetInt("Coin", 0);
            const std::string check = UserData::GetString(kCheckName, "");
            EXPECT_TRUE((coin == 0 && check.empty()) || check == CheckFor(coin)) << kill;
            EXPECT_EQ(story::SavedPosition::Episode(kSaveName),
                      story::SavedPosition::CheckPoint(kSaveName))
                << kill;
            store::Preferences::Install(nullptr, nullptr);
        }
        for (const engine::LogLine& line : engine::Log::Captured()) {
            if (line.level == engine::LogLevel::Error)
                ADD_FAILURE() << "after kill " << kill << ": " << line.text;
        }
        EXPECT_EQ(storetest::RawDb(dir.path() / "prefs.db").IntegrityCheck(), "ok") << kill;
    }
    engine::Log::SetCapture(false);
    engine::Log::ClearCaptured();
}

}  // namespace
