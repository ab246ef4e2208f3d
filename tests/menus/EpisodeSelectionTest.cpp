/*
 * Drives the episode window of the shipped menu by pointer taps, from a cold start through to the
 * story scene. The tests set up progress in two places: the saved position, written before the
 * core loads, and the done marks, set once the episodes exist but before the window is opened.
 * What the window then offers is read from its locks, ticks and start label. Choosing an episode
 * is followed into the saved position and the scene change.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestWorld.h"
#include "core/MainManager.h"
#include "core/SavedKeys.h"
#include "core/Scenes.h"
#include "core/UserData.h"
#include "menus/Menu.h"
#include "menus/Menu_SelectEpisode.h"
#include "menus/MessageBox.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "story/Episodes.h"
#include "story/SavedPosition.h"

namespace {

constexpr const char* kWindow = "Menu/Canvas/SelectEpisode";
constexpr const char* kPanel = "Menu/Canvas/SelectEpisode/Panel";

// The shipped menu, reached from a cold start in the core, driven by the pointer.
class EpisodeSelection : public ::testing::Test {
protected:
    void Start() {
        ASSERT_TRUE(w.LoadScene("Core"));
        ASSERT_TRUE(w.StepUntil([] { return Scenes::CurrentScene() == SceneEnum::Menu; }));
        w.Seconds(1);
        Tap("Menu/Canvas/FirstScreen");
        w.Seconds(0.5f);  // the buttons fade in, and take taps once they show
    }
    void Tap(const std::string& path) { ASSERT_TRUE(w.PointerTap(path)) << path; }
    // A path that finds nothing counts as inactive, and so does an object that is switched on
    // under a parent that is off.
    bool Active(const std::string& path) const {
        const engine::GameObject* o = w.Find(path);
        return o && o->activeInHierarchy();
    }
    // Buttons are numbered from 1, while SetDone and GameEpisodes count from 0: Button(2, "Lock")
    // belongs to GameEpisodes[1].
    std::string Button(int episode, const char* part) const {
        return std::string(kPanel) + "/Episode" + std::to_string(episode) + "/" + part;
    }
    void SetDone(int episode) {
        Episodes::Instance()->GameEpisodes[static_cast<std::size_t>(episode)].SetIsDone(true);
    }

    TestWorld w;
};

TEST_F(EpisodeSelection, AFreshProfileOffersTheFirstEpisodeAndLocksTheOthers) {
    Start();
    EXPECT_FALSE(Active(kWindow));
    Tap("Menu/Canvas/SecondScreen/PlayButton");
    ASSERT_TRUE(Active(kWindow));
    const std::string first = Episodes::Instance()->GameEpisodes[0].FarsiName;
    EXPECT_EQ(w.Get<engine::Text>(std::string(kPanel) + "/Start/Label")->text, "شروع " + first);
    for (int i = 1; i <= 3; ++i) {
        // Episode 1 is open from the start, so the lock is expected on 2 and 3 only.
        EXPECT_EQ(Active(Button(i, "Lock")), i > 1) << i;
        EXPECT_FALSE(Active(Button(i, "Tick"))) << i;
    }

    // A locked episode says so and starts nothing.
    Tap(std::string(kPanel) + "/Episode2");
    EXPECT_EQ(w.Get<engine::Text>("Core/MessageBox/Window/Panel/Up")->text,
              Menu_SelectEpisode_Button::kLockedLine1);
    Tap("Core/MessageBox/Window/Panel/Ok");

    Tap(std::string(kPanel) + "/Start");
    ASSERT_TRUE(w.StepUntil([] { return Scenes::CurrentScene() == SceneEnum::Story_City; }));
}

TEST_F(EpisodeSelection, AfterAnEpisodeItIsTickedTheNextIsOfferedAndARestartAsksFirst) {
    // Episode 1 done, episode 2 under way at its third checkpoint.
    story::SavedPosition::SetPosition("Main", 1, 2);
    Start();
    SetDone(0);
    Tap("Menu/Canvas/SecondScreen/PlayButton");
    EXPECT_TRUE(Active(Button(1, "Tick")));
    // A finished episode opens just the one after it; the third stays locked because the second is
    // not done.
    EXPECT_FALSE(Active(Button(2, "Lock")));
    EXPECT_TRUE(Active(Button(3, "Lock")));
    const std::string second = Episodes::Instance()->GameEpisodes[1].FarsiName;
    // The label now has the word for continuing instead of the one for starting, since a position
    // inside this episode is saved.
    EXPECT_EQ(w.Get<engine::Text>(std::string(kPanel) + "/Start/Label")->text, "ادامهٔ " + second);

    // No keeps the position; yes starts the first episode at its first checkpoint and leaves
    // the second unlocked.
    Tap(std::string(kPanel) + "/Episode1");
    // The No button tells this question apart from the plain notice of a locked episode, which is
    // closed with Ok.
    ASSERT_TRUE(Active("Core/MessageBox/Window/Panel/No"));
    Tap("Core/MessageBox/Window/Panel/No");
    EXPECT_EQ(story::SavedPosition::Episode("Main"), 1);
    EXPECT_EQ(story::SavedPosition::CheckPoint("Main"), 2);
    Tap(std::string(kPanel) + "/Episode1");
    Tap("Core/MessageBox/Window/Panel/Yes");
    // The position is already rewritten before the wait for the story scene.
    EXPECT_EQ(story::SavedPosition::Episode("Main"), 0);
    EXPECT_EQ(story::SavedPosition::CheckPoint("Main"), 0);
    ASSERT_TRUE(w.StepUntil([] { return Scenes::CurrentScene() == SceneEnum::Story_City; }));
    // Restarting moves the position but keeps the done mark of E01, and that mark is what holds
    // the second episode open.
    EXPECT_TRUE(UserData::GetBool(SavedKeys::EpisodeDoneKey("E01"), false));
}

TEST_F(EpisodeSelection, BackFromTheStoryTheMenuOpensOnTheEpisodes) {
    Start();
    MainManager::Instance()->GoToMenu_SelectEpisode();
    // The instance is tested first because the old menu goes away during the reload and there may
    // be none for some frames.
    ASSERT_TRUE(w.StepUntil([&] { return Menu::Instance() && Active(kWindow); }, 10));
    // The request is used up once the window has opened; left set, it would open the episodes on
    // the next ordinary visit too.
    EXPECT_FALSE(MainManager::Instance()->GoToEpisodes);
    EXPECT_TRUE(Menu::Instance()->OnSecondScreen());
    EXPECT_FALSE(Active("Menu/Canvas/FirstScreen"));
    EXPECT_TRUE(Active("Menu/Canvas/SecondScreen"));
}

}  // namespace
