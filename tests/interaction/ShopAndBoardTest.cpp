// The story shop page paying through the coin keeper, and the task board following the
// checkpoints.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "economy/CoinSystem.h"
#include "economy/CurrencyShopHook.h"
#include "interaction/Story_ShopPage.h"
#include "interaction/Story_TaskBoard.h"
#include "story/StoryData.h"
#include "story/StoryScene.h"
#include "text/PersianLang.h"

namespace {

using nlohmann::json;

json Label(const std::string& name) {
    return {{"name", name},
            {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}, {"persian", true}}}}};
}

// The page starts inactive, so Showing() turns true only through Ask. The labels and the sparkle
// are found by their full paths from the root, which must match the children's names.
json ShopPage() {
    return {{"name", "Shop"},
            {"active", false},
            {"components",
             {{{"type", "RectTransform"}},
              {{"type", "Story_ShopPage"},
               {"_iconImage", "Shop/Icon"},
               {"_textTitle", "Shop/Title"},
               {"_textPrice", "Shop/Price"},
               {"_textError", "Shop/Error"},
               {"sparklesTransform", {"Shop/Sparkle"}},
               {"rotateSpeed", 90}}}},
            {"children",
             {{{"name", "Icon"}, {"components", {{{"type", "Image"}}}}},
              Label("Title"),
              Label("Price"),
              Label("Error"),
              {{"name", "Sparkle"}, {"components", {{{"type", "RectTransform"}}}}}}}};
}

// Fixture for one shop page beside the coin display. The tests count on a starting balance of
// 1000: a price of 150 leaves 850, and 1200 is too much. `results` takes each answer to an Ask,
// `opened` counts how often the page asks for the coin shop.
class ShopPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(w.LoadJson(
            {{"objects",
              {{{"prefab", "prefabs/CoinHud.json"}, {"name", "CoinHud"}}, ShopPage()}}}));
        w.Frames(1);
        page = w.Get<Story_ShopPage>("Shop");
        engine::GameObject& shop = w.world().CreateObject("CurrencyShop");
        // Registering a callback of its own lets the test count requests for the coin shop. It
        // captures the fixture, so it is good only while the fixture lives.
        CurrencyShopHook::Register(shop.AddComponent<engine::Text>(),
                                   [this](CurrencyDB::CurrencyType) { opened++; });
    }
    void Ask(std::int32_t price) {
        page->Ask("art/lock.svg", "قفل نو$با دو کلید", price,
                  [this](bool r) { results.push_back(r); });
    }
    bool Showing() const { return page->gameObject().activeSelf(); }

    TestWorld w;
    Story_ShopPage* page = nullptr;
    std::vector<bool> results;
    int opened = 0;
};

TEST_F(ShopPageTest, ShowsTheItemWithItsPriceGrouped) {
    Ask(1500);
    EXPECT_TRUE(Showing());
    EXPECT_EQ(w.Get<engine::Image>("Shop/Icon")->sprite, "art/lock.svg");
    const engine::Text* title = w.Get<engine::Text>("Shop/Title");
    // The `$` in the item's name comes out as a line break.
    EXPECT_EQ(title->text, "قفل نو\nبا دو کلید");
    // Each line is shaped alone and the results are joined, so the first line stays on top.
    EXPECT_EQ(title->Shown(),
              PersianLang::GetText("قفل نو") + "\n" + PersianLang::GetText("با دو کلید"));
    // The grouped amount reads left to right inside the shaped line.
    EXPECT_EQ(w.Get<engine::Text>("Shop/Price")->text, "خرید با 1,500 سکه");
    EXPECT_EQ(w.Get<engine::Text>("Shop/Price")->Shown(), "ﻪﮑﺳ 1,500 ﺎﺑ ﺪﯾﺮﺧ");
    w.Seconds(1);
    // One second at rotateSpeed 90 makes 90 degrees; a frame of 1/30 second turns the sparkle by
    // 3, which the tolerance of 4 covers.
    EXPECT_NEAR(w.Find("Shop/Sparkle")->transform.localRotation, 90, 4);
}

TEST_F(ShopPageTest, BuyingTakesTheCoinsAndAnswersOnce) {
    Ask(150);
    w.Tap("Shop");  // no button: nothing happens
    page->OnBuyClick();
    EXPECT_EQ(CoinSystem::Coin(), 850);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(Showing());
    // The ask has been answered, so neither click finds anything to do: a second payment would
    // leave 700, and a second answer would make `results` longer.
    page->OnBuyClick();
    page->OnCancelClick();
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(CoinSystem::Coin(), 850);
}

TEST_F(ShopPageTest, TooFewCoinsOpenTheCoinShopAndTheAskStays) {
    Ask(1200);
    page->OnBuyClick();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(Showing());
    // No answer is given yet, neither true nor false: the caller goes on waiting while the player
    // may get more coins.
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(CoinSystem::Coin(), 1000);
    // The error label is kept for a payment that fails to save; a short balance opens the coin
    // shop instead.
    EXPECT_FALSE(w.Find("Shop/Error")->activeSelf());
    // Cancelling is what finally answers the waiting ask, with false.
    page->OnCancelClick();
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(Showing());
}

TEST_F(ShopPageTest, APurchaseThatCannotBeSavedIsNoPurchase) {
    Ask(150);
    // The balance of 1000 would cover the price of 150, so the refused write is the only thing
    // that can stop this purchase.
    w.protectedStore.FailWrites(true);
    page->OnBuyClick();
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(Showing());
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(w.Find("Shop/Error")->activeSelf());
    EXPECT_TRUE(w.Logged("Story_ShopPage: the coins could not be taken; nothing bought"));

    w.protectedStore.FailWrites(false);
    // The same ask is bought again without a new Ask(). A balance of 850 shows that the failed
    // attempt took nothing; had it kept its 150, 700 would be left.
    page->OnBuyClick();
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(CoinSystem::Coin(), 850);
}

// Fixture for a task board in a small story scene, which is moved along by calling ReachCheckPoint
// on the story data.
class TaskBoardTest : public ::testing::Test {
protected:
    // Builds one episode with a checkpoint for each task, named C0, C1 and so on, so the order of
    // `tasks` is the order in which ReachCheckPoint goes through them. The board is loaded in the
    // same scene and `b` is looked up after its first frame.
    void Load(const std::vector<std::string>& tasks) {
        json cps = json::array();
        for (std::size_t i = 0; i < tasks.size(); ++i)
            cps.push_back({{"Name", "C" + std::to_string(i)},
                           {"InGameTask", tasks[i]},
                           {"SpawnCustomPos", false},
                           {"CustomX", 0},
                           {"EnvironmentIndex", 0}});
        json episodes = json::array({{{"Name", "E01"},
                                      {"CheckPoints", cps},
                                      {"Data", storytest::CheckPointAsset("E01", {})}}});
        json board = {{"name", "Board"},
                      {"components",
                       {{{"type", "Story_TaskBoard"},
                         {"_gradiantObj", "Board/Back"},
                         {"_taskText", "Board/Text"}}}},
                      {"children", {{{"name", "Back"}}, Label("Text")}}};
        ASSERT_TRUE(w.LoadJson(storytest::StoryScene(episodes, {board})));
        w.Frames(1);
        b = w.Get<Story_TaskBoard>("Board");
    }
    std::string Shown() const { return w.Get<engine::Text>("Board/Text")->Shown(); }
    bool Back() const { return w.Find("Board/Back")->activeSelf(); }

    TestWorld w;
    Story_TaskBoard* b = nullptr;
};

TEST_F(TaskBoardTest, FollowsTheCheckpointsTask) {
    Load({"به ملوک‌خانم سلام کن", "به ملوک‌خانم سلام کن", "",
          "به خانه برگرد"});
    // Nothing has been reached yet: the board takes up the first checkpoint's task when the scene
    // starts.
    EXPECT_EQ(Shown(), PersianLang::GetText("به ملوک‌خانم سلام کن"));
    EXPECT_TRUE(Back());

    StoryData::Instance()->ReachCheckPoint(false);  // the same task: nothing changes
    EXPECT_EQ(b->nextText, "به ملوک‌خانم سلام کن");
    // At C2 the backing is switched off along with the text, so no bare board is left on screen.
    StoryData::Instance()->ReachCheckPoint(false);
    EXPECT_FALSE(Back());
    EXPECT_EQ(Shown(), "");
    // C3 has a task again, which must bring the backing back as well as the words.
    StoryData::Instance()->ReachCheckPoint(false);
    EXPECT_TRUE(Back());
    EXPECT_EQ(Shown(), PersianLang::GetText("به خانه برگرد"));
}

TEST_F(TaskBoardTest, TheDanceSwapsTheTextOnlyWhenTheTaskChanges) {
    Load({"الف", "الف", "ب"});
    engine::GameObject* o = w.Find("Board");
    auto& animator = o->AddComponent<engine::Animator>();
    // The scene gives the board no animator, and then the text changes at once, as the test above
    // relies on. With one set, a new task only starts the dance and waits in `nextText`.
    b->_baseAnimator = &animator;
    StoryData::Instance()->ReachCheckPoint(false);
    // C0 and C1 carry the same words, so moving between them must not start the dance.
    EXPECT_FALSE(animator.GetBool("Dance"));
    StoryData::Instance()->ReachCheckPoint(false);
    EXPECT_EQ(b->nextText, "ب");
    EXPECT_TRUE(animator.GetBool("Dance"));
    EXPECT_EQ(Shown(), PersianLang::GetText("الف"));  // until the animation's event
    // The test makes the call that the animation's event would make; only this moves `nextText`
    // onto the label.
    b->ChangeText();
    EXPECT_EQ(Shown(), PersianLang::GetText("ب"));
}

}  // namespace
