/*
 * Runs MainManager inside a loaded core scene and checks the traces it leaves: mixer levels, saved
 * preferences, log lines, started intents and opened URLs. The fixture fills the process-wide
 * GameSettings and puts a recording Java bridge and URL opener in place before each test body
 * runs. Most tests then call Start(), which returns the live manager once the menu is up, while
 * the mute test loads the scene itself because its saved values must be there first. Log counts
 * add up over a whole test, so checks on scene loads compare against a count taken beforehand.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "core/Core.h"
#include "core/GameSettings.h"
#include "core/MainManager.h"
#include "core/NecessaryInfo.h"
#include "core/SavedKeys.h"
#include "core/Scenes.h"
#include "core/StorySceneTable.h"
#include "economy/CoinSystem.h"
#include "platform/audio/AudioMixer.h"
#include "platform/device/JavaBridge.h"
#include "platform/device/OpenURL.h"

namespace {

// Reads one mixer parameter in decibels. The variable starts at 1, which no test here expects, so
// a lookup that fails and leaves it alone cannot pass for muted (-80) or full level (0).
float Mixer(const char* parameter) {
    float db = 1;
    EXPECT_TRUE(engine::AudioMixer::GetFloat(parameter, db)) << parameter;
    return db;
}

// A story table of one entry.
struct OneEntryTable : StorySceneTable {
    // Entry 0 leads to the menu and every other number has no scene, which gives the PlayStory
    // test one entry that loads and others that are refused.
    std::optional<SceneEnum> StoryScene(std::int32_t episode) const override {
        return episode == 0 ? std::optional(SceneEnum::Menu) : std::nullopt;
    }
};

class MainManagerTest : public ::testing::Test {
protected:
    // The settings are filled before a test loads the core scene, so they are already in place
    // when its objects wake. Resetting first keeps values left by another test in the same process
    // out of this one.
    void SetUp() override {
        GameSettings::Reset();
        GameSettings& s = GameSettings::Current();
        s.CafeBazaarLink = "https://cafebazaar.example/app/game";
        s.MyketLink = "https://myket.example/app/game";
        s.CafeBazaarRatePageUrl = "bazaar://details?id=game";
        s.MyketRatePageUrl = "https://myket.example/rate/game";
        device::JavaBridge::Install(&java);
        device::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    // Both hooks point into this fixture: the bridge is its member and the opener captures `this`.
    // They are detached here because members are destroyed after TearDown, and a later call
    // through either would reach a dead object.
    void TearDown() override {
        device::JavaBridge::Install(nullptr);
        device::SetUrlOpener(nullptr);
        GameSettings::Reset();
    }

    // The core scene, up and showing the menu.
    MainManager& Start() {
        // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and cannot
        // be used in a function that returns a reference.
        EXPECT_TRUE(w.LoadScene("Core"));
        EXPECT_TRUE(w.StepUntil([] { return Scenes::CurrentScene() == SceneEnum::Menu; }));
        w.Seconds(1);
        return *MainManager::Instance();
    }
    // Steps until the black page has come and gone over a scene change.
    void AwaitSceneChange() {
        // The count is taken on entry, so only a load logged after this call ends the wait. Call
        // it straight after the action that starts the change, before stepping any frames.
        int loads = w.Count("Scene loaded: ");
        ASSERT_TRUE(w.StepUntil([&] { return w.Count("Scene loaded: ") > loads; }));
    }

    TestWorld w;
    device::DesktopJavaBridge java;
    std::vector<std::string> opened;
};

TEST_F(MainManagerTest, SavedMuteSettingsHoldFromTheCoresFirstFrameAndApplyOnRefresh) {
    // Written before the scene is loaded, so the mixer can already be muted when it is read with
    // no frame stepped.
    w.plain.SetInt(SavedKeys::AudioVolume_Musics_Mute, 1);
    w.plain.SetInt(SavedKeys::AudioVolume_Dialogues_Mute, 1);
    ASSERT_TRUE(w.LoadScene("Core"));
    EXPECT_EQ(Mixer("Music"), -80) << "before the first frame";
    EXPECT_EQ(Mixer("Dialogue"), -80);
    w.Frames(1);
    EXPECT_EQ(Mixer("Music"), -80);

    // The setter saves the value and RefreshAudioMixer() carries it to the mixer. After the
    // refresh music is at 0 while dialogue stays at -80, because its own key still holds 1.
    MainManager::SetAudioVolume_Musics_Mute(false);
    EXPECT_EQ(Mixer("Music"), -80) << "writing the setting leaves the mixer alone";
    EXPECT_EQ(w.plain.GetInt(SavedKeys::AudioVolume_Musics_Mute, -1), 0);
    MainManager::Instance()->RefreshAudioMixer();
    EXPECT_EQ(Mixer("Music"), 0);
    EXPECT_EQ(Mixer("Dialogue"), -80);

    w.plain.SetInt(SavedKeys::AudioVolume_Dialogues_Mute, 2);
    EXPECT_FALSE(MainManager::AudioVolume_Dialogues_Mute()) << "only a stored 1 reads as muted";
}

TEST_F(MainManagerTest, PlayStoryClearsTheCarMuteWhetherOrNotItCanEnter) {
    MainManager& m = Start();
    // In place of the core scene's own story table.
    const StorySceneTable* coreTable = StorySceneTable::Instance();
    ASSERT_NE(coreTable, nullptr);
    // The core's table is taken out first so that the one-entry table can register in its place.
    // That table is a local variable, so it has to be unregistered before the test returns.
    StorySceneTable::Unregister(*coreTable);
    OneEntryTable table;
    ASSERT_TRUE(StorySceneTable::Register(table));
    struct Case {
        std::int32_t entry;
        bool enters;
    };
    for (const Case c : {Case{0, true}, Case{5, false}, Case{-1, false}}) {
        m.MuteCars();
        ASSERT_EQ(Mixer("Car"), -80);
        // Start() has already loaded the menu once, so a load for this case shows only as a rise
        // above this count.
        const int loads = w.Count("Scene loaded: Menu");
        m.SetStoryEpisode(c.entry);
        m.PlayStory();
        EXPECT_EQ(Mixer("Car"), 0) << "entry " << c.entry;
        w.Seconds(2);
        EXPECT_EQ(w.Count("Scene loaded: Menu") > loads, c.enters) << "entry " << c.entry;
        EXPECT_EQ(w.Logged("PlayStory: no story scene for entry " + std::to_string(c.entry)),
                  !c.enters);
    }
    StorySceneTable::Unregister(table);
    StorySceneTable::Register(*coreTable);

    m.MuteCars();
    m.PlayStory();
    EXPECT_EQ(Mixer("Car"), 0) << "no story table loaded";
}

TEST_F(MainManagerTest, AMarketGameIsCountedAndLoadedAndNeverWithoutScenes) {
    MainManager& m = Start();
    // With no scenes to pick from, the call logs one line, leaves the play count at 0 and must not
    // leave the screen black.
    m._scenes.clear();
    m.PlayMarketGame();
    EXPECT_EQ(w.Count("PlayMarketGame: no market game scenes are set"), 1);
    EXPECT_EQ(MainManager::MarketPlayingCount(), 0);
    w.Seconds(2);
    EXPECT_FALSE(Core::Instance() && Core::Instance()->BlackPageRefrence->IsBlack());

    // A single entry makes the choice of scene certain. The first change is awaited before the
    // second call, and the total of 2 is then read from the saved key itself.
    m._scenes = {SceneEnum::Menu};
    m.PlayMarketGame();
    EXPECT_EQ(MainManager::MarketPlayingCount(), 1);
    AwaitSceneChange();
    m.PlayMarketGame();
    EXPECT_EQ(w.plain.GetInt(SavedKeys::MarketPlayingCount, 0), 2);
}

TEST_F(MainManagerTest, OnlyAnArmedRunMarksMarketGamesAsPlayed) {
    MainManager& m = Start();
    m.OnPlayedMarketGame();
    EXPECT_FALSE(m.MarketGamePlayed);
    m.SetEventForEndMarketGame();
    m.OnPlayedMarketGame();
    EXPECT_TRUE(m.MarketGamePlayed);
    // Cleared by hand, so the next true can only come from the second OnPlayedMarketGame() call,
    // made without arming again.
    m.MarketGamePlayed = false;
    m.OnPlayedMarketGame();
    EXPECT_TRUE(m.MarketGamePlayed) << "stays armed for every later market game";
}

TEST_F(MainManagerTest, StoreLinksAndTheRatingPageFollowTheMarket) {
    MainManager& m = Start();

    // The market is switched while the manager is running, so each call must read the current
    // setting. One market's rating page goes out as an Android intent through the bridge, the
    // other's through the URL opener.
    GameSettings::Current().Store = Stores::CafeBazaar;
    EXPECT_EQ(m.GetStoreURL(), "https://cafebazaar.example/app/game");
    m.OpenRateWindow();
    ASSERT_EQ(java.StartedIntents().size(), 1u);
    EXPECT_EQ(java.StartedIntents()[0].action, "android.intent.action.EDIT");
    EXPECT_EQ(java.StartedIntents()[0].data, "bazaar://details?id=game");
    EXPECT_TRUE(
        w.Logged("would start intent class=android.content.Intent "
                 "action=android.intent.action.EDIT data=bazaar://details?id=game"));
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(java.LiveObjects(), 0u) << "the Uri, the intent and the activity are let go";

    GameSettings::Current().Store = Stores::Myket;
    EXPECT_EQ(m.GetStoreURL(), "https://myket.example/app/game");
    m.OpenRateWindow();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://myket.example/rate/game"}));
    EXPECT_EQ(java.StartedIntents().size(), 1u);

    // A value treated as neither market gives an empty link and opens nothing: both counts stay at
    // the 1 left by the calls above.
    GameSettings::Current().Store = static_cast<Stores>(7);
    EXPECT_EQ(m.GetStoreURL(), "");
    m.OpenRateWindow();
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(java.StartedIntents().size(), 1u);
}

TEST_F(MainManagerTest, RatingPagesOfTheWrongKindAreRefused) {
    MainManager& m = Start();
    NecessaryInfo& info = *NecessaryInfo::Instance();
    // Replaces the addresses on the live NecessaryInfo, after the scene is up. Each market then
    // gets one it must turn down, and the two error lines are one for each refused call.
    info.CafeBazaarRatePageUrl = "intent://evil#Intent;end";
    info.MyketRatePageUrl = "file:///data/secret";

    GameSettings::Current().Store = Stores::CafeBazaar;
    m.OpenRateWindow();
    GameSettings::Current().Store = Stores::Myket;
    m.OpenRateWindow();

    EXPECT_TRUE(java.StartedIntents().empty());
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(w.ErrorLines(), 2);
}

TEST_F(MainManagerTest, CoinsGoThroughTheCoinKeeperAndFailWithoutOne) {
    MainManager& m = Start();
    // The menu carries the coin boards; take them away to see the manager without a keeper.
    if (engine::GameObject* hud = w.Find("CoinHud")) w.world().Destroy(*hud);
    w.Frames(1);
    std::vector<bool> results;
    // Results are kept in call order across both halves of the test, so the final list still
    // begins with the false from before the keeper existed. The first check follows with no frame
    // between, so the callback must run within UseCoin().
    auto record = [&](bool ok) { results.push_back(ok); };
    m.UseCoin(10, record);
    EXPECT_EQ(results, (std::vector<bool>{false})) << "no coin keeper in the core scene";
    m.AddCoin(5);
    EXPECT_TRUE(w.Logged("AddCoin: no coin system"));

    ASSERT_TRUE(
        w.LoadJson({{"objects", {{{"name", "Hud"}, {"components", {{{"type", "CoinSystem"}}}}}}}},
                   "Hud", engine::LoadSceneMode::Additive));
    // Worked from the opening balance: +5 and -20 leave start - 15. The last request, start + 100,
    // is more than that, so it reports false and takes nothing.
    const std::int32_t start = CoinSystem::Coin();
    m.AddCoin(5);
    m.UseCoin(20, record);
    m.UseCoin(start + 100, record);
    EXPECT_EQ(results, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(CoinSystem::Coin(), start - 15);
}

}  // namespace
