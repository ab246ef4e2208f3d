// The play loop on the street as the game ships it (content/scenes/Story_City.json): the
// character's freeze, the loading cover and the visits over the street, through the real
// street controller, cover, conversation player, additive system and points.

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "addons/AdditiveSystem.h"
#include "core/Scenes.h"
#include "dialogue/ConversationSystem.h"
#include "economy/CoinSystem.h"
#include "interaction/InteractivePoint.h"
#include "interaction/Story_IPVisual.h"
#include "interaction/Story_ShopPage.h"
#include "menus/MessageBox.h"
#include "platform/input/Input.h"
#include "platform/ui/UiInputSystem.h"
#include "platform/ui/UiLayout.h"
#include "story/EventManager.h"
#include "story/StoryData.h"
#include "story/StoryScene.h"
#include "street/Story_BlackLoading.h"
#include "street/Story_CharacterMove.h"
#include "street/Story_GamePlay.h"
#include "street/Story_Input.h"

namespace {

struct CityRig {
    // The core, then the street at the saved position, with the black page lifted.
    void Enter(std::int32_t episode, std::int32_t checkpoint) {
        storytest::SavePosition(episode, checkpoint);
        ASSERT_TRUE(w.LoadScene("Core"));
        ASSERT_TRUE(w.StepUntil([] { return Scenes::CurrentScene() == SceneEnum::Menu; }));
        EnterStreet();
    }
    // The game closed and started again on the same data: the menu, then the street.
    void Restart() {
        Scenes::Load(SceneEnum::Menu, true);
        ASSERT_TRUE(w.StepUntil([] { return Scenes::CurrentScene() == SceneEnum::Menu; }, 15));
        EnterStreet();
    }
    void EnterStreet() {
        Scenes::Load(SceneEnum::Story_City, true);
        ASSERT_TRUE(
            w.StepUntil([] { return Scenes::CurrentScene() == SceneEnum::Story_City; }, 15));
        w.Seconds(1);
        game = Story_GamePlay::Instance();
        ASSERT_NE(game, nullptr);
        character = game->MyCharacter.Get();
        loading = game->BlackLoading.Get();
        talk = Conversation::ConversationSystem::Instance();
        ASSERT_TRUE(character && loading && talk && AdditiveSystem::Instance());
    }
    // Steps until `done` holds, tapping each line of whatever is said once it waits for a tap.
    bool TalkUntil(const std::function<bool()>& done, float maxSeconds = 90) {
        return w.StepUntil(
            [&] {
                if (talk->IsPlaying && talk->WaitsForPlayer()) talk->OnClickOnScreen();
                return done();
            },
            maxSeconds);
    }
    bool CoverIsUp() const { return w.Find("Story_City/Loading/Cover")->activeSelf(); }
    // The player has the street again: free, controls up, no cover, no visit.
    bool StreetIsBack() const {
        return game->CanMove() && !game->_input->IsHide && !CoverIsUp() &&
               !AdditiveSystem::Instance()->IsShowing;
    }
    // A key goes down or up for one frame, as the window reports it.
    void Key(const char* name, bool held) {
        engine::Input::SetKey(name, held);
        w.Frames(1);
        engine::Input::BeginFrame();
    }
    // Puts the character beside `point`, where its marker shows.
    void WalkTo(const InteractivePoint& point) {
        character->Active({point.GetPos().x + 1, character->transform().position().y});
        w.Seconds(1);
    }
    // Taps the marker that shows `point`.
    bool TapMarkerOf(const InteractivePoint& point) {
        const Story_IPVisual* marker = point.Visual.Get();
        return marker && w.Tap(marker->gameObject().Path());
    }
    static std::int32_t Checkpoint() { return StoryData::Instance()->CurrentCheckPoint(); }
    InteractivePoint* Point(const std::string& name) {
        return w.Get<InteractivePoint>("Story_City/Environments/Koocheh/" + name);
    }

    TestWorld w;
    Story_GamePlay* game = nullptr;
    Story_CharacterMove* character = nullptr;
    Story_BlackLoading* loading = nullptr;
    Conversation::ConversationSystem* talk = nullptr;
};

class PlayLoopTest : public ::testing::Test, protected CityRig {};

// Each mix of shows and hides, also from inside each other's callbacks, is served in order:
// every callback runs once and the cover ends as the last request asked.
TEST_F(PlayLoopTest, TheCoverServesReentrantShowsAndHidesInOrder) {
    Enter(0, 0);
    struct Case {
        const char* name;
        std::function<void(Story_BlackLoading&, TestWorld&, std::vector<std::string>&)> run;
        std::vector<std::string> calls;
        bool covered;  // at the end
    };
    const Case cases[] = {
        {"show during hide",
         [](Story_BlackLoading& l, TestWorld& w, std::vector<std::string>& c) {
             l.Show(
                 "", [&] { c.push_back("shown"); }, 0);
             w.Seconds(1);
             l.Hide([&] { c.push_back("hidden"); });
             w.Frames(4);
             l.Show(
                 "", [&] { c.push_back("shown again"); }, 0);
         },
         {"shown", "hidden", "shown again"},
         true},
        {"show from the hide callback",
         [](Story_BlackLoading& l, TestWorld& w, std::vector<std::string>& c) {
             l.Show(
                 "", [&] { c.push_back("shown"); }, 0);
             w.Seconds(1);
             l.Hide([&] {
                 c.push_back("hidden");
                 l.Show(
                     "", [&] { c.push_back("shown again"); }, 0);
             });
         },
         {"shown", "hidden", "shown again"},
         true},
        {"hide during show",
         [](Story_BlackLoading& l, TestWorld& w, std::vector<std::string>& c) {
             l.Show(
                 "", [&] { c.push_back("shown"); }, 0);
             w.Frames(4);
             l.Hide([&] { c.push_back("hidden"); });
         },
         {"shown", "hidden"},
         false},
        {"hide from the show callback",
         [](Story_BlackLoading& l, TestWorld&, std::vector<std::string>& c) {
             l.Show(
                 "",
                 [&] {
                     c.push_back("shown");
                     l.Hide([&] { c.push_back("hidden"); });
                 },
                 0);
         },
         {"shown", "hidden"},
         false},
        {"hide with nothing shown",
         [](Story_BlackLoading& l, TestWorld&, std::vector<std::string>& c) {
             l.Hide([&] { c.push_back("hidden"); });
         },
         {"hidden"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> calls;
        c.run(*loading, w, calls);
        w.Seconds(3);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(CoverIsUp(), c.covered);
        if (c.covered) {
            loading->Hide(nullptr);
            w.Seconds(1);
        }
        ASSERT_FALSE(CoverIsUp());
    }
}

// A walk held into the time-travel joke stops there; letting go during the joke counts; the
// letter scene plays when the player walks on to the door afterwards.
TEST_F(PlayLoopTest, AWalkHeldIntoAConversationStopsAndTheStoryScenePlaysAfterIt) {
    Enter(0, 2);
    Key("Left", true);
    w.Seconds(1);
    ASSERT_TRUE(character->GoingLeft());
    ASSERT_TRUE(w.Tap("Story_City/HUD/Controls/TimeTravel"));
    ASSERT_TRUE(talk->IsPlaying);
    const float frozenAt = character->X();
    w.Seconds(8);  // time enough to walk to the door
    EXPECT_FLOAT_EQ(character->X(), frozenAt);
    Key("Left", false);
    ASSERT_TRUE(TalkUntil([&] { return !talk->IsPlaying; }));
    EXPECT_EQ(Checkpoint(), 2);
    w.Frames(2);
    EXPECT_FALSE(character->IsMoving()) << "the release during the joke was kept";

    Key("Left", true);
    ASSERT_TRUE(w.StepUntil([&] { return talk->IsPlaying; }, 15));
    Key("Left", false);
    EXPECT_FALSE(character->IsMoving());
    ASSERT_TRUE(TalkUntil([&] { return Checkpoint() == 3; }));
    EXPECT_TRUE(GameEvents::EventManager::Instance()->IsExistEvent("E01_Narges_Letter_End"));
    EXPECT_EQ(w.Count("another conversation is playing; refused"), 0);
}

// A trigger entered while another conversation plays waits for it instead of being counted
// as done without a word said.
TEST_F(PlayLoopTest, ATriggerConversationWaitsForTheOneThatIsPlaying) {
    Enter(0, 2);
    ASSERT_TRUE(talk->PlayConversationAsset("data/Conversations/TimeTravel_1.json", nullptr));
    const InteractivePoint* door = Point("P_Door");
    ASSERT_TRUE(door && door->gameObject().activeInHierarchy());
    character->Active({door->GetPos().x, character->transform().position().y});
    w.Seconds(2);
    EXPECT_EQ(Checkpoint(), 2);
    EXPECT_FALSE(GameEvents::EventManager::Instance()->IsExistEvent("E01_Narges_Letter_End"));
    ASSERT_TRUE(TalkUntil([&] { return Checkpoint() == 3; }));
    EXPECT_TRUE(GameEvents::EventManager::Instance()->IsExistEvent("E01_Narges_Letter_End"));
    EXPECT_EQ(w.Count("another conversation is playing; refused"), 0);
    EXPECT_TRUE(TalkUntil([&] { return StreetIsBack(); }));
}

// After a visit the street comes back however the point goes on: with a refresh behind the
// cover, or with a second visit (left by its button, as nothing is left to do there).
TEST(PlayLoopVisits, TheStreetComesBackAfterAVisitFollowedByMoreCoverWork) {
    struct Case {
        const char* name;
        bool refresh;
        bool secondVisit;
    };
    for (const Case c :
         {Case{"refresh after the visit", true, false}, Case{"a second visit", false, true}}) {
        SCOPED_TRACE(c.name);
        CityRig s;
        s.Enter(0, 3);
        InteractivePoint* door = s.Point("P_MalookDoor");
        ASSERT_TRUE(door);
        door->Jobs[0].RefreshEnvAfterEndTrigger = c.refresh;
        if (c.secondVisit) door->Jobs.push_back(door->Jobs[0]);
        s.WalkTo(*door);
        ASSERT_TRUE(s.TapMarkerOf(*door));
        ASSERT_TRUE(s.TalkUntil([] { return CityRig::Checkpoint() == 4; }));
        if (c.secondVisit) {
            AdditiveSystem* visits = AdditiveSystem::Instance();
            ASSERT_TRUE(s.w.StepUntil([&] { return !visits->IsShowing; }, 10));
            ASSERT_TRUE(s.w.StepUntil(
                [&] { return visits->IsShowing && visits->CurrentObject && !s.CoverIsUp(); }, 10));
            ASSERT_TRUE(s.w.Tap("E01_Home_Malook/Room/Leave"));
        }
        EXPECT_TRUE(s.w.StepUntil([&] { return s.StreetIsBack(); }, 10));
        EXPECT_TRUE(s.game->lastCharacterState.empty());
    }
}

// A visit with nothing to do ends while the cover is still lifting off it: the cover comes
// back, the room closes and the street is the player's again.
TEST_F(PlayLoopTest, AVisitThatEndsDuringTheRevealGivesTheStreetBack) {
    Enter(0, 3);
    InteractivePoint* door = Point("P_MalookDoor");
    ASSERT_TRUE(door);
    door->Jobs[0].AdditiveScene = "VisitEmpty";
    WalkTo(*door);
    ASSERT_TRUE(TapMarkerOf(*door));
    ASSERT_TRUE(w.StepUntil([&] { return w.Find("VisitEmpty/Room") != nullptr; }, 5));
    EXPECT_TRUE(w.StepUntil([&] { return StreetIsBack(); }, 10));
    EXPECT_EQ(w.Find("VisitEmpty/Room"), nullptr);
    EXPECT_TRUE(GameEvents::EventManager::Instance()->IsExistEvent("Empty_Visit_End"));
}

// The lock is paid for, and the game closes during Mash Hasan's thank-you: when the player
// comes back he thanks again and hands it over without asking for the coins a second time.
TEST_F(PlayLoopTest, APurchaseCutShortByAClosedGameIsNotChargedAgain) {
    Enter(0, 1);
    const std::int32_t coins = CoinSystem::Coin();
    const auto buyAtTheLocksmith = [&](bool pay) {
        InteractivePoint* locksmith = Point("P_Locksmith");
        ASSERT_TRUE(locksmith && locksmith->gameObject().activeInHierarchy());
        WalkTo(*locksmith);
        ASSERT_TRUE(TapMarkerOf(*locksmith));
        const engine::GameObject* shop = w.Find("Story_City/StoryInteraction/ShopPage");
        ASSERT_TRUE(shop);
        if (pay) {
            ASSERT_TRUE(TalkUntil([&] { return shop->activeSelf(); }));
            ASSERT_TRUE(w.Tap("Story_City/StoryInteraction/ShopPage/Panel/Buy"));
            ASSERT_TRUE(w.StepUntil([&] { return talk->IsPlaying; }, 5));
            return;
        }
        bool asked = false;
        ASSERT_TRUE(TalkUntil([&] {
            asked = asked || shop->activeSelf();
            return Checkpoint() == 2;
        }));
        EXPECT_FALSE(asked) << "the shop asked again for a lock paid for";
    };
    buyAtTheLocksmith(true);
    EXPECT_EQ(CoinSystem::Coin(), coins - 150);
    Restart();
    EXPECT_EQ(Checkpoint(), 1);
    buyAtTheLocksmith(false);
    EXPECT_EQ(CoinSystem::Coin(), coins - 150);
    ASSERT_TRUE(TalkUntil([&] { return StreetIsBack(); }));

    // Past the checkpoint the purchase is let go: a replay of the episode sells the lock again.
    StoryData::Instance()->Play(0, 1);
    Restart();
    buyAtTheLocksmith(true);
    EXPECT_EQ(CoinSystem::Coin(), coins - 300);
}

// Under the sky the street's controls are away: none of them takes a tap where it showed, and
// the market button does not ask about work.
TEST_F(PlayLoopTest, StreetControlsTakeNoTapWhileTheyAreAway) {
    Enter(0, 5);
    ASSERT_TRUE(
        w.StepUntil([&] { return !w.Find("Story_City/Intro/Cover")->activeInHierarchy(); }));
    struct Control {
        const engine::Selectable* widget;
        engine::Vec2 at;
    };
    std::vector<Control> controls;
    for (const auto& child : w.Find("Story_City/HUD/Controls")->Children()) {
        if (!child->activeInHierarchy()) continue;
        const engine::Rect r = engine::UiLayout::DrawnRectOf(*child);
        controls.push_back(
            {child->GetComponent<engine::Selectable>(), {r.x + r.width / 2, r.y + r.height / 2}});
        EXPECT_EQ(engine::UiInputSystem::WidgetAt(w.world(), controls.back().at),
                  controls.back().widget)
            << child->Path();
    }
    const engine::GameObject* market = w.Find("Story_City/HUD/Controls/Market");
    Key("C", true);
    Key("C", false);
    ASSERT_TRUE(game->InSkyCycle());
    ASSERT_TRUE(market && market->activeInHierarchy());
    for (const float seconds : {0.15f, 1.0f}) {
        w.Seconds(seconds);
        for (const Control& c : controls) {
            EXPECT_EQ(engine::UiInputSystem::WidgetAt(w.world(), c.at), nullptr)
                << c.widget->gameObject().Path() << " took a tap with the controls away";
        }
    }
    const engine::Rect m = engine::UiLayout::RectOf(*market);
    engine::Input::SetPointer({m.x + m.width / 2, m.y + m.height / 2});
    engine::Input::SetPointerHeld(true);
    w.Frames(1);
    engine::Input::BeginFrame();
    engine::Input::SetPointerHeld(false);
    w.Frames(1);
    engine::Input::BeginFrame();
    EXPECT_TRUE(game->InSkyCycle());
    EXPECT_FALSE(MessageBox::Instance()->IsShowing()) << "the market asked about work";
    EXPECT_EQ(game->CurrentPoint, nullptr) << "the market sent the player to work";
}

// A checkpoint whose task is a walk (a trigger point meets the player on the way) brings the
// player back where walking to the task's place crosses the trigger. The table names the
// place each such task sends the player to; every checkpoint of every episode is entered.
TEST(PlayLoopWalks, EveryWalkToTaskMeetsItsTriggerOnTheWayFromTheSpawn) {
    const std::map<std::string, std::string> placeOfTask{
        {"E01_Door", "P_Door"},       // open the grandfather's door
        {"E01_Night", "P_Door"},      // go back home, to the grandfather's house
        {"E03_Letter", "P_Letter3"},  // the third letter, at the grandfather's door
    };
    std::vector<std::pair<std::int32_t, std::int32_t>> positions;
    {
        CityRig first;
        first.Enter(0, 0);
        const auto& episodes = StoryData::Instance()->Episodes;
        for (std::size_t e = 0; e < episodes.size(); ++e)
            for (std::size_t c = 0; c < episodes[e].CheckPoints.size(); ++c)
                positions.emplace_back(static_cast<std::int32_t>(e), static_cast<std::int32_t>(c));
    }
    int walks = 0;
    for (const auto& [episode, checkpoint] : positions) {
        CityRig s;
        s.Enter(episode, checkpoint);
        const std::string name = StoryData::Instance()->GetCurrentCheckpoint()->Name;
        SCOPED_TRACE(name);
        const float spawn = s.character->X();
        for (InteractivePoint* point : s.w.world().FindObjectsOfType<InteractivePoint>()) {
            if (!point->IsTrigger || !point->gameObject().activeInHierarchy()) continue;
            const auto place = placeOfTask.find(name);
            ASSERT_NE(place, placeOfTask.end())
                << point->gameObject().Path() << " waits on the way: name the task's place here";
            const InteractivePoint* target = s.Point(place->second);
            ASSERT_TRUE(target);
            const float x = point->GetPos().x;
            const float to = target->GetPos().x;
            EXPECT_GE(x, std::min(spawn, to) - 0.5f)
                << point->gameObject().Path() << " is behind a player coming back at " << spawn;
            EXPECT_LE(x, std::max(spawn, to) + 0.5f)
                << point->gameObject().Path() << " is behind a player coming back at " << spawn;
            ++walks;
        }
    }
    EXPECT_GE(walks, 2);
}

// A tap on a point that wants the player beside it: within 0.2 of the spot the job starts at
// once; farther, the character walks there first and the job starts on arrival.
TEST(PlayLoopTaps, ATapWithinAFingerOfThePointsSpotStartsAtOnceAndFartherWalksThereFirst) {
    for (const float off : {0.15f, 0.6f}) {
        SCOPED_TRACE(off);
        CityRig s;
        s.Enter(0, 0);
        InteractivePoint* malook = s.Point("P_MalookHello");
        ASSERT_TRUE(malook && malook->ForceToWalkNear);
        const float y = s.character->transform().position().y;
        const engine::Vec2 spot = malook->GetNearPos({malook->GetPos().x + 2, y});
        s.character->Active({spot.x + off, y});
        s.w.Seconds(1);
        ASSERT_TRUE(s.TapMarkerOf(*malook));
        const bool walks = off > 0.2f;
        EXPECT_EQ(s.game->PlayerGoingToPos, walks);
        EXPECT_EQ(s.talk->IsPlaying, !walks);
        ASSERT_TRUE(s.w.StepUntil([&] { return s.talk->IsPlaying; }, 5));
        // A walk ends within a step of its target.
        EXPECT_NEAR(s.character->X(), walks ? spot.x : spot.x + off, walks ? 0.25f : 0.01f);
    }
}

// A walk to a position that crosses a trigger point stops at the trigger, unless the point
// lets the walk go on while its job runs.
TEST(PlayLoopTriggers, AWalkAcrossATriggerStopsThereUnlessThePointLetsItGoOn) {
    for (const bool goOn : {false, true}) {
        SCOPED_TRACE(goOn);
        CityRig s;
        s.Enter(0, 2);
        InteractivePoint* door = s.Point("P_Door");
        ASSERT_TRUE(door && door->IsTrigger && door->gameObject().activeInHierarchy());
        door->DontStopWhenEnterTrigger = goOn;
        const float past = door->GetPos().x - 2;
        bool arrived = false;
        s.game->PlayerGoToPos({past, 0}, [&] { arrived = true; });
        ASSERT_TRUE(s.w.StepUntil([&] { return s.talk->IsPlaying; }, 15));
        s.w.Seconds(4);
        EXPECT_EQ(arrived, goOn);
        if (goOn)
            EXPECT_NEAR(s.character->X(), past, 0.3f);
        else
            EXPECT_GT(s.character->X(), door->GetPos().x - 1) << "stopped at the door";
        EXPECT_FALSE(s.game->PlayerGoingToPos);
    }
}

}  // namespace
