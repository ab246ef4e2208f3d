/*
 * Puts a figure carrying one parcel in front of a counter that accepts type2 and checks what the
 * counter does with the right item, a wrong one, a pending tutorial and a figure that walks off.
 * Each test builds its scene from JSON, hands the parcel over in Load, brings the triggers
 * together with Walk and then calls Interact on the figure's InteractionManager. The outcome is
 * read from the label colour, the button, the error child, the wallet and the tutorial index. The
 * last test stands apart and checks a GameItem alone.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "TutorialFixture.h"
#include "addons/TutManager.h"
#include "economy/CoinSystem.h"
#include "minigames/common/GameItem.h"
#include "minigames/common/InteractionManager.h"
#include "minigames/common/ItemReciever.h"
#include "minigames/common/Player.h"
#include "platform/render/SpriteRenderer.h"

namespace {

using nlohmann::json;

// A carrying figure with an interaction button, a counter that wants type2 items at x = 5,
// and a parcel; with a pending tutorial of ten entries when `tutorial`.
json Counter(bool tutorial) {
    // The parcel starts at its own firstPos, (-3, 1), and is worth 40, the sum the paying tests
    // look for. The counter names no dialogue index, so the tutorial steps 8 and 4 seen below are
    // those it uses without one.
    json objects = json::array({
        {{"name", "Main"}, {"components", {{{"type", "MainManager"}}}}},
        {{"name", "Figure"},
         {"components",
          {{{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}},
           {{"type", "BoxCollider2D"}, {"isTrigger", true}},
           {{"type", "Player"}},
           {{"type", "PlayerWallet"}},
           {{"type", "InteractionManager"}, {"interactButton", "Button"}}}}},
        {{"name", "Button"}},
        {{"name", "Counter"},
         {"transform", {{"position", {5, 0}}}},
         {"components",
          {{{"type", "BoxCollider2D"}, {"isTrigger", true}},
           {{"type", "SpriteRenderer"}},
           {{"type", "ItemReciever"},
            {"recieveItemType", "type2"},
            {"player", "Figure"},
            {"labelWindow", "Counter"},
            {"errorSprite", "Counter/Error"}}}},
         {"children", {{{"name", "Error"}, {"active", false}}}}},
        {{"name", "Parcel"},
         {"transform", {{"position", {-3, 1}}}},
         {"components",
          {{{"type", "SpriteRenderer"}},
           {{"type", "GameItem"}, {"firstPos", {-3, 1}}, {"coinAmount", 40}}}}},
        {{"prefab", "prefabs/CoinHud.json"}, {"name", "CoinHud"}},
    });
    if (tutorial) objects.push_back(TutorialObject(10));
    return {{"objects", objects}};
}

class Counters : public ::testing::Test {
protected:
    // One frame runs before the parcel changes hands, and its type is set before SetupItem, so the
    // figure never holds it with another type.
    void Load(bool tutorial, ItemType carried) {
        ASSERT_TRUE(w.LoadJson(Counter(tutorial), "Test"));
        w.Frames(1);
        GameItem& parcel = *w.Get<GameItem>("Parcel");
        parcel.SetType(carried);
        w.Get<Player>("Figure")->SetupItem(&parcel);
    }
    // Sets the position outright instead of walking, then runs two frames for the triggers to meet
    // or part and the counter to react. x = 5 is at the counter, x = 0 away from it.
    void Walk(float x) {
        w.Find("Figure")->transform.SetPosition({x, 0});
        w.Frames(2);
    }
    engine::Color Label() { return w.Get<engine::SpriteRenderer>("Counter")->color; }
    bool ButtonShown() { return w.Find("Button")->activeSelf(); }

    TestWorld w;
};

// A wrong item is still used up: the delivery event fires, the hands are empty and the parcel goes
// home switched off. Only the pay is missing, and the error child is hidden again within 2.1 s.
TEST_F(Counters, AWrongItemFlashesTheErrorCountsAsWrongAndStillGetsANewOrder) {
    Load(false, ItemType::type1);
    Player& player = *w.Get<Player>("Figure");
    int delivered = 0;
    player.OnItemDelivered.Add([&] { ++delivered; });
    Walk(5);
    EXPECT_TRUE(ButtonShown());
    EXPECT_EQ(Label(), (engine::Color{1, 0.35f, 0.35f, 1})) << "red";
    w.Get<InteractionManager>("Figure")->Interact();
    EXPECT_FALSE(ButtonShown());
    EXPECT_TRUE(w.Find("Counter/Error")->activeSelf());
    EXPECT_EQ(player.WrongChoices(), 1);
    EXPECT_FALSE(player.HasItem());
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(Label(), (engine::Color{1, 1, 1, 1}));
    EXPECT_FALSE(w.Find("Parcel")->activeSelf());
    EXPECT_EQ(w.Find("Parcel")->transform.position(), (engine::Vec2{-3, 1}));
    w.Seconds(2.1f);
    EXPECT_FALSE(w.Find("Counter/Error")->activeSelf());
    EXPECT_EQ(w.Get<PlayerWallet>("Figure")->roundIncome, 0);
}

TEST_F(Counters, TheRightItemPaysItsAmountIntoTheWallet) {
    Load(false, ItemType::type2);
    // The saved balance need not start at zero, so the check is on the difference.
    const std::int32_t saved = CoinSystem::Coin();
    Walk(5);
    EXPECT_EQ(Label(), (engine::Color{0.4f, 1, 0.45f, 1})) << "green";
    w.Get<InteractionManager>("Figure")->Interact();
    EXPECT_EQ(w.Get<PlayerWallet>("Figure")->roundIncome, 40);
    EXPECT_EQ(CoinSystem::Coin(), saved + 40) << "the saved balance";
    EXPECT_EQ(w.Get<Player>("Figure")->WrongChoices(), 0);
    EXPECT_FALSE(w.Find("Counter/Error")->activeSelf());
}

// Here a type1 parcel is refused on approach, without a button or a red label, while outside a
// tutorial the same parcel is accepted and counted as wrong.
TEST_F(Counters, DuringAPendingTutorialOnlyTheWantedItemIsTaken) {
    Load(true, ItemType::type1);
    Walk(5);
    EXPECT_FALSE(ButtonShown());
    EXPECT_EQ(Label(), (engine::Color{1, 1, 1, 1})) << "left untouched";
    EXPECT_EQ(TutManager::Instance()->currentTextIndex, 0);

    // Stepping out and back makes a new approach with the changed type.
    Walk(0);
    w.Get<GameItem>("Parcel")->SetType(ItemType::type2);
    Walk(5);
    EXPECT_TRUE(ButtonShown());
    EXPECT_EQ(TutManager::Instance()->currentTextIndex, 8) << "approaching with type2";
    w.Get<InteractionManager>("Figure")->Interact();
    EXPECT_EQ(TutManager::Instance()->currentTextIndex, 4) << "handing type2 over";
    EXPECT_EQ(w.Get<PlayerWallet>("Figure")->roundIncome, 40);
}

TEST_F(Counters, LeavingTheCounterCancelsAndHidesTheButton) {
    Load(false, ItemType::type1);
    Walk(5);
    ASSERT_TRUE(ButtonShown());
    Walk(0);
    EXPECT_FALSE(ButtonShown());
    EXPECT_EQ(Label(), (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(w.Get<InteractionManager>("Figure")->currentInteractable(), nullptr);
    EXPECT_TRUE(w.Logged("Interact: True"));
}

// The item starts at (4, 4), away from its firstPos (1, 2). No frame runs between switching and
// checking, so the move must happen within the SetActive calls themselves.
TEST(GameItem, ASwitchedOffItemIsBackHomeWhenItIsShownAgain) {
    TestWorld w;
    ASSERT_TRUE(w.LoadJson({{"objects",
                             {{{"name", "Item"},
                               {"transform", {{"position", {4, 4}}}},
                               {"components", {{{"type", "GameItem"}, {"firstPos", {1, 2}}}}}}}}}));
    w.Frames(1);
    engine::GameObject& item = *w.Find("Item");
    item.SetActive(false);
    item.SetActive(true);
    EXPECT_EQ(item.transform.position(), (engine::Vec2{1, 2}));
}

}  // namespace
