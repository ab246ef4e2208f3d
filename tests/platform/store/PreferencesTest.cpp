/*
 * Checks the global pair of stores behind Preferences: Install points it at the caller's stores,
 * and null pointers bring back built-in defaults that have kept their values.
 */
#include <gtest/gtest.h>

#include "platform/store/MemoryStore.h"
#include "platform/store/Preferences.h"

namespace {

using store::Preferences;

TEST(PreferencesTest, DefaultsAreTwoSeparateWorkingStoresAndInstallSwapsThem) {
    // Starts from the defaults, whatever was installed earlier in this process.
    Preferences::Install(nullptr, nullptr);
    Preferences::Plain().SetInt("preferences-test-key", 1);
    EXPECT_EQ(Preferences::Plain().GetInt("preferences-test-key", 0), 1);
    EXPECT_FALSE(Preferences::Protected().HasKey("preferences-test-key"));

    // Locals passed by address, so they must be uninstalled before the test ends.
    store::MemoryStore plain;
    store::MemoryStore protectedStore;
    Preferences::Install(&plain, &protectedStore);
    Preferences::Protected().SetString("p", "v");
    Preferences::Plain().SetInt("q", 2);
    EXPECT_EQ(protectedStore.GetString("p", ""), "v");
    EXPECT_EQ(plain.GetInt("q", 0), 2);
    EXPECT_FALSE(plain.HasKey("preferences-test-key"));

    // Going back must not leave the stores pointing at objects about to be destroyed.
    Preferences::Install(nullptr, nullptr);
    // The value written before the swap is still there.
    EXPECT_EQ(Preferences::Plain().GetInt("preferences-test-key", 0), 1);
    EXPECT_FALSE(Preferences::Protected().HasKey("p"));
}

}  // namespace
