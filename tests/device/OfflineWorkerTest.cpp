/*
 * Checks what a worker earns while the game is closed, how the pay is collected and what survives
 * when the game is killed. Each start of the game is a fresh world opened on a copy of the saved
 * store, with a settable clock and a scripted ad network that belong to the fixture. A test moves
 * the recorded minute or the clock, opens the world again and reads the earnings. Collecting then
 * runs from the tap through a conversation, which the test ends itself, to a message box and the
 * payment.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "TestWorld.h"
#include "core/SavedKeys.h"
#include "core/Scenes.h"
#include "core/UserData.h"
#include "device/FootBoys.h"
#include "device/OfflineWorker.h"
#include "economy/CoinSystem.h"
#include "interaction/ConversationLink.h"
#include "online/Gifts.h"
#include "platform/device/WallClock.h"
#include "platform/services/ScriptedAdNetwork.h"
#include "platform/ui/Text.h"

namespace {

using nlohmann::json;

// 2027-01-02 12:00 in Tehran.
constexpr std::int64_t kNow = 1798885800;
// Offset from UTC in seconds: 3 hours and 30 minutes, 3 * 3600 + 30 * 60 = 12600.
constexpr std::int32_t kTehran = 12600;

// Two workers: the first earning 60 coins an hour up to 500, the second 120 up to 1000; their
// figures, the tap target beside each and one pay conversation of each kind.
json Street() {
    // The arrays run in parallel: index 0 of the rates, caps, figures, tap targets and
    // conversation packs belongs to the first worker, index 1 to the second. Both tap targets
    // start inactive, so one that is active was switched on by the code under test.
    return json::parse(R"({"objects": [
  {"name": "Worker", "components": [
    {"type": "OfflineWorker", "InComeInHour": [60, 120], "MaxInCome": [500, 1000]},
    {"type": "FootBoys", "Workers": ["Figure", "Figure1"],
     "GiveCoinInteract": ["Collect", "Collect1"],
     "ConPacks": [{"NormalPay": [{"Name": "Normal", "Dialogues": []}],
                   "LongTimePay": [{"Name": "Long", "Dialogues": []}]},
                  {"NormalPay": [{"Name": "Normal1", "Dialogues": []}],
                   "LongTimePay": [{"Name": "Long1", "Dialogues": []}]}]}]},
  {"name": "Figure"},
  {"name": "Figure1", "active": false},
  {"name": "Collect", "active": false},
  {"name": "Collect1", "active": false},
  {"prefab": "prefabs/CoinHud.json", "name": "CoinHud"}
]})");
}

class OfflineWorkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock.SetUtcOffset(kTehran);
        Open();
    }
    // The conversation handler captures this fixture, so it goes first. The world is then
    // destroyed while its clock is still installed, and the clock's pointer is cleared last.
    void TearDown() override {
        interaction::Conversations::Reset();
        w.reset();
        device::WallClock::Install(nullptr);
    }

    // The game started on the saved state `keep` (a new one when empty): the core and the
    // street with the worker, his conversations held until the test ends them.
    void Open(std::optional<store::MemoryStore> keep = std::nullopt) {
        // The old world must be gone before the new one is built; a plain assignment would
        // construct the new one first and let the old one's destructor run after it. `keep` is a
        // copy, so callers may pass the store of the world that is destroyed here.
        w.reset();
        w = std::make_unique<TestWorld>();
        // A new world puts back the system clock and no ad network.
        device::WallClock::Install(&clock);
        services::AdNetwork::Install(&ads);
        // The saved state goes in before the first scene loads, so the start-up already finds it.
        if (keep) w->protectedStore = *keep;
        ASSERT_TRUE(w->LoadScene("Core"));
        ASSERT_TRUE(w->StepUntil([] { return Scenes::CurrentScene() == SceneEnum::Menu; }));
        ASSERT_TRUE(w->LoadJson(Street(), "Street"));
        interaction::Conversations::Register(
            [this](const interaction::ConversationAsset& data, std::function<void(bool)> end) {
                // The conversation is noted but not ended. Its `end` callback is kept, so a test
                // can stop the game in the middle of it.
                played.push_back(data.Name());
                ending = std::move(end);
            });
        w->Seconds(0.5f);
    }
    // The game killed now and started again on what it had saved.
    void KillAndRestart() {
        const store::MemoryStore saved = w->protectedStore;
        // The callback belongs to the world being killed. Cleared, it also makes a later
        // `ASSERT_TRUE(ending)` prove that a new conversation has begun.
        ending = nullptr;
        Open(saved);
    }
    void AwayFor(std::int64_t minutes) {
        // Stores the current minute less the absence, as if it had been recorded then; it counts
        // from the next `Open`. A negative absence puts the record in the future.
        UserData::SetInt(SavedKeys::OWLs, static_cast<std::int32_t>(
                                              OfflineWorker::GetNowTime_InMinutes() - minutes));
    }

    // Collects the waiting earnings up to the message box.
    void CollectToTheQuestion() {
        // The tap starts the conversation, and only its end brings up the message box.
        w->Get<FootBoys>("Street/Worker")->OnGetCoinClick();
        ASSERT_TRUE(ending);
        ending(true);
        w->Frames(2);
        ASSERT_TRUE(w->Find("Core/MessageBox/Window")->activeInHierarchy());
    }
    std::string Shown(const std::string& line) {
        return w->Get<engine::Text>("Core/MessageBox/Window/Panel/" + line)->text;
    }

    // Clock and ad network outlive each world, so time moved forward and the count of ads shown
    // carry over a restart.
    device::SettableClock clock{kNow};
    services::ScriptedAdNetwork ads;
    std::unique_ptr<TestWorld> w;
    std::vector<std::string> played;
    std::function<void(bool)> ending;
};

TEST_F(OfflineWorkerTest, EarningsFollowTheTimeAwayWithHalvingRoundingAndTheCap) {
    struct Case {
        std::int64_t minutesAway;
        std::int32_t coins;
    };
    // 60 coins an hour, up to 500. An absence of 9 minutes or less earns half, rounded half to
    // even (1 minute: 0.5 gives 0; 9 minutes: 4.5 gives 4); a clock set back earns nothing.
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{9, 4}, Case{10, 10}, Case{60, 60},
                         Case{24 * 60, 500}, Case{-30, 0}}) {
        AwayFor(c.minutesAway);
        Open(w->protectedStore);
        EXPECT_EQ(OfflineWorker::Instance()->Coin(), c.coins) << c.minutesAway << " minutes";
        // The tap target follows the rounded amount: after 1 minute nothing is due, so there is
        // nothing to tap. A full day would give 1440 coins and is held at 500.
        EXPECT_EQ(w->Find("Street/Collect")->activeInHierarchy(), c.coins > 0);
    }
}

TEST_F(OfflineWorkerTest, AClockSetBackEarnsNothingAndTheNextRecordingMendsIt) {
    AwayFor(-90);  // the recorded minute lies an hour and a half ahead
    Open(w->protectedStore);
    EXPECT_EQ(OfflineWorker::Instance()->Coin(), 0);
    // Two minutes of play with nothing waiting let the worker record the time again, which
    // replaces the minute that lay ahead.
    w->Seconds(121);
    EXPECT_EQ(UserData::GetInt(SavedKeys::OWLs, 0), OfflineWorker::GetNowTime_InMinutes());
    // Half an hour at 60 coins an hour gives 30. Had the old record stayed, it would still lie 60
    // minutes ahead and the earnings would be 0.
    clock.Advance(30 * 60);
    Open(w->protectedStore);
    EXPECT_EQ(OfflineWorker::Instance()->Coin(), 30);
}

TEST_F(OfflineWorkerTest, WaitingEarningsKeepCountingAndAKillDuringThePayConversationPaysOnce) {
    AwayFor(60);
    Open(w->protectedStore);
    ASSERT_EQ(OfflineWorker::Instance()->Coin(), 60);
    // While earnings wait, the recorded minute must stand still. Moving it up to now would lose
    // the 60 coins if the game were killed before they are paid.
    const std::int32_t recorded = UserData::GetInt(SavedKeys::OWLs, 0);
    w->Seconds(200);
    EXPECT_EQ(UserData::GetInt(SavedKeys::OWLs, 0), recorded) << "no recording while waiting";

    w->Get<FootBoys>("Street/Worker")->OnGetCoinClick();
    EXPECT_EQ(played, std::vector<std::string>{"Normal"});
    // Killed between the tap and the end of the conversation: nothing is paid and the record is
    // untouched, so the same 60 coins are due again.
    KillAndRestart();
    ASSERT_EQ(OfflineWorker::Instance()->Coin(), 60) << "nothing was paid before the kill";

    w->Get<FootBoys>("Street/Worker")->OnGetCoinClick();
    ASSERT_TRUE(ending);
    ending(true);
    w->Frames(2);
    ASSERT_TRUE(w->Find("Core/MessageBox/Window")->activeInHierarchy()) << "no ad to offer";
    EXPECT_TRUE(w->Tap("Core/MessageBox/Window/Panel/Ok"));
    w->Seconds(1);
    // The 60 coins come on top of the 1000 that the new save already held.
    EXPECT_EQ(CoinSystem::Coin(), 1060);
    EXPECT_FALSE(w->Find("Street/Collect")->activeInHierarchy());

    // The second restart shows that the payment and the new record were both saved. With only one
    // of them, the coins would be paid again or lost.
    KillAndRestart();
    EXPECT_EQ(OfflineWorker::Instance()->Coin(), 0);
    EXPECT_EQ(CoinSystem::Coin(), 1060);
}

TEST_F(OfflineWorkerTest, AnAdWatchedToTheEndDoublesThePayAndAnyOtherAnswerPaysItOnce) {
    struct Case {
        const char* what;
        bool yes;
        bool watched;  // the ad is closed after its reward, or before
        std::int32_t paid;
        bool toldToWatch;
    };
    for (const Case c :
         {Case{"watched", true, true, 120, false}, Case{"closed early", true, false, 60, true},
          Case{"declined", false, false, 60, false}}) {
        AwayFor(60);
        Open(w->protectedStore);
        // The cases share one save, and the ad network lives through all of them, so coins and ad
        // shows are compared with their values before the case.
        const std::int32_t before = CoinSystem::Coin();
        const int shows = ads.Shows("rewarded");
        // With an ad loaded the box asks a yes or no question; without one it has only the Ok of
        // the plain payment.
        ads.Loaded("rewarded");
        CollectToTheQuestion();
        EXPECT_NE(Shown("Up").find("60"), std::string::npos) << c.what << ": the single amount";
        EXPECT_TRUE(
            w->Tap(c.yes ? "Core/MessageBox/Window/Panel/Yes" : "Core/MessageBox/Window/Panel/No"));
        w->Frames(2);
        if (c.yes) {
            ASSERT_EQ(ads.Shows("rewarded"), shows + 1) << c.what;
            // The reward comes before the close. With it the 60 coins become 120; a close without
            // it pays the 60 and leaves a message open.
            if (c.watched) ads.Rewarded("rewarded");
            ads.Closed("rewarded");
        }
        w->Seconds(1);
        EXPECT_EQ(CoinSystem::Coin() - before, c.paid) << c.what;
        EXPECT_EQ(OfflineWorker::Instance()->Coin(), 0) << c.what;
        EXPECT_EQ(w->Find("Core/MessageBox/Window")->activeInHierarchy(), c.toldToWatch) << c.what;
        if (c.toldToWatch) w->Tap("Core/MessageBox/Window/Panel/Ok");
    }
}

TEST_F(OfflineWorkerTest, AGiftOfTheSecondWorkerTakesOverTheStreetAndTheCountStartsAgain) {
    AwayFor(60);
    Open(w->protectedStore);
    ASSERT_EQ(OfflineWorker::Instance()->Coin(), 60);
    // The grant puts the second worker in charge. The 60 coins waiting are dropped and the count
    // starts at this minute, so one hour later exactly 120 are due.
    NorvaGames::GiftGrants::Grant(703, 0);
    EXPECT_EQ(OfflineWorker::Instance()->Coin(), 0) << "the first worker's earnings are dropped";
    // The figures and tap targets in the street are brought up to date by this call.
    w->Get<FootBoys>("Street/Worker")->Refresh();
    EXPECT_FALSE(w->Find("Street/Figure")->activeSelf());
    EXPECT_TRUE(w->Find("Street/Figure1")->activeSelf());
    EXPECT_FALSE(w->Find("Street/Collect")->activeSelf());
    EXPECT_FALSE(w->Find("Street/Collect1")->activeSelf());

    clock.Advance(60 * 60);
    Open(w->protectedStore);
    EXPECT_EQ(OfflineWorker::Instance()->Coin(), 120) << "an hour at the second worker's rate";
    EXPECT_TRUE(w->Find("Street/Collect1")->activeInHierarchy());
    w->Get<FootBoys>("Street/Worker")->OnGetCoinClick();
    EXPECT_EQ(played, std::vector<std::string>{"Normal1"});
}

TEST_F(OfflineWorkerTest, TheCapReachedPlaysTheLongTimeConversation) {
    // A day at 60 coins an hour is well past the cap of 500, and a reached cap picks the
    // `LongTimePay` list of the worker's pack.
    AwayFor(24 * 60);
    Open(w->protectedStore);
    w->Get<FootBoys>("Street/Worker")->OnGetCoinClick();
    EXPECT_EQ(played, std::vector<std::string>{"Long"});
}

}  // namespace
