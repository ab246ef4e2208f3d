/*
 * Checks that user values go to the protected store under the profile name, a hyphen and the key,
 * and that each read goes back to the store. The fixture installs pointers to two memory stores
 * and takes them out again in teardown, before the stores are destroyed. Tests write on one side
 * and read on the other, which pins the exact stored keys. Without a profile the name is empty, so
 * Coin is kept as -Coin.
 */
#include "core/UserData.h"

#include <gtest/gtest.h>

#include "platform/store/MemoryStore.h"
#include "platform/store/Preferences.h"

namespace {

class UserDataTest : public ::testing::Test {
protected:
    void SetUp() override { store::Preferences::Install(&plain, &protectedStore); }
    void TearDown() override { store::Preferences::Install(nullptr, nullptr); }

    store::MemoryStore plain;
    store::MemoryStore protectedStore;
};

TEST_F(UserDataTest, OnAFreshInstallCoinIsTheDefaultAndIsStoredUnderHyphenCoin) {
    EXPECT_EQ(UserData::UserName(), "");
    EXPECT_EQ(UserData::GetInt("Coin", 1000), 1000);
    // Reading with a default must not write that default to the store.
    EXPECT_FALSE(protectedStore.HasKey("-Coin"));

    UserData::SetInt("Coin", 1250);
    EXPECT_EQ(protectedStore.GetInt("-Coin", 0), 1250);
    EXPECT_FALSE(protectedStore.HasKey("Coin"));
    EXPECT_FALSE(plain.HasKey("-Coin"));
    EXPECT_EQ(UserData::GetInt("Coin", 1000), 1250);
}

TEST_F(UserDataTest, TheProfileNamePrefixesEveryKey) {
    UserData::LoadUser("Sara");
    // The profile name has a fixed key of its own, since it is needed to form all the prefixed
    // ones.
    EXPECT_EQ(protectedStore.GetString("UD-UserName", ""), "Sara");
    EXPECT_EQ(UserData::UserName(), "Sara");

    UserData::SetInt("Gem", 3);
    UserData::SetString("GameLastForceVersion", "1.4");
    UserData::SetBool("ShareEarned", true);
    EXPECT_EQ(protectedStore.GetInt("Sara-Gem", 0), 3);
    EXPECT_EQ(protectedStore.GetString("Sara-GameLastForceVersion", ""), "1.4");
    EXPECT_EQ(protectedStore.GetInt("Sara-ShareEarned", 0), 1);

    // Nothing is cached: another profile sees only its own values.
    UserData::SetUserName("");
    EXPECT_EQ(UserData::GetInt("Gem", 0), 0);
    EXPECT_EQ(UserData::GetString("GameLastForceVersion", "none"), "none");
    EXPECT_FALSE(UserData::GetBool("ShareEarned", false));
}

TEST_F(UserDataTest, ReadsFollowTheStoreWithoutCaching) {
    EXPECT_EQ(UserData::GetInt("Coin", 1000), 1000);
    protectedStore.SetInt("-Coin", 40);
    EXPECT_EQ(UserData::GetInt("Coin", 1000), 40);
    protectedStore.SetString("UD-UserName", "Ali");
    protectedStore.SetInt("Ali-Coin", 70);
    // Changing the name in the store moves the next read from -Coin, which holds 40, to Ali-Coin,
    // which holds 70.
    EXPECT_EQ(UserData::GetInt("Coin", 1000), 70);
}

TEST_F(UserDataTest, BooleansAreOneOrZeroAndOnlyOneReadsTrue) {
    UserData::SetBool("TelegramEarned", true);
    // The default of -1 is neither stored form, so a missing key cannot pass for false.
    EXPECT_EQ(protectedStore.GetInt("-TelegramEarned", -1), 1);
    EXPECT_TRUE(UserData::GetBool("TelegramEarned", false));
    UserData::SetBool("TelegramEarned", false);
    EXPECT_EQ(protectedStore.GetInt("-TelegramEarned", -1), 0);
    EXPECT_FALSE(UserData::GetBool("TelegramEarned", true));

    struct Case {
        int stored;
        bool defaultValue;
        bool expected;
    };
    // A stored value beats the default in each row. The row with 2 and a default of true would
    // fail if any non-zero value read as true.
    const Case cases[] = {
        {1, false, true}, {2, false, false}, {2, true, false}, {-1, true, false}, {0, true, false}};
    for (const Case& c : cases) {
        protectedStore.SetInt("-InstagramEarned", c.stored);
        EXPECT_EQ(UserData::GetBool("InstagramEarned", c.defaultValue), c.expected)
            << "stored " << c.stored << ", default " << c.defaultValue;
    }
    // Only with the key gone does the default decide the answer.
    protectedStore.DeleteKey("-InstagramEarned");
    EXPECT_TRUE(UserData::GetBool("InstagramEarned", true));
    EXPECT_FALSE(UserData::GetBool("InstagramEarned", false));
}

}  // namespace
