/*
 * Plays a small laundry built from JSON: the figure takes a garment at the desk, has it treated at
 * stations and hands it to the counter for its finished kind. Shop holds what varies between
 * scenes and Laundry turns it into objects. The fixture's Use walks to a place and taps the
 * on-screen button, so a test goes through the same trigger, button and InteractionManager chain
 * as a player. Desk, stations and counters all work on the one Garment object, whose needs, kind
 * and coin amount carry the order from step to step. Time has to be run on after a station is
 * used, before the garment can go further.
 */
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "TutorialFixture.h"
#include "addons/TutManager.h"
#include "economy/CoinSystem.h"
#include "economy/PlayerWallet.h"
#include "minigames/common/InteractionManager.h"
#include "minigames/common/Mover.h"
#include "minigames/laundry/LaundryItemActor.h"
#include "minigames/laundry/LaundryOrder.h"
#include "minigames/laundry/LaundryPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Time.h"

namespace {

using nlohmann::json;

// The default rows have equal bounds, so each value is fixed at five times the bound: wash 10, sew
// 20, dryClean 40. Tests can then name exact sums; a test that wants a spread sets its own table.
struct Shop {
    bool tutorial = false;
    bool withPress = true;  // the dry-cleaning station
    // Treatment table rows: type, min, max (the value is a draw from [5 min, 5 max)).
    std::vector<std::tuple<std::string, int, int>> table{
        {"wash", 2, 2}, {"sew", 4, 4}, {"dryClean", 8, 8}};
    // Each station's finished kinds: type, min, max.
    std::map<std::string, std::vector<std::tuple<std::string, int, int>>> kinds{
        {"wash", {{"type2", 1, 1}, {"type3", 3, 3}}},
        {"dryClean", {{"type1", 5, 5}}},
        {"sew", {{"type1", 5, 5}, {"type2", 1, 1}}}};
};

// The desk's table and the stations' kinds share one row shape and differ only in the names of the
// type and icon fields, which the caller passes. Each row has the same spawnRate, and its icon is
// "icon/" plus its type, the name the tests look for later.
json Rows(const std::vector<std::tuple<std::string, int, int>>& rows, const char* typeField,
          const char* iconField) {
    // Starting from an array keeps an empty list of rows an empty array; a default json would stay
    // null.
    json out = json::array();
    for (const auto& [type, min, max] : rows) {
        out.push_back({{iconField, "icon/" + type},
                       {typeField, type},
                       {"spawnRate", 1},
                       {"minCoinAmount", min},
                       {"maxCoinAmount", max}});
    }
    return out;
}

// Components come in by value because the trigger collider is put in front of them. Desk, stations
// and counters are all built here, so they have the same 1 by 1 trigger at y = 0, the height at
// which Walk places the figure.
json Box(const std::string& name, float x, json components, json children = json::array()) {
    const json collider = {{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", {1, 1}}};
    components.insert(components.begin(), collider);
    return {{"name", name},
            {"transform", {{"position", {x, 0}}}},
            {"components", components},
            {"children", children}};
}

// A laundry on one line: counters for type1..type3 at x = -20, -16, -12, the desk at -6, the
// figure at 0 and the stations at 6 (wash), 10 (dry cleaning) and 14 (sewing), far enough apart
// that the figure's trigger touches one at a time. Its tutorial belongs to the scene "Test".
json Laundry(const Shop& shop) {
    // The desk and the stations get this same list, so a station can tick the very slot in which
    // the desk showed the treatment.
    const std::vector<std::string> slots{"Desk/Slot0", "Desk/Slot1", "Desk/Slot2"};
    json objects = json::array({
        {{"name", "Main"}, {"components", {{{"type", "MainManager"}}}}},
        {{"name", "Figure"},
         {"components",
          {{{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}},
           {{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", {1, 1}}},
           {{"type", "Mover"}, {"speed", 250}, {"minXMove", -30}, {"maxXMove", 30}},
           {{"type", "PlayerWallet"}},
           {{"type", "LaundryPlayer"}, {"dialogueCloud", "Cloud"}},
           {{"type", "InteractionManager"}, {"interactButton", "Canvas/Interact"}}}},
         {"children", {{{"name", "Body"}, {"components", {{{"type", "Animator"}}}}}}}},
        {{"name", "Cloud"},
         {"active", false},
         {"children", {{{"name", "Icon"}, {"components", {{{"type", "SpriteRenderer"}}}}}}}},
        {{"name", "Garment"},
         {"transform", {{"position", {-6, 1}}}},
         {"components",
          {{{"type", "SpriteRenderer"}},
           {{"type", "LaundryGameItem"},
            {"firstPos", {-6, 1}},
            {"dialogueCloud", "Cloud"},
            {"spriteRenderer", "Garment"},
            {"shirtSprites", {"shirt/0", "shirt/1"}},
            {"playerAnimator", "Figure/Body"}}}}},
    });
    // Panel n has n points, one for each treatment of an order of that size. The points are set at
    // (-6 + i, 3 + n), so no two share a place: the second point of Panel2 is at (-5, 5), that of
    // Panel3 at (-5, 6). A slot's position therefore tells which panel and point it was laid on.
    json panels = json::array(), children = json::array();
    for (int n = 1; n <= 3; ++n) {
        json points = json::array(), paths = json::array();
        for (int i = 0; i < n; ++i) {
            points.push_back({{"name", "P" + std::to_string(i)},
                              {"transform", {{"position", {-6 + i, 3 + n}}}}});
            paths.push_back("Desk/Panel" + std::to_string(n) + "/P" + std::to_string(i));
        }
        children.push_back(
            {{"name", "Panel" + std::to_string(n)},
             {"active", false},
             {"components", {{{"type", "DialougePanel"}, {"spriteOrderPositions", paths}}}},
             {"children", points}});
        panels.push_back("Desk/Panel" + std::to_string(n));
    }
    // The check marks start switched off, so an active one means that a treatment was ticked.
    for (int i = 0; i < 3; ++i) {
        children.push_back({{"name", "Slot" + std::to_string(i)},
                            {"components",
                             {{{"type", "SpriteRenderer"}},
                              {{"type", "OrderSprite"}, {"checkMark", slots[i] + "/Check"}}}},
                            {"children", {{{"name", "Check"}, {"active", false}}}}});
    }
    // The table goes to the desk whole, with dryClean in it even when the scene has no press. That
    // mismatch is what the test without a press needs.
    objects.push_back(
        Box("Desk", -6,
            {{{"type", "LaundryOrder"},
              {"player", "Figure"},
              {"actions", {{"actionProperties", Rows(shop.table, "actionType", "actionIcon")}}},
              {"item", "Garment"},
              {"orderItemSprites", slots},
              {"dialoguePanels", panels}}},
            children));
    const std::vector<std::tuple<std::string, std::string, float>> stations{
        {"Washer", "wash", 6}, {"Press", "dryClean", 10}, {"Sewing", "sew", 14}};
    for (const auto& [name, action, x] : stations) {
        // Only the station is left out; the desk's table keeps its row.
        if (name == "Press" && !shop.withPress) continue;
        // The action must have an entry in shop.kinds, as at() throws for a missing key. Bar and
        // CheckPos are children of the station, so their paths begin with its name.
        objects.push_back(Box(
            name, x,
            {{{"type", "SpriteRenderer"}, {"sprite", "idle/" + name}},
             {{"type", "AudioSource"}},
             {{"type", "LaundryItemActor"},
              {"audioSource", name},
              {"allOrderSprites", slots},
              {"actionType", action},
              {"actorItems", {{"itemProperties", Rows(shop.kinds.at(action), "type", "itemIcon")}}},
              {"player", "Figure"},
              {"fillBar", name + "/Bar"},
              {"idleSprite", "idle/" + name},
              {"workSprite", "work/" + name},
              {"itemSpriteRenderer", "Garment"},
              {"itemDialogueBubble", "Cloud"},
              {"itemCheckPos", name + "/CheckPos"},
              {"interactionButtonImage", "Canvas/Interact"},
              {"actionIcon", "icon/" + action},
              {"interactIcon", "icon/hand"}}},
            {{{"name", "Bar"}, {"active", false}},
             {{"name", "CheckPos"}, {"transform", {{"position", {0, 2}}}}}}));
    }
    // Counter k accepts type k and stands at -24 + 4k, which gives -20, -16 and -12. CounterX
    // repeats this formula and has to change with it.
    for (int k = 1; k <= 3; ++k) {
        const std::string name = "Counter" + std::to_string(k);
        objects.push_back(Box(name, -24.0f + 4.0f * static_cast<float>(k),
                              {{{"type", "SpriteRenderer"}},
                               {{"type", "ItemReciever"},
                                {"recieveItemType", "type" + std::to_string(k)},
                                {"player", "Figure"},
                                {"labelWindow", name},
                                {"errorSprite", name + "/Error"},
                                {"mySecondDialogueIndex", 5},
                                {"myDialogueIndex", 6}}},
                              {{{"name", "Error"}, {"active", false}}}));
    }
    // The button's onClick is wired to Interact on the figure, so a tap in a test takes the whole
    // route from the canvas to the object in reach.
    objects.push_back({{"name", "Canvas"},
                       {"components", {{{"type", "Canvas"}}}},
                       {"children",
                        {{{"name", "Interact"},
                          {"active", false},
                          {"components",
                           {{{"type", "RectTransform"}, {"sizeDelta", {100, 100}}},
                            {{"type", "Image"}},
                            {{"type", "Button"},
                             {"onClick",
                              {{{"target", "Figure"},
                                {"component", "InteractionManager"},
                                {"call", "Interact"}}}}}}}}}}});
    objects.push_back({{"prefab", "prefabs/CoinHud.json"}, {"name", "CoinHud"}});
    // Added only on request, because a tutorial changes which orders are drawn and which stations
    // accept the garment.
    if (shop.tutorial) objects.push_back(TutorialObject(7, {{"mover", "Figure"}}));
    return {{"objects", objects}};
}

class LaundryShop : public ::testing::Test {
protected:
    void Load(const Shop& shop = {}) {
        ASSERT_TRUE(w.LoadJson(Laundry(shop), "Test"));
        w.Frames(2);
    }
    // Places the figure directly and gives the triggers two frames to react; neither Mover's speed
    // nor its limits come into it.
    void Walk(float x) {
        w.Find("Figure")->transform.SetPosition({x, 0});
        w.Frames(2);
    }
    bool ButtonShown() { return w.Find("Canvas/Interact")->activeSelf(); }
    // Walks to the object at x and presses the action button there; false without a button.
    bool Use(float x) {
        // Returns right after the tap and does not wait for a station to finish. Callers run the
        // time on themselves, mostly 1.4 s.
        Walk(x);
        if (!ButtonShown()) return false;
        w.Tap("Canvas/Interact");
        return true;
    }
    // A fresh order that asks for exactly `needs`, as if the desk had drawn it.
    void Order(std::vector<LaundryActionType> needs) {
        // SelectAnItem sets up a normal order first, and its random content is then replaced. The
        // slots are cleared before they get the new types, otherwise leftovers of the drawn order
        // would remain in them. There are three slots, so needs may hold three entries at most.
        desk().SelectAnItem();
        desk().ResetOrderItemSprites();
        for (std::size_t i = 0; i < needs.size(); ++i)
            w.Get<OrderSprite>("Desk/Slot" + std::to_string(i))->type = needs[i];
        // Moving the list empties it, so this has to come after the loop that reads it.
        garment().laundryActionsTypes = std::move(needs);
        // The order is worth nothing until the caller sets a value; what is found there later was
        // added by the stations.
        garment().coinAmount = 0;
    }
    LaundryOrder& desk() { return *w.Get<LaundryOrder>("Desk"); }
    LaundryGameItem& garment() { return *w.Get<LaundryGameItem>("Garment"); }
    LaundryPlayer& player() { return *w.Get<LaundryPlayer>("Figure"); }
    Mover& mover() { return *w.Get<Mover>("Figure"); }
    bool Ticked(int slot) {
        return w.Find("Desk/Slot" + std::to_string(slot) + "/Check")->activeSelf();
    }

    TestWorld w;
};

// These repeat the positions given in Laundry and must stay equal to them.
constexpr float kDesk = -6, kWasher = 6, kPress = 10, kSewing = 14;
// Counts types from 1, so type 3 gives -12.
float CounterX(int type) {
    return -24.0f + 4.0f * static_cast<float>(type);
}

// All cases run in one world, one order after another, so income, coins and wrong choices are
// compared with their values just before each delivery.
TEST_F(LaundryShop, EachTreatmentAndTheFinishedKindAddTheirValueAndOnlyTheRightCounterPays) {
    Load();
    struct Case {
        std::vector<std::pair<LaundryActionType, float>> treatments;  // in the order done
        int finishedType;  // the last station's only (or first drawn) kind
        int atCounter;
        int paid;  // 5 × the table values of the treatments and of the kind
    };
    using A = LaundryActionType;
    // A finished kind is drawn only after the last treatment: wash then dryClean is worth 10 + 40
    // + 25, with nothing for a kind from the washer. In the third case the washer comes last and
    // has two kinds, worth 5 or 15, so the kind is left open as -1 and the value may be 75 or 85.
    const std::vector<Case> cases{
        {{{A::dryClean, kPress}}, 1, 1, 40 + 25},
        {{{A::wash, kWasher}, {A::dryClean, kPress}}, 1, 1, 10 + 40 + 25},
        {{{A::sew, kSewing}, {A::dryClean, kPress}, {A::wash, kWasher}}, -1, -1, 20 + 40 + 10},
        {{{A::dryClean, kPress}}, 1, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paid);
        std::vector<A> needs;
        std::int32_t orderValue = 0;
        for (const auto& [action, x] : c.treatments) {
            needs.push_back(action);
            orderValue += action == A::wash ? 10 : action == A::sew ? 20 : 40;
        }
        Order(needs);
        garment().coinAmount = orderValue;  // what the desk adds when it draws these treatments
        ASSERT_TRUE(Use(kDesk));
        for (const auto& [action, x] : c.treatments) {
            ASSERT_TRUE(Use(x));
            // Covers the second of work and the quarter second of rest after it, 1.25 s together,
            // so the figure is free to go on.
            w.Seconds(1.4f);
            EXPECT_FALSE(garment().Needs(action));
        }
        // ItemType counts type1 as 0 while counters are numbered from 1, hence the + 1. With -1
        // the kind that was actually drawn decides which counter to visit.
        const int type = c.finishedType > 0 ? c.finishedType : static_cast<int>(garment().type) + 1;
        EXPECT_EQ(static_cast<int>(garment().type), type - 1);
        EXPECT_TRUE(w.Find("Cloud")->activeSelf()) << "the finished kind is announced";
        const int counter = c.atCounter > 0 ? c.atCounter : type;
        const int wrongBefore = player().WrongChoices();
        const std::int32_t income = w.Get<PlayerWallet>("Figure")->roundIncome;
        const int coins = CoinSystem::Coin();
        // Has to be read before the tap: the delivery makes the desk draw the next order into the
        // same garment, which gives it a new value.
        const std::int32_t value = garment().coinAmount;
        ASSERT_TRUE(Use(CounterX(counter)));
        EXPECT_FALSE(player().HasItem());
        if (counter == type) {
            if (c.finishedType < 0)
                EXPECT_TRUE(value == c.paid + 5 || value == c.paid + 15);
            else
                EXPECT_EQ(value, c.paid);
            EXPECT_EQ(w.Get<PlayerWallet>("Figure")->roundIncome, income + value);
            EXPECT_EQ(CoinSystem::Coin(), coins + value);
            EXPECT_EQ(player().WrongChoices(), wrongBefore);
        } else {
            EXPECT_EQ(w.Get<PlayerWallet>("Figure")->roundIncome, income)
                << "a wrong counter pays nothing";
            EXPECT_EQ(player().WrongChoices(), wrongBefore + 1);
        }
        EXPECT_FALSE(garment().laundryActionsTypes.empty()) << "the desk has drawn the next order";
        EXPECT_EQ(garment().type, ItemType::none);
        EXPECT_EQ(garment().transform().position(), (engine::Vec2{-6, 1}));
        // Leaves the counter, so the next case begins with the figure in reach of nothing.
        Walk(0);
    }
}

TEST_F(LaundryShop, OrdersAskForOneToAllTreatmentsOnceEachWithTheMatchingBubble) {
    Shop shop;
    // Unequal bounds give a spread with the upper end left out: wash 2 to 4 is drawn from [10,
    // 20), so 10 to 19. The ranges below are worked out this way for each row, and an order's
    // value must lie between the sums over its treatments.
    shop.table = {{"wash", 2, 4}, {"sew", 3, 5}, {"dryClean", 1, 2}};
    Load(shop);
    const std::map<LaundryActionType, std::pair<int, int>> range{
        {LaundryActionType::wash, {10, 19}},
        {LaundryActionType::sew, {15, 24}},
        {LaundryActionType::dryClean, {5, 9}}};
    std::map<std::size_t, int> counts;
    std::set<int> values;
    constexpr int kOrders = 600;
    for (int n = 0; n < kOrders; ++n) {
        desk().SelectAnItem();
        const std::vector<LaundryActionType>& needs = garment().laundryActionsTypes;
        const std::size_t k = needs.size();
        ASSERT_TRUE(k >= 1 && k <= 3);
        ++counts[k];
        EXPECT_EQ(std::set<LaundryActionType>(needs.begin(), needs.end()).size(), k) << "distinct";
        int low = 0, high = 0;
        for (LaundryActionType a : needs) {
            low += range.at(a).first;
            high += range.at(a).second;
        }
        EXPECT_GE(garment().coinAmount, low);
        EXPECT_LE(garment().coinAmount, high);
        if (k == 1 && needs[0] == LaundryActionType::wash) values.insert(garment().coinAmount);
        // Just the panel with as many points as the order has treatments may be open.
        for (int p = 1; p <= 3; ++p)
            EXPECT_EQ(w.Find("Desk/Panel" + std::to_string(p))->activeSelf(),
                      static_cast<std::size_t>(p) == k);
        for (std::size_t i = 0; i < 3; ++i) {
            const auto* icon = w.Get<engine::SpriteRenderer>("Desk/Slot" + std::to_string(i));
            const auto* slot = w.Get<OrderSprite>("Desk/Slot" + std::to_string(i));
            if (i < k) {
                EXPECT_EQ(slot->type, needs[i]);
                EXPECT_TRUE(icon->enabled());
                EXPECT_EQ(
                    icon->sprite,
                    "icon/" +
                        std::string(
                            engine::EnumNames<LaundryActionType>::names[static_cast<std::size_t>(
                                needs[i])]));
                const std::string point =
                    "Desk/Panel" + std::to_string(k) + "/P" + std::to_string(i);
                EXPECT_EQ(icon->transform().position(), w.Find(point)->transform.position());
            } else {
                // Slots past the end of the order must be reset as well, or a short order would
                // still show icons of a longer one before it.
                EXPECT_EQ(slot->type, LaundryActionType::none);
                EXPECT_FALSE(icon->enabled()) << "an empty slot shows nothing";
            }
        }
    }
    // Each size is expected about 200 times in 600 orders, give or take 50. For an even draw the
    // standard deviation is about 11.5, so the margin is more than four of them.
    for (std::size_t k = 1; k <= 3; ++k)
        EXPECT_NEAR(counts[k], kOrders / 3, kOrders / 12) << k << " treatments";
    // A lone wash is worth 10..19: both ends come up, 5 × max never does.
    EXPECT_TRUE(values.contains(10));
    EXPECT_TRUE(values.contains(19));
    EXPECT_FALSE(values.contains(20));
}

// The garment is taken, kept for a second and returned with needs, kind, value and check marks as
// they were. The sewing station then shows that the order can still be finished.
TEST_F(LaundryShop, AStationWhoseTreatmentIsNotNeededGivesTheGarmentBackUnchanged) {
    Load();
    Order({LaundryActionType::sew});
    ASSERT_TRUE(Use(kDesk));
    ASSERT_TRUE(Use(kWasher)) << "outside the tutorial any station takes the garment";
    EXPECT_EQ(w.Get<engine::Image>("Canvas/Interact")->sprite, "icon/wash");
    // The checks sit on either side of two limits: at 0.9 s the work still runs, at 1.05 s it is
    // over but the figure is held, and at 1.25 s it may walk.
    w.Seconds(0.9f);
    auto& washer = *w.Get<LaundryItemActor>("Washer");
    EXPECT_TRUE(washer.IsWorking());
    EXPECT_TRUE(w.Find("Washer/Bar")->activeSelf());
    EXPECT_EQ(w.Get<engine::SpriteRenderer>("Washer")->sprite, "work/Washer");
    EXPECT_TRUE(w.Get<engine::SpriteRenderer>("Garment")->enabled()) << "it lies on the station";
    EXPECT_EQ(garment().transform().position(), w.Find("Washer/CheckPos")->transform.position());
    EXPECT_FALSE(mover().CanMove());
    w.Seconds(0.15f);
    EXPECT_FALSE(washer.IsWorking()) << "back after a second";
    EXPECT_FALSE(w.Find("Washer/Bar")->activeSelf());
    EXPECT_EQ(w.Get<engine::SpriteRenderer>("Washer")->sprite, "idle/Washer");
    EXPECT_EQ(player().GetCurrentItem(), &garment());
    // A carried garment is not drawn as an object of its own; the figure's animator shows it
    // through the Dirty flag.
    EXPECT_FALSE(w.Get<engine::SpriteRenderer>("Garment")->enabled());
    EXPECT_EQ(garment().laundryActionsTypes,
              std::vector<LaundryActionType>{LaundryActionType::sew});
    EXPECT_EQ(garment().type, ItemType::none);
    EXPECT_EQ(garment().coinAmount, 0);
    EXPECT_FALSE(w.Find("Cloud")->activeSelf());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Ticked(i));
    EXPECT_FALSE(mover().CanMove()) << "a quarter second's rest before walking on";
    w.Seconds(0.2f);
    EXPECT_TRUE(mover().CanMove());
    EXPECT_TRUE(w.Get<engine::Animator>("Figure/Body")->GetBool("Dirty")) << "still dirty";

    Walk(0);
    EXPECT_EQ(w.Get<engine::Image>("Canvas/Interact")->sprite, "icon/hand")
        << "leaving puts the hand back";
    ASSERT_TRUE(Use(kSewing));
    w.Seconds(1.4f);
    EXPECT_TRUE(Ticked(0));
    EXPECT_EQ(garment().type, ItemType::type1);
    EXPECT_FALSE(w.Get<engine::Animator>("Figure/Body")->GetBool("Dirty"));
}

TEST_F(LaundryShop, AWorkingStationFallsSilentWhileTimeStandsAndHumsAgainAfter) {
    Load();
    Order({LaundryActionType::wash});
    ASSERT_TRUE(Use(kDesk));
    ASSERT_TRUE(Use(kWasher));
    const engine::AudioSource& sound = *w.Get<engine::AudioSource>("Washer");
    w.Seconds(0.3f);
    ASSERT_TRUE(sound.clipPlaying());
    // Three seconds at scale 0 are three times the length of the work, so a station that went by
    // unscaled time would have finished by the check below.
    engine::Time::SetTimeScale(0);  // the pause panel, or the round's end
    w.Seconds(3);
    EXPECT_TRUE(w.Get<LaundryItemActor>("Washer")->IsWorking());
    EXPECT_FALSE(sound.clipPlaying()) << "a still machine makes no sound";
    engine::Time::SetTimeScale(1);
    w.Frames(1);
    EXPECT_TRUE(sound.clipPlaying());
    // With 0.3 s done before the halt, about 0.7 s of work is left, so one more second is enough
    // to end it.
    w.Seconds(1);
    EXPECT_FALSE(w.Get<LaundryItemActor>("Washer")->IsWorking());
    EXPECT_FALSE(sound.clipPlaying());
    EXPECT_FALSE(garment().Needs(LaundryActionType::wash));
}

TEST_F(LaundryShop, TheDeskGivesOutOneGarmentAndRefusesWhileTheFigureHasIt) {
    Load();
    ASSERT_TRUE(Use(kDesk));
    EXPECT_EQ(player().GetCurrentItem(), &garment());
    EXPECT_FALSE(w.Get<engine::SpriteRenderer>("Garment")->enabled());
    // The figure goes away and comes back, so the refusal is tested on a new approach and not on
    // the contact in which the garment was taken.
    Walk(0);
    Walk(kDesk);
    EXPECT_FALSE(ButtonShown());
    EXPECT_FALSE(desk().CanInteract());
    ASSERT_TRUE(Use(kWasher));
    EXPECT_FALSE(desk().CanInteract()) << "not even while the garment lies on a station";
}

// The default scene has three treatments and a washer with two kinds, so both choices would
// normally be left to chance. The tutorial has to fix them to the first row of each table.
TEST_F(LaundryShop, TheTutorialOrdersTheFirstTreatmentAndTheFirstKindAndHoldsToIt) {
    Shop shop;
    shop.tutorial = true;
    Load(shop);
    TutManager& tut = *TutManager::Instance();
    ASSERT_TRUE(tut.isInTutorial);
    // Repeated because a single lone wash could also come from a random draw.
    for (int n = 0; n < 20; ++n) {
        desk().SelectAnItem();
        ASSERT_EQ(garment().laundryActionsTypes,
                  std::vector<LaundryActionType>{LaundryActionType::wash});
        ASSERT_TRUE(w.Find("Desk/Panel1")->activeSelf());
        ASSERT_EQ(garment().coinAmount, 10);
    }
    // The tutorial is moved on by hand, so that taking the garment is the next step it waits for.
    tut.TutIsDone(2);
    mover().SetMoverInTuturial(false);
    ASSERT_TRUE(Use(kDesk));
    EXPECT_EQ(tut.currentTextIndex, 3) << "taking the garment is step 3";
    Walk(kSewing);
    EXPECT_FALSE(ButtonShown()) << "a station the order does not need refuses";
    Walk(kPress);
    EXPECT_FALSE(ButtonShown());
    ASSERT_TRUE(Use(kWasher));
    EXPECT_EQ(tut.currentTextIndex, 4) << "handing it to the washer is step 4";
    w.Seconds(1.4f);
    EXPECT_EQ(garment().type, ItemType::type2) << "the washer's first kind";
    // The wash brings 10 and the washer's first kind, type2 with bound 1, adds 5.
    EXPECT_EQ(garment().coinAmount, 10 + 5);
    EXPECT_TRUE(w.Find("Cloud")->activeSelf());
    EXPECT_EQ(w.Get<engine::SpriteRenderer>("Cloud/Icon")->sprite, "icon/type2");
}

TEST_F(LaundryShop, ATreatmentWithoutAStationIsNamedOnceAndLeftOutOfPlayableOrders) {
    Shop shop;
    shop.withPress = false;
    Load(shop);
    EXPECT_EQ(w.ErrorLines(), 1);
    EXPECT_EQ(w.Count("LaundryOrder: Desk asks for dryClean but no station of the scene does it"),
              1);
    // With dryClean left out, wash and sew remain, so an order can have one or two treatments and
    // never three. Sixty draws are enough to expect both sizes.
    std::set<std::size_t> sizes;
    for (int n = 0; n < 60; ++n) {
        desk().SelectAnItem();
        EXPECT_FALSE(garment().Needs(LaundryActionType::dryClean));
        sizes.insert(garment().laundryActionsTypes.size());
    }
    EXPECT_EQ(sizes, (std::set<std::size_t>{1, 2}));
    Order({LaundryActionType::wash});
    ASSERT_TRUE(Use(kDesk));
    ASSERT_TRUE(Use(kWasher));
    w.Seconds(1.4f);
    ASSERT_TRUE(Use(CounterX(static_cast<int>(garment().type) + 1)));
    EXPECT_GT(w.Get<PlayerWallet>("Figure")->roundIncome, 0) << "the round still plays and pays";
    // Still the single line from loading: neither the sixty draws nor the round played to its end
    // reports the station again.
    EXPECT_EQ(w.ErrorLines(), 1);
}

}  // namespace
