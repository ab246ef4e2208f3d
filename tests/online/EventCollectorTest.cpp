/*
 * Checks what EventCollector's static calls send to analytics. The fixture installs an in-memory
 * client, so a test makes a call and then reads the progression, resource or design events
 * recorded there. The installed client is shared static state, so it has to be taken out again
 * before the fixture's own client is destroyed. The test of the default client removes the
 * fixture's one first, and the last test loads a scene because it follows a component's lifetime.
 */
#include "online/EventCollector.h"

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/services/AnalyticsClient.h"

namespace {

using Currency = CurrencyType;
using Item = EventCollector::ResourceItem;

class EventCollectorTest : public ::testing::Test {
protected:
    // The body runs after the members are built, so the pointer handed over already refers to a
    // live client.
    EventCollectorTest() { services::Analytics::Install(&analytics); }
    // Uninstalling happens before the members are destroyed; otherwise the shared pointer would
    // outlive analytics and dangle into the next test.
    ~EventCollectorTest() override { services::Analytics::Install(nullptr); }

    TestWorld w;
    services::MemoryAnalytics analytics;
};

TEST_F(EventCollectorTest, CheckpointIsAProgressionStartWithEpisodeAndCheckpoint) {
    EventCollector::ReachCheckPoint(3, 12);
    ASSERT_EQ(analytics.progressions.size(), 1u);
    EXPECT_EQ(analytics.progressions[0].status, services::ProgressionStatus::Start);
    EXPECT_EQ(analytics.progressions[0].levels, (std::vector<std::string>{"3", "12"}));
}

TEST_F(EventCollectorTest, CurrencyEventsCarryNamesAmountAndFlow) {
    EventCollector::AddCurrency(Currency::Coin, Item::Reward, 300, "none");
    EventCollector::UseCurrency(Currency::Gem, Item::LootBoxChest, 5, "chest1");
    ASSERT_EQ(analytics.resources.size(), 2u);
    const services::ResourceEvent& gain = analytics.resources[0];
    EXPECT_EQ(gain.flow, services::ResourceFlow::Source);
    EXPECT_EQ(gain.currency, "Coin");
    EXPECT_EQ(gain.amount, 300);
    EXPECT_EQ(gain.itemType, "Reward");
    EXPECT_EQ(gain.itemId, "none");
    const services::ResourceEvent& spend = analytics.resources[1];
    EXPECT_EQ(spend.flow, services::ResourceFlow::Sink);
    EXPECT_EQ(spend.currency, "Gem");
    EXPECT_EQ(spend.itemType, "LootBoxChest");
}

// A currency without a name drops the whole event, for gains and for spending. The negative value
// matters because a check of the upper bound alone would let it through.
TEST_F(EventCollectorTest, UnknownCurrencySendsNothing) {
    EventCollector::AddCurrency(static_cast<Currency>(2), Item::Reward, 10, "none");
    EventCollector::UseCurrency(static_cast<Currency>(-1), Item::Reward, 10, "none");
    EXPECT_TRUE(analytics.resources.empty());
}

TEST_F(EventCollectorTest, LevelEventsAndTryAgain) {
    EventCollector::StartLevel("City", "Rain", "Blue");
    EventCollector::EndLevel("Crash", 75, 120);
    EventCollector::TryAgain("Ad");
    // Start and end share one list in call order, while TryAgain goes to the designs list with its
    // argument joined on by a colon.
    ASSERT_EQ(analytics.progressions.size(), 2u);
    EXPECT_EQ(analytics.progressions[0].levels, (std::vector<std::string>{"City", "Rain", "Blue"}));
    EXPECT_EQ(analytics.progressions[1].status, services::ProgressionStatus::Fail);
    EXPECT_EQ(analytics.progressions[1].levels, (std::vector<std::string>{"Crash", "75", "120"}));
    ASSERT_EQ(analytics.designs.size(), 1u);
    EXPECT_EQ(analytics.designs[0].eventId, "TryAgain:Ad");
}

TEST_F(EventCollectorTest, DefaultClientRecordsAndLogsWithoutKeys) {
    services::Analytics::Install(nullptr);
    services::MemoryAnalytics& fallback = services::Analytics::Default();
    // The default client is reached by reference and is not owned by the test, so records from
    // earlier use must go before the count of one means anything.
    fallback.Clear();
    fallback.Initialize({"game-key-value", "secret-key-value"});
    EventCollector::ReachCheckPoint(1, 2);
    EXPECT_EQ(fallback.progressions.size(), 1u);
    EXPECT_TRUE(w.Logged("Analytics: progression Start 1:2"));
    EXPECT_FALSE(w.Logged("secret-key-value"));
    EXPECT_FALSE(w.Logged("game-key-value"));
    services::Analytics::Reset();
    EXPECT_TRUE(fallback.progressions.empty());
}

TEST_F(EventCollectorTest, RemoteConfigReadsDefaultUntilReady) {
    EXPECT_EQ(analytics.GetRemoteConfigsValueAsString("ads", "on"), "on");
    analytics.SetRemoteConfigs({{"ads", "off"}});
    EXPECT_TRUE(analytics.IsRemoteConfigsReady());
    EXPECT_EQ(analytics.GetRemoteConfigsValueAsString("ads", "on"), "off");
    // Being ready does not remove the need for a default: a key the fetched set lacks still gives
    // the caller's value.
    EXPECT_EQ(analytics.GetRemoteConfigsValueAsString("other", "x"), "x");
}

TEST_F(EventCollectorTest, InstanceFollowsTheComponent) {
    ASSERT_TRUE(w.LoadJson(
        {{"objects", {{{"name", "Analytics"}, {"components", {{{"type", "EventCollector"}}}}}}}}));
    ASSERT_NE(EventCollector::Instance(), nullptr);
    w.world().Destroy(*w.Find("Test/Analytics"));
    w.Frames(1);
    EXPECT_EQ(EventCollector::Instance(), nullptr);
}

}  // namespace
