/*
 * Tests for the parcel counters: which parcel the desk draws, what parcels gain or pay at the
 * inspection and security stations, and how the pool hands out its passers-by. Most tests load a
 * small hall built as JSON by the helpers at the top, then place the figure and press the action
 * button, or call a station directly to skip its wait. The hall has a single parcel object that
 * takes a new kind and value for the next order, so a reference to it stays valid while its
 * contents change. The last test loads the game's own scenes and compares their tables with their
 * stations.
 */
#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "TutorialFixture.h"
#include "addons/TutManager.h"
#include "core/Scenes.h"
#include "economy/CoinSystem.h"
#include "economy/PlayerWallet.h"
#include "minigames/common/GameItem.h"
#include "minigames/common/GameOverPanel.h"
#include "minigames/common/InteractionManager.h"
#include "minigames/common/Player.h"
#include "minigames/common/Timer.h"
#include "minigames/parcels/ItemCheckers.h"
#include "minigames/parcels/Order.h"
#include "minigames/parcels/Passengers.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace {

using nlohmann::json;

// The coin bounds are not the value itself: the tests expect a draw from 5 * minCoins up to, but
// not including, 5 * maxCoins. The defaults 1 and 2 give 5 to 9, while 2 and 3 give 10 to 14.
json Entry(const std::string& type, int weight, int minCoins = 1, int maxCoins = 2) {
    return {{"itemIcon", "art/" + type + ".svg"},
            {"type", type},
            {"spawnRate", weight},
            {"minCoinAmount", minCoins},
            {"maxCoinAmount", maxCoins}};
}

json Table(const std::vector<json>& entries) {
    return {{"itemProperties", entries}};
}

// Six kinds: four ready ones with distinct value ranges (kind k pays 5k..5k+4 more when it is
// revealed), then the two not-ready kinds.
json CheckerTable() {
    // The four ranges do not overlap, so a gain of 12 can only be type2. The weights are equal,
    // the two not-ready kinds included, so it is up to the checker and not the weights to keep
    // those from being revealed.
    return Table({Entry("type1", 1, 1, 2), Entry("type2", 1, 2, 3), Entry("type3", 1, 3, 4),
                  Entry("repair", 1, 4, 5), Entry("unknown", 1), Entry("suspicious", 1)});
}

// Takes what differs between the two checkers, the component's type and settings, and adds the
// wiring they share. The component is passed by value, so the added keys stay in this copy. The
// error mark, the bar and the parcel on the table start hidden, so a test that finds one shown
// knows the station did it.
json Station(const std::string& name, float x, json component) {
    component["player"] = "Figure";
    component["items"] = CheckerTable();
    component["errorSprite"] = name + "/Error";
    component["fillBar"] = name + "/Bar";
    component["itemSpriteRenderer"] = name + "/OnTable";
    component["orderItemSprite"] = "Figure/Bubble/Icon";
    component["orderItemDialogueBubble"] = "Figure/Bubble";
    component["itemCheckPos"] = name;
    // nlohmann::json turns a braced list into an object when every element is a pair starting with
    // a string, and into an array otherwise. The brace levels around components and children
    // therefore decide their type.
    return {{"name", name},
            {"transform", {{"position", {x, 0}}}},
            {"components", {{{"type", "BoxCollider2D"}, {"isTrigger", true}}, component}},
            {"children",
             {{{"name", "Error"}, {"active", false}},
              {{"name", "Bar"}, {"active", false}},
              {{"name", "OnTable"},
               {"components", {{{"type", "SpriteRenderer"}, {"enabled", false}}}}}}}};
}

json Counter(const std::string& type, float x) {
    return {{"name", "Counter_" + type},
            {"transform", {{"position", {x, 0}}}},
            {"components",
             {{{"type", "BoxCollider2D"}, {"isTrigger", true}},
              {{"type", "ItemReciever"}, {"recieveItemType", type}, {"player", "Figure"}}}}};
}

// The parcel counters in small: the figure at 0; the desk at 10, the inspection table at 20,
// the security station at 30 and a counter for each ordinary kind to the left; a pool of
// passers-by with four looks; a long round clock with its game-over panel. With `tutorial`, a
// pending tutorial of ten entries.
json Hall(const json& deskTable, const json& tutTable, bool tutorial) {
    json looks = json::array(), lookObjects = json::array();
    for (int i = 0; i < 4; ++i) {
        looks.push_back("PasserBy/Look" + std::to_string(i));
        lookObjects.push_back({{"name", "Look" + std::to_string(i)}, {"active", false}});
    }
    // The stations lie between -40 and 30, inside the mover's limits of -50 and 50. The clock of
    // 1000 seconds outlasts a test unless the test shortens it.
    json objects = json::array({
        {{"name", "Main"}, {"components", {{{"type", "MainManager"}}}}},
        {{"name", "Round"},
         {"components", {{{"type", "Timer"}, {"timeRemaining", 1000}, {"gameOverPanel", "Over"}}}}},
        {{"name", "Over"}, {"active", false}, {"components", {{{"type", "GameOverPanel"}}}}},
        {{"name", "Figure"},
         {"tag", "Player"},
         {"components",
          {{{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}},
           {{"type", "BoxCollider2D"}, {"isTrigger", true}},
           {{"type", "Player"}, {"dialogueCloud", "Figure/Bubble"}},
           {{"type", "PlayerWallet"}},
           {{"type", "Mover"}, {"speed", 100}, {"minXMove", -50}, {"maxXMove", 50}},
           {{"type", "InteractionManager"}, {"interactButton", "Button"}}}},
         {"children",
          {{{"name", "Bubble"},
            {"active", false},
            {"children", {{{"name", "Icon"}, {"components", {{{"type", "SpriteRenderer"}}}}}}}}}}},
        {{"name", "Button"}},
        {{"name", "Parcel"},
         {"transform", {{"position", {10, 0}}}},
         {"components",
          {{{"type", "SpriteRenderer"}}, {{"type", "GameItem"}, {"firstPos", {10, 0}}}}}},
        {{"name", "Desk"},
         {"transform", {{"position", {10, 0}}}},
         {"components",
          {{{"type", "BoxCollider2D"}, {"isTrigger", true}},
           {{"type", "Order"},
            {"player", "Figure"},
            {"items", deskTable},
            {"tutItems", tutTable},
            {"item", "Parcel"},
            {"orderItemSprite", "Figure/Bubble/Icon"},
            {"orderBubble", "Figure/Bubble"}}}}},
        Station("Table", 20, {{"type", "UnknownItemChecker"}, {"dialogueChance", 100}}),
        Station("Security", 30,
                {{"type", "SuspiciousItemChecker"},
                 {"dialogueChance", 100},
                 {"dangerIcons", {"art/bomb.svg"}}}),
        Counter("type1", -10),
        Counter("type2", -20),
        Counter("type3", -30),
        Counter("repair", -40),
        {{"name", "PasserBy"},
         {"active", false},
         {"tag", "Passenger"},
         {"components",
          {{{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}},
           {{"type", "BoxCollider2D"}, {"isTrigger", true}},
           {{"type", "Passenger"}, {"speed", 3}, {"looks", looks}}}},
         {"children", lookObjects}},
        {{"name", "Pool"},
         {"components", {{{"type", "PassengerPool"}, {"passengerTemplate", "PasserBy"}}}}},
        {{"prefab", "prefabs/CoinHud.json"}, {"name", "CoinHud"}},
    });
    // Added on demand, because during a pending tutorial the desk follows the tutorial table and
    // not the weights.
    if (tutorial) objects.push_back(TutorialObject(10));
    return {{"objects", objects}};
}

json PlainDesk() {
    return Table(
        {Entry("type1", 1), Entry("type2", 1), Entry("unknown", 1), Entry("suspicious", 1)});
}

// GoogleTest builds a new fixture for each test, so every test has its own world. The tests call
// Load themselves because their tables differ and some have to write a saved flag first.
class ParcelHall : public ::testing::Test {
protected:
    // A failed ASSERT returns from this helper and not from the test. The two frames let the
    // components start and the desk put out its first parcel before a test looks at it.
    void Load(const json& deskTable = PlainDesk(), bool tutorial = false,
              const json& tutTable = Table({})) {
        ASSERT_TRUE(w.LoadJson(Hall(deskTable, tutTable, tutorial), "Test"));
        w.Frames(2);
    }
    // The figure carries the desk's parcel, made to be of `type` worth `value`.
    GameItem& Carry(ItemType type, int value = 0) {
        // This relabels the desk's own parcel, so whatever the desk had drawn is lost. Kind and
        // value are set before SetupItem, so that the player receives the parcel in its final
        // state.
        GameItem& p = parcel();
        p.SetType(type);
        p.SetCoinAmount(value);
        player().SetupItem(&p);
        return p;
    }
    void Walk(float x) {
        // The figure is placed and not walked, so it touches nothing on the way. The frames let
        // the triggers and the button follow.
        w.Find("Figure")->transform.SetPosition({x, 0});
        w.Frames(2);
    }
    // Walks to the station at x and presses the action button, which must be there.
    void UseAt(float x) {
        // Ends at 0, off the station's trigger, so that the next visit enters it anew. A test that
        // watches a station at work calls Interact itself and stays there.
        Walk(x);
        ASSERT_TRUE(w.Find("Button")->activeSelf()) << "no action button at x = " << x;
        w.Get<InteractionManager>("Figure")->Interact();
        Walk(0);
    }
    Player& player() { return *w.Get<Player>("Figure"); }
    GameItem& parcel() { return *w.Get<GameItem>("Parcel"); }
    Order& desk() { return *w.Get<Order>("Desk"); }
    int Income() { return w.Get<PlayerWallet>("Figure")->roundIncome; }

    TestWorld w;
};

TEST(OrderWeights, DrawsFollowTheWeights) {
    struct Case {
        std::vector<int> weights;
        std::vector<double> shares;
    };
    // Weights count relative to their sum: 1, 0 and 3 add up to 4, which gives shares of 0.25, 0
    // and 0.75.
    const std::vector<Case> cases = {
        {{1, 0, 3}, {0.25, 0, 0.75}},
        {{7}, {1}},
        {{2, 2}, {0.5, 0.5}},
    };
    // The seed makes the run repeatable. The standard deviation of a measured share p is sqrt(p *
    // (1 - p) / 20000), at most about 0.0035 at p = 0.5, so the tolerance of 0.015 is more than
    // four times that.
    engine::Random::Seed(11);
    constexpr int kDraws = 20000;
    for (const Case& c : cases) {
        std::map<int, int> seen;
        for (int i = 0; i < kDraws; ++i) ++seen[Order::GetRandomWeightIndex(c.weights)];
        for (std::size_t i = 0; i < c.shares.size(); ++i) {
            const double share = static_cast<double>(seen[static_cast<int>(i)]) / kDraws;
            EXPECT_NEAR(share, c.shares[i], 0.015) << "entry " << i << " of " << c.weights.size();
            // Within the tolerance a share of 0 would still pass with up to 300 of the 20000
            // draws, so this case is counted exactly.
            if (c.shares[i] == 0) {
                EXPECT_EQ(seen[static_cast<int>(i)], 0) << "a weight of 0 is never drawn";
            }
        }
    }
    // Without entries there is no valid index, so a caller has to check for -1 before using the
    // result.
    EXPECT_EQ(Order::GetRandomWeightIndex({}), -1);
}

TEST(ParcelTable, WithoutPositiveWeightsItIsToldOnceAndStillHandsOutParcels) {
    for (const json& table : {Table({Entry("type1", 0), Entry("type2", 0)}),
                              Table({Entry("type1", -3), Entry("type2", -1), Entry("type3", 0)})}) {
        // A new world for each table, so that the error lines of the first are not counted again
        // with the second.
        TestWorld fresh;
        ASSERT_TRUE(fresh.LoadJson(Hall(table, Table({}), false), "Test"));
        fresh.Frames(2);
        EXPECT_EQ(fresh.ErrorLines(), 1);
        EXPECT_TRUE(fresh.Logged("Order Desk: the parcel table has no positive weight"));
        GameItem& p = *fresh.Get<GameItem>("Parcel");
        std::set<ItemType> kinds;
        // Taking the parcel and calling for the next one is the short way through a delivery. If
        // three entries are drawn evenly, 60 draws miss one of them with a chance of about 3 *
        // (2/3)^60, less than one in a billion.
        for (int i = 0; i < 60; ++i) {
            EXPECT_TRUE(p.gameObject().activeSelf());
            kinds.insert(p.Type());
            fresh.Get<Player>("Figure")->SetupItem(&p);
            fresh.Get<Player>("Figure")->CallForNewOrder();
        }
        EXPECT_EQ(kinds.size(), table["itemProperties"].size()) << "every entry is drawn evenly";
    }
}

TEST_F(ParcelHall, AnEntryOfNegativeWeightBesidePositiveOnesIsNeverDrawnAndToldOnce) {
    // The logged entry numbers start at 0, so "entries 1" is the second entry, type2.
    Load(Table({Entry("type1", 1), Entry("type2", -4)}));
    EXPECT_EQ(w.ErrorLines(), 1);
    EXPECT_TRUE(
        w.Logged("entries 1 of the parcel table have a negative weight; they are never drawn"));
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(parcel().Type(), ItemType::type1);
        player().SetupItem(&parcel());
        player().CallForNewOrder();
    }
}

TEST_F(ParcelHall, AKindWithoutItsStationIsSkippedWithOneLine) {
    // The entry without a station is the heavier one: if it could be drawn it would make up five
    // of six orders on average, so 30 parcels of type1 in a row show that it is left out.
    Load(Table({Entry("type1", 1), Entry("none", 5)}));
    EXPECT_EQ(w.ErrorLines(), 1);
    EXPECT_TRUE(
        w.Logged("Order Desk: no station in this scene takes the parcels of entries 1 (none)"));
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(parcel().Type(), ItemType::type1);
        player().SetupItem(&parcel());
        player().CallForNewOrder();
    }
}

TEST_F(ParcelHall, TheDeskHandsOutAParcelToEmptyHandsAndTheNextWhenItIsDelivered) {
    Load(Table({Entry("type1", 1, 2, 3)}));
    EXPECT_EQ(parcel().Type(), ItemType::type1);
    EXPECT_GE(parcel().CoinAmount(), 10);
    EXPECT_LT(parcel().CoinAmount(), 15);
    UseAt(10);
    EXPECT_EQ(player().GetCurrentItem(), &parcel());
    EXPECT_TRUE(w.Find("Figure/Bubble")->activeSelf()) << "the bubble tells what is carried";
    Walk(10);
    EXPECT_FALSE(w.Find("Button")->activeSelf()) << "full hands take nothing from the desk";
    UseAt(-10);
    EXPECT_GE(Income(), 10);
    EXPECT_FALSE(player().HasItem());
    EXPECT_TRUE(parcel().gameObject().activeSelf()) << "the next parcel is on the desk";
    // Had the old value been carried over, this parcel would be worth at least 10 + 10 = 20.
    EXPECT_LT(parcel().CoinAmount(), 15) << "a new order starts from nothing";
}

TEST_F(ParcelHall, TheTutorialHandsOutItsParcelsInOrderAndTheirValuesAddUp) {
    Load(PlainDesk(), true,
         Table({Entry("unknown", 0, 1, 2), Entry("type3", 0, 1, 2), Entry("type1", 0, 1, 2)}));
    std::vector<ItemType> handed;
    int lastValue = 0;
    for (int i = 0; i < 3; ++i) {
        handed.push_back(parcel().Type());
        // Unlike ordinary orders, a tutorial parcel adds its own draw of 5 to 9 to the value of
        // the one before, so the three are worth at least 5, 10 and 15. The weights of 0 play no
        // part, as the parcels come in table order.
        EXPECT_GE(parcel().CoinAmount(), lastValue + 5);
        lastValue = parcel().CoinAmount();
        UseAt(10);
        // The index moves on when the parcel is picked up, before the next one is called for.
        EXPECT_EQ(desk().currentTutItemIndex, i + 1);
        player().CallForNewOrder();
    }
    EXPECT_EQ(handed, (std::vector<ItemType>{ItemType::unknown, ItemType::type3, ItemType::type1}));
}

TEST_F(ParcelHall, AnOpenedParcelIsAlwaysOneOfTheReadyKindsAndGainsOneDraw) {
    Load();
    UnknownItemChecker& table = *w.Get<UnknownItemChecker>("Table");
    std::set<ItemType> revealed;
    for (int i = 0; i < 200; ++i) {
        GameItem& p = Carry(ItemType::unknown, 100);
        // Handing the parcel over directly and calling GiveBackPackage leaves out the timed part,
        // so 200 parcels are opened without running a frame.
        table.playerCurrentItem = &p;
        table.GiveBackPackage();
        revealed.insert(p.Type());
        // What each kind adds to the 100 the parcel was worth: one draw of its own range.
        const std::map<ItemType, std::pair<int, int>> gains{{ItemType::type1, {5, 10}},
                                                            {ItemType::type2, {10, 15}},
                                                            {ItemType::type3, {15, 20}},
                                                            {ItemType::repair, {20, 25}}};
        const auto gain = gains.find(p.Type());
        // The map has no entry for unknown or suspicious, so the test must stop here before it
        // reads through the end iterator.
        ASSERT_NE(gain, gains.end()) << "kind " << static_cast<int>(p.Type());
        EXPECT_GE(p.CoinAmount(), 100 + gain->second.first) << static_cast<int>(p.Type());
        EXPECT_LT(p.CoinAmount(), 100 + gain->second.second) << static_cast<int>(p.Type());
    }
    EXPECT_EQ(revealed, (std::set<ItemType>{ItemType::type1, ItemType::type2, ItemType::type3,
                                            ItemType::repair}));
}

TEST_F(ParcelHall, TheInspectionTableOpensAnUnknownParcelAndGivesItBack) {
    Load();
    GameItem& p = Carry(ItemType::unknown, 50);
    // UseAt would take the figure back to 0, but it has to stay at the table while the parcel is
    // opened.
    Walk(20);
    w.Get<InteractionManager>("Figure")->Interact();
    EXPECT_FALSE(w.Get<Mover>("Figure")->CanMove());
    EXPECT_TRUE(w.Find("Table/Bar")->activeSelf());
    w.Seconds(0.5f);
    EXPECT_TRUE(w.Get<engine::SpriteRenderer>("Table/OnTable")->enabled())
        << "the parcel lies on the table";
    w.Seconds(1);
    EXPECT_FALSE(w.Find("Table/Bar")->activeSelf());
    EXPECT_TRUE(w.Get<Mover>("Figure")->CanMove());
    EXPECT_EQ(player().GetCurrentItem(), &p);
    EXPECT_NE(p.Type(), ItemType::unknown);
    EXPECT_TRUE(w.Find("Figure/Bubble")->activeSelf());
    EXPECT_EQ(
        w.Get<engine::SpriteRenderer>("Figure/Bubble/Icon")->sprite,
        "art/" +
            std::string(engine::EnumNames<ItemType>::names[static_cast<std::size_t>(p.Type())]) +
            ".svg");
    player().CallForNewOrder();
    EXPECT_FALSE(w.Find("Figure/Bubble")->activeSelf()) << "a delivery hides the result";
}

TEST_F(ParcelHall, ASuspiciousParcelIsClearedWithOneMoreDrawOrRemovedWithItsValuePaid) {
    w.plain.SetInt("GamePlay_3", 1);
    Load(Table({Entry("type1", 1)}));
    SuspiciousItemChecker& security = *w.Get<SuspiciousItemChecker>("Security");
    int cleared = 0, removed = 0;
    for (int i = 0; i < 30; ++i) {
        GameItem& p = Carry(ItemType::suspicious, 70);
        // Read anew for each parcel, because the dangerous ones before it have already paid into
        // the same income.
        const int income = Income();
        security.playerCurrentItem = &p;
        security.GiveBackOrDestroyPackage();
        if (!security.LastWasDangerous()) {
            ++cleared;
            EXPECT_EQ(player().GetCurrentItem(), &p);
            EXPECT_NE(p.Type(), ItemType::suspicious);
            EXPECT_GT(p.CoinAmount(), 70);
            // The gains run from 5 to 24, so a cleared parcel of 70 ends up between 75 and 94.
            EXPECT_LT(p.CoinAmount(), 70 + 25);
            EXPECT_EQ(Income(), income) << "a cleared parcel is paid at delivery";
            player().CallForNewOrder();
            continue;
        }
        ++removed;
        EXPECT_EQ(w.Get<engine::SpriteRenderer>("Figure/Bubble/Icon")->sprite, "art/bomb.svg");
        EXPECT_EQ(Income(), income + 70) << "paid with the verdict, before it is taken away";
        // Payment comes with the verdict and removal follows after a delay. This wait covers the
        // removal, which must not pay a second time.
        w.Seconds(1.1f);
        EXPECT_EQ(Income(), income + 70) << "the value it came with, and no more";
        EXPECT_FALSE(player().HasItem());
        EXPECT_TRUE(w.Get<Mover>("Figure")->CanMove());
        EXPECT_EQ(p.Type(), ItemType::type1) << "the desk has the next order out";
    }
    EXPECT_GT(cleared, 0);
    EXPECT_GT(removed, 0);
}

TEST_F(ParcelHall, ARemovalStillWaitingWhenTheRoundRunsOutPaysNothingAfterTheGameOverPanel) {
    w.plain.SetInt("GamePlay_3", 1);
    Load(Table({Entry("type1", 1)}));
    SuspiciousItemChecker& security = *w.Get<SuspiciousItemChecker>("Security");
    // The verdict is random, so parcels are offered until one is dangerous. Cleared ones are
    // passed on through CallForNewOrder, which pays nothing, so the income of 70 below comes from
    // the dangerous one alone.
    for (int i = 0; i < 30 && !security.LastWasDangerous(); ++i) {
        security.playerCurrentItem = &Carry(ItemType::suspicious, 70);
        security.GiveBackOrDestroyPackage();
        if (!security.LastWasDangerous()) player().CallForNewOrder();
    }
    ASSERT_TRUE(security.LastWasDangerous());
    EXPECT_EQ(Income(), 70) << "paid with the verdict";
    // The round ends half a second into the wait before the removal, and the time scale of 0
    // freezes the rest of that wait.
    w.Get<Timer>("Round")->timeRemaining = 0.5f;
    w.Seconds(0.6f);
    ASSERT_TRUE(w.Find("Over")->activeSelf());
    ASSERT_EQ(engine::Time::timeScale(), 0) << "the parcel is still on the station";
    const int coins = CoinSystem::Coin();
    // Leaving the panel lets time run while the black page falls over the scene.
    engine::Time::SetTimeScale(1);
    // With the half second from before the freeze this makes 1.5 seconds, longer than the 1.1
    // within which the test above sees the removal done.
    w.Seconds(1);
    EXPECT_FALSE(player().HasItem()) << "the parcel is taken away";
    EXPECT_EQ(Income(), 70) << "nothing more than the panel told";
    EXPECT_EQ(CoinSystem::Coin(), coins);
}

// The player is told a parcel is dangerous and leaves the round at once: its value is in the
// saved balance already.
TEST_F(ParcelHall, LeavingRightAfterADangerousVerdictKeepsTheParcelsValue) {
    w.plain.SetInt("GamePlay_3", 1);
    Load(Table({Entry("type1", 1)}));
    SuspiciousItemChecker& security = *w.Get<SuspiciousItemChecker>("Security");
    const int coins = CoinSystem::Coin();
    int paid = 0;
    for (int i = 0; i < 30 && !security.LastWasDangerous(); ++i) {
        security.playerCurrentItem = &Carry(ItemType::suspicious, 70);
        security.GiveBackOrDestroyPackage();
        if (!security.LastWasDangerous()) player().CallForNewOrder();
        paid = security.LastWasDangerous() ? 70 : 0;
    }
    ASSERT_TRUE(security.LastWasDangerous());
    // The empty scene replaces the hall before any time has passed since the verdict, so a payment
    // left to the delayed removal would be missing from the balance.
    ASSERT_TRUE(w.LoadJson({{"objects", nlohmann::json::array()}}, "Elsewhere"));
    w.Frames(2);
    EXPECT_EQ(CoinSystem::Coin(), coins + paid);
}

TEST_F(ParcelHall, AnOrdinaryParcelOfferedToACheckerFlashesTheErrorAndStaysCarried) {
    // Without this flag the security station offers no button and UseAt would fail there.
    w.plain.SetInt("GamePlay_3", 1);
    Load();
    for (const auto& [station, x] : {std::pair{"Table", 20.0f}, std::pair{"Security", 30.0f}}) {
        GameItem& p = Carry(ItemType::type2, 40);
        UseAt(x);
        const std::string error = std::string(station) + "/Error";
        EXPECT_TRUE(w.Find(error)->activeSelf()) << station;
        w.Seconds(1.9f);
        EXPECT_TRUE(w.Find(error)->activeSelf()) << station;
        w.Seconds(0.2f);
        EXPECT_FALSE(w.Find(error)->activeSelf()) << station;
        EXPECT_EQ(player().GetCurrentItem(), &p) << station;
        EXPECT_EQ(p.Type(), ItemType::type2) << station;
        EXPECT_EQ(p.CoinAmount(), 40) << station;
        EXPECT_TRUE(w.Get<Mover>("Figure")->CanMove()) << station;
        player().CallForNewOrder();
    }
}

TEST_F(ParcelHall, TheSecurityStationTakesNothingUntilTheCountersTutorialIsDone) {
    Load();
    Carry(ItemType::suspicious);
    Walk(30);
    EXPECT_FALSE(w.Find("Button")->activeSelf());
    EXPECT_FALSE(w.Get<SuspiciousItemChecker>("Security")->CanInteract());
    Walk(0);
    // The flag is set after loading, so the station has to notice it on a later visit. The figure
    // has left the trigger in between and enters it again.
    w.plain.SetInt("GamePlay_3", 1);
    Walk(30);
    EXPECT_TRUE(w.Find("Button")->activeSelf());
}

TEST_F(ParcelHall, APoolOfFourCallsNobodyTheFifthTimeAndEachLookOncePerCycle) {
    Load();
    PassengerPool& pool = *PassengerPool::Instance();
    std::set<int> looks;
    std::vector<Passenger*> walking;
    for (int i = 0; i < 4; ++i) {
        Passenger* p = pool.GetObjFromPool({-35, 3});
        ASSERT_NE(p, nullptr);
        walking.push_back(p);
        looks.insert(p->look);
        EXPECT_TRUE(w.Find("Pool")->Children()[static_cast<std::size_t>(i)]->activeSelf());
    }
    EXPECT_EQ(looks.size(), 4u);
    // An exhausted pool answers with null, not with a new passer-by or one still walking, so
    // callers have to check. Asking twice shows that a refusal changes nothing.
    EXPECT_EQ(pool.GetObjFromPool({-35, 3}), nullptr);
    EXPECT_EQ(pool.GetObjFromPool({-35, 3}), nullptr);
    // Past the far end it goes back to the pool and can be called again.
    w.Seconds(0.2f);
    // At speed 3 a tenth of a second covers 0.3, from 39.95 to about 40.25. The other three are
    // still walking, so this is the one the next call must return.
    walking[0]->transform().SetPosition({39.95f, 3});
    w.Seconds(0.1f);
    EXPECT_FALSE(walking[0]->gameObject().activeSelf());
    EXPECT_EQ(pool.GetObjFromPool({-35, 3}), walking[0]);
}

TEST_F(ParcelHall, APasserByWalksAwayFromTheMiddleAndItsBrushDoesNotTakeTheButton) {
    Load();
    PassengerPool& pool = *PassengerPool::Instance();
    struct Case {
        float x;
        float scale;
    };
    // A start at 0 or to the right of it leads left, with the scale mirrored to -1; a start on the
    // left leads right. Half a second at speed 3 covers 1.5, so 6 becomes about 4.5.
    for (const Case c : {Case{0, -1}, Case{-6, 1}, Case{6, -1}}) {
        Passenger* p = pool.GetObjFromPool({c.x, 0});
        ASSERT_NE(p, nullptr);
        w.Seconds(0.5f);
        EXPECT_EQ(p->transform().localScale.x, c.scale) << "from x = " << c.x;
        EXPECT_EQ(p->transform().position().x < c.x, c.scale < 0) << "from x = " << c.x;
        pool.ReturnObjToPool(*p);
    }
    Carry(ItemType::type1);
    Walk(-10);
    ASSERT_TRUE(w.Find("Button")->activeSelf());
    // From -12 it covers 4.5 in 1.5 seconds and ends near -7.5, right through the figure at -10.
    // Its trigger leaving the figure must not be taken for the figure leaving the counter.
    Passenger* p = pool.GetObjFromPool({-12, 0});
    ASSERT_NE(p, nullptr);
    w.Seconds(1.5f);
    EXPECT_GT(p->transform().position().x, -9) << "it has walked past the figure";
    EXPECT_TRUE(w.Find("Button")->activeSelf()) << "the counter's button stays";
}

}  // namespace

namespace {

TEST(ParcelScenes, EachHasItsStationsAndTutorialAndTheTutorialParcelsAreNeverSuspicious) {
    struct Case {
        SceneEnum scene;
        std::string name;
        bool security;
    };
    for (const Case& c : {Case{SceneEnum::GamePlay_3, "GamePlay_3", true},
                          Case{SceneEnum::GamePlay_4, "GamePlay_4", false}}) {
        TestWorld w;
        ASSERT_TRUE(w.LoadScene("Core"));
        ASSERT_TRUE(w.StepUntil([] { return Scenes::CurrentScene() == SceneEnum::Menu; }));
        // The change of scene is not immediate, so the test steps until the scene is the current
        // one.
        Scenes::Load(c.scene, true);
        ASSERT_TRUE(w.StepUntil([&] { return Scenes::CurrentScene() == c.scene; })) << c.name;
        EXPECT_EQ(w.ErrorLines(), 0) << c.name;
        const Order& desk = *w.Get<Order>(c.name + "/Desk");
        // The security station stays closed until the tutorial is done, so a suspicious tutorial
        // parcel could not be handed in anywhere.
        for (const auto& entry : desk.tutItems.itemProperties)
            EXPECT_NE(entry.type, ItemType::suspicious) << c.name;
        const auto& table = desk.items.itemProperties;
        EXPECT_EQ(std::any_of(table.begin(), table.end(),
                              [](const auto& e) { return e.type == ItemType::suspicious; }),
                  c.security)
            << c.name;
        EXPECT_EQ(w.Find(c.name + "/Security") != nullptr, c.security) << c.name;
        EXPECT_NE(w.Find(c.name + "/Inspection"), nullptr) << c.name;
        EXPECT_EQ(TutManager::Instance()->sceneName, c.name);
        EXPECT_TRUE(TutManager::IsPending()) << c.name;
    }
}

}  // namespace
