#include <gtest/gtest.h>

#include "TestWorld.h"
#include "addons/TutManager.h"
#include "core/MainManager.h"
#include "core/Scenes.h"
#include "platform/engine/Time.h"

namespace {

// The game's own cleaning workplace, reached the way the street's work point reaches it.
TEST(WorkplaceScene, TheMarketGameOfTheCoreOpensTheCleaningRoundAndMarksItPlayed) {
    TestWorld w;
    ASSERT_TRUE(w.LoadScene("Core"));
    ASSERT_TRUE(w.StepUntil([] { return Scenes::CurrentScene() == SceneEnum::Menu; }));
    MainManager& main = *MainManager::Instance();
    main.SetEventForEndMarketGame();
    main.PlayMarketGame();
    ASSERT_TRUE(w.StepUntil([] { return Scenes::CurrentScene() == SceneEnum::GamePlay_1; }));
    EXPECT_TRUE(main.MarketGamePlayed);
    EXPECT_EQ(MainManager::MarketPlayingCount(), 1);
    ASSERT_NE(TutManager::instance(), nullptr);
    EXPECT_TRUE(TutManager::instance()->isInTutorial) << "the first visit starts with the tutorial";
    EXPECT_TRUE(w.Find("GamePlay_1/Places/Floor3/Dirt")->activeSelf());
    EXPECT_EQ(w.ErrorLines(), 0);
}

TEST(WorkplaceScene, AfterTheTutorialTheRoundRunsAndEndsFrozenOnItsIncome) {
    TestWorld w;
    w.plain.SetInt("GamePlay_1", 1);
    ASSERT_TRUE(w.LoadScene("GamePlay_1"));
    ASSERT_TRUE(w.StepUntil([] { return Scenes::CurrentScene() == SceneEnum::GamePlay_1; }, 15));
    EXPECT_FALSE(w.Find("Canvas/TutPanel")->activeSelf());
    EXPECT_FALSE(w.Find("Places/Floor3/Dirt")->activeSelf());
    ASSERT_TRUE(w.StepUntil([&] { return w.Find("Canvas/GameOver")->activeSelf(); }, 110));
    EXPECT_EQ(w.Get<engine::Text>("Canvas/GameOver/Panel/Income")->text, "0");
    EXPECT_EQ(engine::Time::timeScale(), 0);
    ASSERT_TRUE(w.Tap("Canvas/GameOver/Panel/Again"));
    EXPECT_EQ(engine::Time::timeScale(), 1);
    ASSERT_TRUE(w.StepUntil([&] { return w.Find("Canvas/TimerBoard/Text") &&
                                         w.Get<engine::Text>("Canvas/TimerBoard/Text")->text == "01:40"; }));
}

}  // namespace
