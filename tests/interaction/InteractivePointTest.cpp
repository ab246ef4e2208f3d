// The job chain of an interactive point, its marker pool and the markers' arrows, against a
// street controller stand-in that records what the points ask of it.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StreetFake.h"
#include "TestWorld.h"
#include "interaction/InteractivePoint.h"
#include "interaction/Story_IPManager.h"
#include "interaction/Story_IPVisual.h"
#include "interaction/Story_ItemArrows.h"
#include "story/EventManager.h"
#include "story/StoryData.h"
#include "story/StoryScene.h"

namespace {

using namespace interactiontest;
using storytest::CheckPointAsset;
using storytest::EpisodeEntry;
using storytest::SavedPosition;
using storytest::StoryScene;

// These repeat the NormalColor and GamePlayColor written into the marker and arrow scenes below;
// change them together.
const engine::Color kNormal{1, 1, 1, 1};
const engine::Color kWork{0.2f, 0.8f, 0.3f, 1};

json Marker(const std::string& name) {
    // References are full scene paths, so a marker works only as a child of an object called
    // Markers.
    return {{"name", name},
            {"components",
             {{{"type", "RectTransform"}},
              {{"type", "Image"}},
              {{"type", "Button"}},
              {{"type", "Story_IPVisual"},
               {"MyRect", "Markers/" + name},
               {"Button", "Markers/" + name},
               {"Images", {"Markers/" + name}},
               {"NormalColor", {1, 1, 1, 1}},
               {"GamePlayColor", {0.2, 0.8, 0.3, 1}}}}}};
}

json Arrow(const std::string& name) {
    // The arrow test relies on these numbers: a height of 120 that must be kept, a drawn size of
    // 44 that is scaled, and a maxDistance of 10. The drawn part is a child, so it can be sized
    // apart from the arrow's own rectangle.
    return {{"name", name},
            {"components",
             {{{"type", "RectTransform"}, {"anchoredPosition", {0, 120}}},
              {{"type", "Image"}},
              {{"type", "Story_ItemArrow"},
               {"_myRect", "Arrows/" + name},
               {"_visualRect", "Arrows/" + name + "/Visual"},
               {"_images", {"Arrows/" + name}},
               {"maxDistance", 10},
               {"NormalColor", {1, 1, 1, 1}},
               {"GamePlayColor", {0.2, 0.8, 0.3, 1}}}}},
            {"children",
             {{{"name", "Visual"},
               {"components", {{{"type", "RectTransform"}, {"sizeDelta", {44, 44}}}}}}}}};
}

// The story (three checkpoints), the street stand-in, two markers, one arrow, and `points`.
json Street(std::vector<json> points, int markers = 2) {
    // One list names the markers for the manager and the other holds the objects themselves. Both
    // are filled in the same order, so M0 is the first marker lent out.
    json markerList = json::array();
    json markerObjects = json::array();
    for (int i = 0; i < markers; ++i) {
        markerList.push_back("Markers/M" + std::to_string(i));
        markerObjects.push_back(Marker("M" + std::to_string(i)));
    }
    std::vector<json> more = {
        {{"name", "Street"}, {"components", {{{"type", "StreetFake"}}}}},
        {{"name", "Markers"},
         {"components",
          {{{"type", "Canvas"}}, {{"type", "Story_IPManager"}, {"Visuals", markerList}}}},
         {"children", markerObjects}},
        {{"name", "Arrows"},
         {"components",
          {{{"type", "CanvasGroup"}},
           {{"type", "Story_ItemArrows"}, {"_arrows", {"Arrows/A0"}}, {"_canvasGroup", "Arrows"}}}},
         {"children", {Arrow("A0")}}},
    };
    // The points keep the order they are given in, which decides who gets which marker: the first
    // active point takes M0, the second M1.
    for (json& p : points) more.push_back(std::move(p));
    json episodes = json::array({EpisodeEntry("E01", 3, CheckPointAsset("E01", {}))});
    return StoryScene(episodes, more);
}

class InteractivePointTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFakes();
        talk.Install();
    }
    void Load(std::vector<json> points, int markers = 2) {
        ASSERT_TRUE(w.LoadJson(Street(std::move(points), markers)));
        w.Frames(1);
        // Looked up after each load, because a test may load several streets and each brings its
        // own controller.
        street = w.Get<StreetFake>("Street");
        ASSERT_NE(street, nullptr);
    }
    InteractivePoint* P(const std::string& name) { return w.Get<InteractivePoint>(name); }
    Story_IPVisual* M(int i) { return w.Get<Story_IPVisual>("Markers/M" + std::to_string(i)); }
    bool Happened(const std::string& e) {
        return GameEvents::EventManager::Instance()->IsExistEvent(e);
    }
    std::int32_t Checkpoint() { return SavedPosition().second; }

    TestWorld w;
    ConversationFake talk;
    StreetFake* street = nullptr;
};

TEST_F(InteractivePointTest, ACancelledPurchaseStillRunsTheLaterJobsAndTheirCheckpoint) {
    Load({Point("Shop", {BuyJob("Lock", 150), ConversationJob("Bye", "Bye_End", true)})});
    ASSERT_TRUE(w.Tap("Markers/M0"));
    ASSERT_TRUE(street->shopEnd);
    street->shopEnd(false);

    // The cancelled purchase plays its own line and records no event, then the chain moves on to
    // Bye, whose end brings the checkpoint from 0 to 1.
    EXPECT_EQ(talk.played, (std::vector<std::string>{"Lock_NoMoney", "Bye"}));
    EXPECT_FALSE(Happened("Buy_Lock"));
    EXPECT_TRUE(Happened("Bye_End"));
    EXPECT_EQ(Checkpoint(), 1);
    EXPECT_EQ(street->calls.back(), "released:1");
}

TEST_F(InteractivePointTest, ALastPurchaseDecidesTheCheckpointButAlwaysRefreshesAndEnds) {
    struct Case {
        bool bought;
        bool conversations;
        std::vector<std::string> played;
        std::int32_t checkpoint;
    };
    // The purchase is the only job, so it alone decides the event and the checkpoint. The
    // conversations flag only chooses whether a line is played, thanks after buying or no money
    // after cancelling.
    const Case cases[] = {
        {false, true, {"Lock_NoMoney"}, 0},
        {false, false, {}, 0},
        {true, true, {"Lock_Thanks"}, 1},
        {true, false, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bought " << c.bought << " talk " << c.conversations);
        // The saved position outlives a load. The third row moves it to checkpoint 1, and without
        // this reset the fourth would start from there.
        storytest::SavePosition(0, 0);
        talk.played.clear();
        Load({Point("Shop", {BuyJob("Lock", 150, true, true, c.conversations)})});
        int ends = 0;
        P("Shop")->OnEnd.Add([&ends] { ++ends; });
        ASSERT_TRUE(w.Tap("Markers/M0"));
        street->shopEnd(c.bought);

        EXPECT_EQ(talk.played, c.played);
        EXPECT_EQ(Happened("Buy_Lock"), c.bought);
        EXPECT_EQ(Checkpoint(), c.checkpoint);
        // Only the last four calls are compared, since what comes before them depends on the row.
        // The refresh must fall between showing and hiding the loading screen, and the character
        // is released after both.
        const std::vector<std::string> tail(street->calls.end() - 4, street->calls.end());
        EXPECT_EQ(tail, (std::vector<std::string>{"loading:show", "refresh", "loading:hide",
                                                  "released:0"}));
        EXPECT_EQ(ends, 1);
        EXPECT_TRUE(street->free);
    }
}

TEST_F(InteractivePointTest, ARefusedConversationSkipsItsEndButTheChainGoesOn) {
    json first = ConversationJob("Hello", "Hello_End");
    // A success action written as scene data: a call to StoryData on the Story object. It would
    // move the checkpoint, so a checkpoint still at 0 shows that it did not run.
    first["SuccesfullEndEvent"] = {{{"target", "Story"},
                                    {"component", "StoryData"},
                                    {"call", "ReachCheckPoint"},
                                    {"arg", false}}};
    Load({Point("Door", {first, ConversationJob("Second", "Second_End")})});
    // A refused conversation never enters the played list, so only the second one appears there.
    talk.refused = {"Hello"};
    ASSERT_TRUE(w.Tap("Markers/M0"));

    EXPECT_FALSE(Happened("Hello_End"));
    EXPECT_EQ(Checkpoint(), 0);  // the success action did not run
    EXPECT_TRUE(Happened("Second_End"));
    EXPECT_EQ(talk.played, std::vector<std::string>{"Second"});
    EXPECT_TRUE(w.Logged("Done Job:Hello"));
    EXPECT_TRUE(
        w.Logged("_doneJobStaff  missionComplete:True, Jobs[index].ReachCheckPoint: False"));
}

// A point the player walks into has a marker like the others; tapping it walks the character
// there, and only stepping in runs the point.
TEST_F(InteractivePointTest, ATriggerPointsMarkerWalksThereAndSteppingInRunsIt) {
    json custom = {{"Name", "script"},
                   {"Type", "Custom"},
                   {"EndTrigger", "Door_Opened"},
                   {"ReachCheckPoint", true}};
    Load({Point("Gate", {custom}, 5, true)});
    EXPECT_EQ(P("Gate")->Visual.Get(), M(0));
    EXPECT_TRUE(M(0)->IsActive);
    ASSERT_TRUE(w.Tap("Markers/M0"));
    // The 5 is the point's own x; the tap asks for the walk and nothing else, so no job has run
    // yet.
    EXPECT_EQ(street->calls, std::vector<std::string>{"walk:5"});
    EXPECT_FALSE(Happened("Door_Opened"));
    // Clears the walk request, so that the first call checked below comes from stepping in.
    street->calls.clear();

    // Other tags are logged and ignored; only Player starts the jobs.
    P("Gate")->EnterTrigger("Untagged");
    EXPECT_TRUE(w.Logged("TAG: Untagged"));
    EXPECT_FALSE(Happened("Door_Opened"));
    P("Gate")->EnterTrigger("Player");
    // The auto suffix tells a start by stepping in from a start by tap, which is recorded without
    // it.
    EXPECT_EQ(street->calls.front(), "zone:Gate:auto");
    EXPECT_TRUE(Happened("Door_Opened"));
    EXPECT_EQ(Checkpoint(), 1);
    EXPECT_TRUE(w.Logged("Reach"));
}

TEST_F(InteractivePointTest, AMarkerTakesNoTapWhileTheCharacterIsBusyOrItsPointRuns) {
    // Holding the conversation keeps the job running, so the marker can be looked at while its
    // point is open.
    talk.hold = true;
    Load({Point("Door", {ConversationJob("Hello", "Hello_End", true)})});
    street->free = false;
    // The button itself still accepts this tap, so the helper returns true, but nothing reaches
    // the street. While the point runs the button is not interactable, and there the tap already
    // fails in the helper.
    ASSERT_TRUE(w.Tap("Markers/M0"));
    EXPECT_TRUE(street->calls.empty());
    street->free = true;

    ASSERT_TRUE(w.Tap("Markers/M0"));
    EXPECT_TRUE(M(0)->isOpen);
    EXPECT_FALSE(M(0)->Button->interactable);
    EXPECT_FALSE(w.Tap("Markers/M0"));  // open: not interactable
    talk.EndNext();
    EXPECT_FALSE(M(0)->isOpen);
    // A single zone entry shows that neither refused tap started the point.
    EXPECT_EQ(street->calls, (std::vector<std::string>{"zone:Door", "released:0"}));
}

TEST_F(InteractivePointTest, GetNearPosPullsIntoTheBandWhateverItsSign) {
    Load({Point("Door", {ConversationJob("Hello", "")}, 10)});
    InteractivePoint* p = P("Door");
    struct Case {
        float band, x, expected;
    };
    // The point stands at x 10. A band of 3 allows 7 to 13, so 20 is pulled in to 13 and 0 to 7,
    // while 8, 10 and 12 stay as they are. A band of -3 gives the same limits, and a band of 0
    // leaves only 10 itself.
    const Case cases[] = {
        {3, 20, 13},  {-3, 20, 13}, {3, 0, 7},   {-3, 0, 7},
        {-3, 12, 12}, {-3, 8, 8},   {3, 10, 10}, {0, 11, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.band << " " << c.x);
        p->NearPos = {c.band, 0};
        const engine::Vec2 r = p->GetNearPos({c.x, 2.5f});
        EXPECT_FLOAT_EQ(r.x, c.expected);
        // Only x is pulled in; the height of the given position is returned unchanged.
        EXPECT_FLOAT_EQ(r.y, 2.5f);
    }
    EXPECT_TRUE(w.Logged("result pos: (13.00, 2.50)"));
}

TEST_F(InteractivePointTest, MorePointsThanMarkersWaitForAFreedOne) {
    // The braces make an array with one job in it, which is the form a point's job list takes.
    json hello = {ConversationJob("Hello", "")};
    json later = Point("C", hello, 9);
    // C is inactive at load and so asks for no marker, which leaves the two markers to A and B.
    later["active"] = false;
    Load({Point("A", hello, 1), Point("B", hello, 4), later}, 2);
    EXPECT_EQ(P("A")->Visual.Get(), M(0));
    EXPECT_EQ(P("B")->Visual.Get(), M(1));
    EXPECT_EQ(Story_IPManager::Instance()->GetFreeVisual(), nullptr);
    EXPECT_FLOAT_EQ(M(1)->worldPosition.x, 4);
    // The marker is placed on the canvas from its world position; in this setup x 4 comes out as
    // 400.
    EXPECT_FLOAT_EQ(M(1)->MyRect->anchoredPosition.x, 400);

    w.Find("C")->SetActive(true);  // no marker left
    EXPECT_EQ(P("C")->Visual.Get(), nullptr);

    w.Find("A")->SetActive(false);
    EXPECT_FALSE(M(0)->IsActive);
    // C is switched off and on so that it asks for a marker again; a point asks when it becomes
    // active.
    w.Find("C")->SetActive(false);
    w.Find("C")->SetActive(true);
    EXPECT_EQ(P("C")->Visual.Get(), M(0));  // lent again while its release was still showing
    EXPECT_TRUE(M(0)->IsActive);
    EXPECT_TRUE(M(0)->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(M(0)->worldPosition.x, 9);
    // One marker for B and one for C: the marker that was lent again is listed once, not twice.
    EXPECT_EQ(Story_IPManager::Instance()->ActiveVisuals.size(), 2u);
}

TEST_F(InteractivePointTest, AReleasedMarkerHidesAfterTwoSecondsWithoutItsAnimationEvent) {
    Load({Point("A", {ConversationJob("Hello", "")})});
    w.Find("A")->SetActive(false);
    Story_IPVisual* m = M(0);
    EXPECT_TRUE(m->gameObject().activeSelf());
    // 1.9 s is just before the two-second limit and 2.1 s just after it, so both an early and a
    // missing hide would fail.
    w.Seconds(1.9f);
    EXPECT_TRUE(m->gameObject().activeSelf());
    w.Seconds(0.2f);
    EXPECT_FALSE(m->gameObject().activeSelf());
}

TEST_F(InteractivePointTest, TheWorkColourMarksMarketPointsAndTheirArrows) {
    // The job's type alone brings the work colour here. Van comes first and so has marker M0, the
    // one the colour checks expect.
    json work = {{"Name", "work"}, {"Type", "GoMarketGamePlay"}};
    Load({Point("Van", {work}, 30), Point("Door", {ConversationJob("Hello", "")}, -30)});
    auto tint = [](const std::vector<engine::Ref<engine::Image>>& images) {
        return images.front()->color;
    };
    EXPECT_EQ(tint(M(0)->Images), kWork);
    EXPECT_EQ(tint(M(1)->Images), kNormal);

    // One switch answers for the whole street, so both markers leave the view together and compete
    // for the single arrow.
    street->inCamera = false;
    w.Frames(1);
    Story_ItemArrow* arrow = w.Get<Story_ItemArrow>("Arrows/A0");
    // One arrow for two off-screen markers: the first in update order has it.
    ASSERT_EQ(M(0)->_arrow.Get(), arrow);
    EXPECT_EQ(M(1)->_arrow.Get(), nullptr);
    EXPECT_EQ(tint(arrow->_images), kWork);

    // A marker back in view gives up its arrow, which is then hidden and free to be lent again.
    street->inCamera = true;
    w.Frames(1);
    EXPECT_EQ(M(0)->_arrow.Get(), nullptr);
    EXPECT_FALSE(arrow->gameObject().activeSelf());
    street->inCamera = false;
    w.Find("Van")->SetActive(false);
    w.Frames(1);
    ASSERT_EQ(M(1)->_arrow.Get(), arrow);  // freed by the released marker
    // The arrow was last tinted for the market point, so it must be coloured again for its new
    // marker.
    EXPECT_EQ(tint(arrow->_images), kNormal);
}

TEST_F(InteractivePointTest, AnArrowSitsAtTheTargetsSideAndGrowsNearIt) {
    // No points are needed, because the test places the arrow directly with Point.
    Load({});
    Story_ItemArrow* arrow = w.Get<Story_ItemArrow>("Arrows/A0");
    engine::RectTransform* rect = arrow->_myRect.Get();
    struct Case {
        engine::Vec2 player, target;
        float anchorX, x, scale, angle;
    };
    // The scale falls from 4 to 2 with the horizontal distance: 3 of 10 gives 4 - 2 * 0.3 = 3.4,
    // and from 10 on it stays at 2. The target straight above has no horizontal distance and so
    // gets the full 4. Only a target strictly to the right uses the right edge, with the offset of
    // 56 mirrored.
    const Case cases[] = {
        {{0, 0}, {3, 0}, 1, -56, 3.4f, 0},  // right, 3 of 10 away
        {{5, 1}, {5, 4}, 0, 56, 4, 90},     // straight above: the left edge
        {{0, 0}, {-25, 0}, 0, 56, 2, 180},  // far left: the smallest
        {{2, 0}, {12, 0}, 1, -56, 2, 0},    // exactly at maxDistance
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target.x);
        // The same arrow serves each row, so a call has to overwrite the side, sprite, size and
        // angle left by the one before.
        arrow->Point(c.player, c.target);
        EXPECT_FLOAT_EQ(rect->anchorMin.x, c.anchorX);
        EXPECT_FLOAT_EQ(rect->anchorMax.x, c.anchorX);
        EXPECT_FLOAT_EQ(rect->anchorMin.y, 0.5f);
        EXPECT_FLOAT_EQ(rect->anchoredPosition.x, c.x);
        EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 120);  // kept
        EXPECT_NEAR(arrow->scale, c.scale, 1e-5);
        EXPECT_NEAR(arrow->_visualRect->sizeDelta.x, 44 * c.scale, 1e-4)
            << "drawn at its rectangle's size";
        EXPECT_EQ(w.Get<engine::Image>("Arrows/A0")->sprite,
                  c.anchorX == 1 ? arrow->RightSprite : arrow->LeftSprite);
        // Compared without the sign, since 180 and -180 are the same direction.
        EXPECT_NEAR(std::abs(arrow->angle), std::abs(c.angle), 1e-3);
    }
}

TEST_F(InteractivePointTest, APointWithoutJobsIsRefusedAtLoad) {
    // Calls LoadJson directly, because the fixture's Load asserts that loading succeeds. The
    // second argument is the name that appears in the logged message.
    EXPECT_FALSE(w.LoadJson(Street({Point("Empty", json::array())}), "Street"));
    EXPECT_TRUE(
        w.Logged("Street.json at /objects/4/components/0/Jobs: an interactive point "
                 "needs at least one job"));
}

}  // namespace
