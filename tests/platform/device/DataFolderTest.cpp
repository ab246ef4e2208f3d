/*
 * Checks where the game's data folder ends up: an override comes back as given, otherwise a
 * per-user folder is created below XDG_DATA_HOME, which the test points at a temporary directory.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/device/DataFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(DataFolderTest, AnOverrideIsUsedAsGiven) {
    EXPECT_EQ(device::DataFolder("some/dir"), fs::path("some/dir"));
}

TEST(DataFolderTest, WithoutOverrideItIsTheGamesCreatedPerUserFolder) {
    std::string pattern = (fs::temp_directory_path() / "datafolder-test-XXXXXX");
    // mkdtemp replaces the X's in place, so pattern holds the real path afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path home = pattern;
    const char* old = getenv("XDG_DATA_HOME");
    // Copied, because setenv can invalidate the pointer from getenv.
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("XDG_DATA_HOME", home.c_str(), 1);

    const fs::path folder = device::DataFolder("");

    if (saved) {
        setenv("XDG_DATA_HOME", saved->c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    EXPECT_TRUE(fs::is_directory(folder)) << folder;
    EXPECT_TRUE(fs::equivalent(folder, home / "Koocheh" / "Koocheh")) << folder;
    fs::remove_all(home);
}

}  // namespace
