/*
 * Drives changes of scene in a simulated world and checks three things: what was loaded, what was
 * announced and whether the black page is out of the way. The fixture subscribes to the scene
 * event and collects each announcement in `shown`, while the order of loads is read back from the
 * captured log, so a scene that was loaded can be told from one that was shown. The flow tests
 * start cold, wait for the first announcement and only then ask for loads, fades or hides. A test
 * that waits for a further change clears `shown` first, because the waits look at its size.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "core/Core.h"
#include "core/ErrorScreen.h"
#include "core/MainMusic.h"
#include "core/SceneController.h"
#include "core/Scenes.h"
#include "core/SplashScene.h"
#include "menus/MessageBox.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace {

// A scene controller that counts its start-ups, and the full ones that found the core.
class CountingController : public SceneController {
public:
    // The counts are static because one cold start can go through several controllers, each gone
    // with its scene.
    static inline int startUps = 0;
    static inline int fullStartUps = 0;
    // The first count comes before the base start-up, so a start that ends at the core check is
    // counted too. The second is reached only with the core in place, which is how a cold start in
    // Market gives 2 and 1.
    void Start() override {
        ++startUps;
        SceneController::Start();
        if (!CoreObjectsPresent()) return;
        ++fullStartUps;
    }
};

class SceneFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The type has to be registered before the first load, since components are made from the
        // type names in the scene data.
        engine::ComponentRegistry::Global().Register<CountingController>("CountingController");
        // Static counts outlive a test, so they are set back for the next one in the same process.
        CountingController::startUps = CountingController::fullStartUps = 0;
        Scenes::OnLoadSceneEvent().Add([this](SceneEnum s) { shown.push_back(s); });
    }

    // Cold start in `scene`, then steps until that scene has been shown.
    void ColdStart(const std::string& scene) {
        // A failed ASSERT leaves only this helper, not the test that called it. What follows in
        // the test then runs without a shown scene.
        ASSERT_TRUE(w.LoadScene(scene));
        ASSERT_TRUE(w.StepUntil([&] { return !shown.empty(); }));
    }

    // Gives the loads in log order, repeats included. The prefix "Scene loaded: " is 14 characters
    // long, so "Scene loaded: Market" is cut to "Market".
    std::vector<std::string> SceneLines() const {
        std::vector<std::string> out;
        for (const auto& line : engine::Log::Captured()) {
            if (line.text.starts_with("Scene loaded: ")) out.push_back(line.text.substr(14));
        }
        return out;
    }

    // This and `Page` dereference the core's single instances, so they may be used only after the
    // Core scene has loaded.
    engine::AudioSource& Music() { return *MainMusic::Instance()->MyAudioSource; }
    BlackPage& Page() { return *Core::Instance()->BlackPageRefrence; }
    // Clear, and the black object off.
    bool PageLifted() { return !Page().IsBlack() && !w.Find("Core/BlackPage/Fader")->activeSelf(); }

    TestWorld w;
    std::vector<SceneEnum> shown;
};

// Market is loaded first without the core, which sends the game through Core and back to Market.
// The scene is therefore loaded twice but announced once, and only the second controller gets past
// the core check.
TEST_F(SceneFlowTest, ColdStartInAControlledSceneComesBackBehindTheBlackPage) {
    ColdStart("Market");
    EXPECT_THAT(SceneLines(), ::testing::ElementsAre("Market", "Core", "Market"));
    EXPECT_EQ(CountingController::startUps, 2);
    EXPECT_EQ(CountingController::fullStartUps, 1) << "the first start-up stops at the core check";
    EXPECT_EQ(Scenes::CurrentScene(), SceneEnum::Market);
    EXPECT_THAT(shown, ::testing::ElementsAre(SceneEnum::Market));
    EXPECT_FALSE(Core::Instance()->BlackPageRefrence->IsBlack());
    EXPECT_FALSE(w.Find("Core/BlackPage/Fader")->activeSelf()) << "page off once clear";
    EXPECT_EQ(engine::Time::targetFrameRate(), 30);
    EXPECT_EQ(engine::Time::vSyncCount(), 0);
}

// With no earlier scene to come back to, the core goes on to the menu, and Core itself is never
// announced.
TEST_F(SceneFlowTest, ColdStartInTheCoreOpensTheMenu) {
    ColdStart("Core");
    EXPECT_THAT(SceneLines(), ::testing::ElementsAre("Core", "Menu"));
    EXPECT_EQ(Scenes::CurrentScene(), SceneEnum::Menu);
    EXPECT_THAT(shown, ::testing::ElementsAre(SceneEnum::Menu));
    EXPECT_TRUE(PageLifted());
    // Core is also the starting value of LastScene: only a second report shows that the
    // menu's report moved it along.
    shown.clear();
    Scenes::Load(SceneEnum::Market, true);
    ASSERT_TRUE(w.StepUntil([&] { return !shown.empty(); }));
    EXPECT_EQ(Scenes::LastScene(), SceneEnum::Menu);
    EXPECT_EQ(Scenes::CurrentScene(), SceneEnum::Market);
}

// A handler of the scene event may itself ask for a load. The request arrives while the change to
// Market is still being finished and must not be lost.
TEST_F(SceneFlowTest, ALoadAskedForWhenASceneIsShownHappens) {
    ColdStart("Core");
    Scenes::OnLoadSceneEvent().Add([](SceneEnum s) {
        // The check on Market ends the chain: without it the announcement of Story_City would ask
        // for yet another load.
        if (s == SceneEnum::Market) Scenes::Load(SceneEnum::Story_City, true);
    });
    shown.clear();
    Scenes::Load(SceneEnum::Market, true);
    // Waiting for a non-empty list would stop at Market, before the load asked for by the handler
    // is done.
    ASSERT_TRUE(w.StepUntil([&] { return shown.size() == 2; }));
    EXPECT_THAT(shown, ::testing::ElementsAre(SceneEnum::Market, SceneEnum::Story_City));
    EXPECT_THAT(SceneLines(), ::testing::ElementsAre("Core", "Menu", "Market", "Story_City"));
    EXPECT_TRUE(PageLifted());
}

// Both cases run in one world, one after the other, so the second also shows that the first
// failure left the menu, the page and the message box usable.
TEST_F(SceneFlowTest, ASceneThatFailsToLoadLiftsThePageAndTellsThePlayer) {
    struct Case {
        const char* what;
        std::function<void()> load;
    };
    // Each load sits in the callback of `Show`, which runs when the fade to black has ended. The
    // failure thus happens behind a black page that somebody has to lift.
    const Case cases[] = {
        // Every member of the scene table has its scene by now: a name outside it.
        {"no such scene",
         [] {
             Core::Instance()->BlackPageRefrence->Show([] { Scenes::LoadScene("NoSuchScene"); },
                                                       true);
         }},
        {"a broken scene file behind an episode script's own fade",
         [] {
             Core::Instance()->BlackPageRefrence->Show([] { Scenes::LoadScene("Broken"); }, true);
         }},
    };
    ColdStart("Core");
    MessageBox& box = *MessageBox::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Log and announcements are emptied for each case, so the single error line expected below
        // belongs to this case alone.
        engine::Log::ClearCaptured();
        shown.clear();
        c.load();
        ASSERT_TRUE(w.StepUntil([&] { return !Page().IsBlack(); }));
        // `PageLifted` also needs the fader object switched off, so the page gets a second more
        // after it stops being black.
        w.Seconds(1);
        EXPECT_TRUE(PageLifted());
        EXPECT_EQ(w.ErrorLines(), 1) << "the loader's line";
        EXPECT_TRUE(w.Logged("Scenes: the scene did not load; staying in Menu"));
        // A failed load must leave the old scene in place: the menu is still the active scene, and
        // as it never went away it is not announced again.
        EXPECT_EQ(w.world().ActiveScene()->name(), "Menu");
        EXPECT_EQ(Scenes::CurrentScene(), SceneEnum::Menu);
        EXPECT_TRUE(shown.empty()) << "the menu was not newly shown";
        ASSERT_TRUE(box.IsShowing());
        EXPECT_FALSE(box.UpLineText->text.empty());
        EXPECT_FALSE(box.DownLineText->text.empty());
        // Closing the box here matters for the next case, whose `IsShowing` check would otherwise
        // pass on the old message.
        EXPECT_TRUE(w.Tap("Core/MessageBox/Window/Panel/Ok"));
        EXPECT_FALSE(box.IsShowing());
    }
    // The game goes on: the next change of scene works.
    Scenes::Load(SceneEnum::Market, true);
    ASSERT_TRUE(w.StepUntil([&] { return !shown.empty(); }));
    EXPECT_THAT(shown, ::testing::ElementsAre(SceneEnum::Market));
}

// The Core holds the message box; when the Core itself is refused (here a broken scene in its
// place after the splash), the program's own screen says so instead of leaving black.
TEST_F(SceneFlowTest, WhenTheCoreCannotLoadTheProgramsOwnScreenTellsThePlayer) {
    // A scene of one object, whose splash component names the broken scene as the next one. No
    // core is loaded at any time, so there is no message box to fall back on.
    ASSERT_TRUE(
        w.LoadJson({{"objects",
                     {{{"name", "Splash"},
                       {"components", {{{"type", "SplashScene"}, {"NextScene", "Broken"}}}}}}}},
                   "Splash"));
    // The splash is ended twice. The second failure must find the error screen already there and
    // not put another on top, and the splash object has to survive the first failure to be found
    // again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        w.world().FindObjectOfType<SplashScene>()->OnEnd();
        w.Frames(2);
    }
    ASSERT_NE(w.world().GetScene(ErrorScreen::kSceneName), nullptr);
    EXPECT_EQ(w.world().FindObjectsOfType<engine::Canvas>().size(), 1u) << "one screen, not two";
    const auto* line = w.Get<engine::Text>("ErrorScreen/ErrorScreen/Line1");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text, ErrorScreen::kLine1);
    // `text` holds the string as set and `Shown()` the string as drawn, so they differ only if
    // shaping has been applied.
    EXPECT_NE(line->Shown(), line->text) << "drawn shaped";
    EXPECT_EQ(w.Get<engine::Text>("ErrorScreen/ErrorScreen/Line2")->text, ErrorScreen::kLine2);
}

// A hide asked for through `Scenes` while a load waits behind the fade is logged and otherwise
// ignored. Carrying it out would lift the page over the old scene and announce the menu.
TEST_F(SceneFlowTest, HideBlackPageDuringTheFadeToBlackKeepsTheLoad) {
    ColdStart("Core");
    shown.clear();
    Scenes::Load(SceneEnum::Market, true);
    // Three frames land inside the fade: `IsBlack` is already true, but the load behind the fade
    // has not run yet.
    w.Frames(3);
    ASSERT_TRUE(Page().IsBlack());
    Scenes::HideBlackPage();
    EXPECT_TRUE(Page().IsBlack()) << "the page stays down for the load";
    EXPECT_TRUE(w.Logged("HideBlackPage: a change of scene is under way"));
    ASSERT_TRUE(w.StepUntil([&] { return !shown.empty(); }));
    EXPECT_THAT(shown, ::testing::ElementsAre(SceneEnum::Market)) << "the menu is not announced";
    EXPECT_THAT(SceneLines(), ::testing::ElementsAre("Core", "Menu", "Market"));
    w.Seconds(1);
    EXPECT_TRUE(PageLifted());
}

// Unlike the hide in `Scenes`, hiding the page directly wins over a fade in progress: the callback
// given to `Show` is dropped, not postponed.
TEST_F(SceneFlowTest, HidingThePageItselfDropsAFadeToBlackThatHasNotEnded) {
    ColdStart("Core");
    bool ran = false;
    Page().Show([&] { ran = true; }, true);
    w.Frames(3);
    Page().Hide({});
    EXPECT_TRUE(w.Logged("BlackPage: hidden before the fade to black ended"));
    // The wait gives a merely delayed callback time to run, so `ran` still being false means it
    // was dropped.
    w.Seconds(1);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(PageLifted());
    // Nothing is left pending: the scenes' own hide works again.
    shown.clear();
    // A fade still held as pending would make this call log and return, with no announcement. With
    // nothing pending it announces the current scene.
    Scenes::HideBlackPage();
    EXPECT_THAT(shown, ::testing::ElementsAre(SceneEnum::Menu));
}

// The later request replaces the one waiting behind the fade. Market shows up neither in the log
// nor among the announcements, so it was not even loaded for a moment.
TEST_F(SceneFlowTest, TwoLoadsDuringOneFadeLoadOnlyTheLater) {
    ColdStart("Core");
    shown.clear();
    Scenes::Load(SceneEnum::Market, true);
    w.Frames(3);
    ASSERT_TRUE(Core::Instance()->BlackPageRefrence->IsBlack());
    Scenes::Load(SceneEnum::Story_City, true);
    ASSERT_TRUE(w.StepUntil([&] { return !shown.empty(); }));
    EXPECT_THAT(SceneLines(), ::testing::ElementsAre("Core", "Menu", "Story_City"));
    EXPECT_THAT(shown, ::testing::ElementsAre(SceneEnum::Story_City));
}

// With a clear page and no load pending there is no fade to wait for. The event is raised inside
// the call, which is why no frame is stepped before the check.
TEST_F(SceneFlowTest, HideBlackPageWhenClearRaisesAtOnce) {
    ColdStart("Core");
    shown.clear();
    Scenes::HideBlackPage();
    EXPECT_THAT(shown, ::testing::ElementsAre(SceneEnum::Menu));
}

TEST_F(SceneFlowTest, MenuMusicFadesInOnMenuAndOutElsewhereButNotOnAdditiveLoads) {
    ColdStart("Core");
    // The extra tenth of a second carries the clock past the end of the fade, where the volume has
    // settled at its maximum.
    w.Seconds(MainMusic::Instance()->FadeTime + 0.1f);
    ASSERT_TRUE(Music().isPlaying());
    EXPECT_FLOAT_EQ(Music().volume, MainMusic::Instance()->MaxVolume);

    // An additive load puts a scene beside the menu and leaves the current scene as it is, so the
    // music has no reason to fade.
    Scenes::LoadAdditive("Overlay");
    w.Seconds(MainMusic::Instance()->FadeTime + 0.1f);
    EXPECT_NE(w.world().GetScene("Overlay"), nullptr);
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_FLOAT_EQ(Music().volume, MainMusic::Instance()->MaxVolume);
    EXPECT_EQ(Scenes::CurrentScene(), SceneEnum::Menu);

    shown.clear();
    Scenes::Load(SceneEnum::Market, true);
    ASSERT_TRUE(w.StepUntil([&] { return !shown.empty(); }));
    // The source stops only at the end of the fade-out, so the whole fade has to pass before
    // `isPlaying` is checked.
    w.Seconds(MainMusic::Instance()->FadeTime + 0.1f);
    EXPECT_FALSE(Music().isPlaying());

    shown.clear();
    Scenes::Load(SceneEnum::Menu, true);
    ASSERT_TRUE(w.StepUntil([&] { return !shown.empty(); }));
    // No fade time is waited for here: playback must already run when the menu is announced,
    // whatever volume the fade-in has reached.
    EXPECT_TRUE(Music().isPlaying());
}

// The values 10 and -1 are cast in because no member has them. A caller that gets an empty name
// knows there is no scene to load.
TEST(SceneNamesTest, NamesAreTheMembersAndEmptyOutsideTheEnumeration) {
    EXPECT_EQ(Scenes::GetSceneName(SceneEnum::Core), "Core");
    EXPECT_EQ(Scenes::GetSceneName(SceneEnum::Story_City), "Story_City");
    EXPECT_EQ(Scenes::GetSceneName(SceneEnum::GamePlay_5), "GamePlay_5");
    EXPECT_EQ(Scenes::GetSceneName(SceneEnum::Connection), "Connection");
    EXPECT_EQ(Scenes::GetSceneName(static_cast<SceneEnum>(10)), "");
    EXPECT_EQ(Scenes::GetSceneName(static_cast<SceneEnum>(-1)), "");
}

}  // namespace
