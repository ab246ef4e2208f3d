/*
 * Runs one set of tests against three stores: the one in memory, and the plain and protected
 * halves of the SQLite one. A factory type builds each store, and the fixture holds the factory
 * together with a reference to what its Store method returns. Tests speak only to the
 * KeyValueStore interface, so a new store joins by adding a factory to the type list. Log capture
 * surrounds each test, since ordinary use must not log an error.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/store/KeyValueStore.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/StoreTestSupport.h"

namespace {

using store::KeyValueStore;

// Turns a failed open into an exception, so the fixture stops with a message instead of following
// a null pointer.
store::SqlitePreferences& Opened(const std::unique_ptr<store::SqlitePreferences>& prefs) {
    if (!prefs) throw std::runtime_error("the store did not open");
    return *prefs;
}

struct MemoryFactory {
    store::MemoryStore memory;
    KeyValueStore& Store() { return memory; }
};

struct SqlitePlainFactory {
    // Declared before prefs, which needs its path to open and is destroyed ahead of it.
    storetest::TempDir dir;
    std::unique_ptr<store::SqlitePreferences> prefs = store::SqlitePreferences::Open(dir.path());
    KeyValueStore& Store() { return Opened(prefs).Plain(); }
};

struct SqliteProtectedFactory {
    storetest::TempDir dir;
    std::unique_ptr<store::SqlitePreferences> prefs = store::SqlitePreferences::Open(dir.path());
    KeyValueStore& Store() { return Opened(prefs).Protected(); }
};

// What every store promises its callers, whatever keeps the values.
template <typename Factory>
class KeyValueStoreContract : public ::testing::Test {
protected:
    // The store is already open by now, as it is bound while the fixture is constructed, so what
    // is counted later comes from the test itself.
    void SetUp() override {
        engine::Log::SetCapture(true);
        engine::Log::ClearCaptured();
    }
    void TearDown() override {
        // None of these cases is a fault, so none may log an error.
        EXPECT_EQ(storetest::ErrorLines(), 0);
        engine::Log::SetCapture(false);
        engine::Log::ClearCaptured();
    }
    // Must stay above the reference below, whose initialiser calls into it.
    Factory factory;
    KeyValueStore& store = factory.Store();
};

using Stores = ::testing::Types<MemoryFactory, SqlitePlainFactory, SqliteProtectedFactory>;
TYPED_TEST_SUITE(KeyValueStoreContract, Stores);

TYPED_TEST(KeyValueStoreContract, MissingKeyReadsAsTheCallersDefault) {
    KeyValueStore& s = this->store;
    EXPECT_FALSE(s.HasKey("Coin"));
    EXPECT_EQ(s.GetInt("Coin", 1000), 1000);
    // A different default the second time shows that the first read did not store its 1000.
    EXPECT_EQ(s.GetInt("Coin", -7), -7);
    EXPECT_EQ(s.GetString("Coin", "fallback"), "fallback");
    EXPECT_FALSE(s.HasKey("Coin"));  // reading never creates the key
}

TYPED_TEST(KeyValueStoreContract, ValuesRoundTripExactly) {
    KeyValueStore& s = this->store;
    const int32_t ints[] = {
        0, 1, -1, 1000, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()};
    // Every value goes to the same key, so this also checks overwriting. The default 42 is not in
    // the list, so a lost value cannot pass for a kept one.
    for (int32_t v : ints) {
        s.SetInt("n", v);
        EXPECT_EQ(s.GetInt("n", 42), v);
    }
    // An empty string is a value and not a missing key, quotes and SQL are plain data, and a zero
    // byte does not end the text: that string keeps its full length of 10.
    const std::string strings[] = {"",
                                   "plain",
                                   "\u06a9\u0648\u0686\u0647",
                                   "'); DROP TABLE plain; --",
                                   std::string("nul\0inside", 10),
                                   std::string(5000, 'x')};
    for (const std::string& v : strings) {
        s.SetString("s", v);
        EXPECT_EQ(s.GetString("s", "default"), v) << "value of size " << v.size();
        EXPECT_TRUE(s.HasKey("s"));
    }
}

TYPED_TEST(KeyValueStoreContract, ReadingTheOtherTypeGivesTheDefault) {
    KeyValueStore& s = this->store;
    s.SetString("k", "123");
    // Text made of digits is not converted to a number.
    EXPECT_EQ(s.GetInt("k", 7), 7);
    EXPECT_EQ(s.GetString("k", ""), "123");
    s.SetInt("k", 5);  // a set replaces the value and its type
    EXPECT_EQ(s.GetString("k", "d"), "d");
    EXPECT_EQ(s.GetInt("k", 7), 5);
    EXPECT_TRUE(s.HasKey("k"));
}

TYPED_TEST(KeyValueStoreContract, KeysAreExactAndIndependent) {
    KeyValueStore& s = this->store;
    const std::string keys[] = {
        "Coin", "coin", "Coin ", "-Coin", "", "a'b\"c", "\u0633\u06a9\u0647"};
    int32_t value = 1;
    // Everything is written before anything is read: if "Coin" and "coin" shared a slot, "Coin"
    // would come back as 2, not 1.
    for (const std::string& k : keys) s.SetInt(k, value++);
    value = 1;
    for (const std::string& k : keys) EXPECT_EQ(s.GetInt(k, 0), value++) << "key '" << k << "'";
}

TYPED_TEST(KeyValueStoreContract, DeleteKeyRemovesOnlyThatKey) {
    KeyValueStore& s = this->store;
    s.SetInt("a", 1);
    s.SetString("b", "two");
    s.DeleteKey("a");
    // Deleting a key that was never set is harmless.
    s.DeleteKey("never-set");
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_EQ(s.GetInt("a", -1), -1);
    EXPECT_EQ(s.GetString("b", ""), "two");
}

TYPED_TEST(KeyValueStoreContract, ABatchKeepsEveryOpInOrder) {
    KeyValueStore& s = this->store;
    ASSERT_TRUE(s.SetInt("gone", 1));
    ASSERT_TRUE(s.Write(store::WriteBatch()
                            .SetInt("-Coin", 5)
                            .SetString("-Name", "x")
                            .DeleteKey("gone")
                            .SetInt("-Coin", 6)));  // the later op on a key wins
    EXPECT_EQ(s.GetInt("-Coin", 0), 6);
    EXPECT_EQ(s.GetString("-Name", ""), "x");
    EXPECT_FALSE(s.HasKey("gone"));
    EXPECT_FALSE(s.IsUnreadable("gone"));
    // An empty batch counts as a success.
    EXPECT_TRUE(s.Write(store::WriteBatch()));
}

}  // namespace
