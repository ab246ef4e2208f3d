/*
 * Loads small scenes of boxes, steps the world, and checks which trigger reports are heard and
 * where bodies end up. Box builds the JSON for one object, and the TriggerLog on it appends what
 * it hears to one static list, so the list keeps the order across objects. Tests may also set a
 * static reaction that changes the scene from inside a report. Both statics outlive a single test,
 * so the fixture resets them, and the callback table, which runs without the fixture, does so for
 * each case.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneLoader.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

using engine::Collider2D;
using engine::Rigidbody2D;
using engine::Vec2;
using nlohmann::json;

// Writes down the trigger reports its object hears, as "Self>Other+" and "Self>Other-", and
// can act inside them.
class TriggerLog : public engine::Component {
public:
    static inline std::vector<std::string> heard;
    // Shared by every TriggerLog and empty by default. A test's lambda may hold references to its
    // locals, so it must be cleared before they go.
    static inline std::function<void(TriggerLog&, Collider2D&, bool)> react;

    void OnTriggerEnter2D(Collider2D& other) override { Note(other, true); }
    void OnTriggerExit2D(Collider2D& other) override { Note(other, false); }

private:
    void Note(Collider2D& other, bool enter) {
        // The report is written down before the reaction runs, so anything the reaction sets off
        // is listed after its cause.
        heard.push_back(gameObject().name + ">" + other.gameObject().name + (enter ? "+" : "-"));
        if (react) react(*this, other, enter);
    }
};

// The order of components matters to callers: index 0 is the collider, 1 the TriggerLog and 2 the
// body if there is one. Tests patch entries by these indexes and expect them in error paths. The
// body is kinematic, so a box stays where a test puts it unless it is given a velocity.
json Box(const std::string& name, Vec2 at, bool trigger, bool body = false, Vec2 size = {1, 1},
         const std::string& tag = "") {
    json components = {
        {{"type", "BoxCollider2D"}, {"isTrigger", trigger}, {"size", {size.x, size.y}}},
        {{"type", "TriggerLog"}}};
    if (body) components.push_back({{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}});
    return {{"name", name},
            {"tag", tag},
            {"transform", {{"position", {at.x, at.y}}}},
            {"components", components}};
}

class Physics : public ::testing::Test {
protected:
    void SetUp() override {
        // The scenes name this type in their JSON, so it has to be registered before anything is
        // loaded.
        engine::ComponentRegistry::Global().Register<TriggerLog>("TriggerLog");
        TriggerLog::heard.clear();
        TriggerLog::react = nullptr;
    }
    void TearDown() override { TriggerLog::react = nullptr; }
    // Empties the list as it returns it, so each check sees only the reports made since the last
    // call.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(TriggerLog::heard);
        return out;
    }
    void Move(const std::string& path, Vec2 to) { w.Find(path)->transform.localPosition = to; }
    TestWorld w;
};

using Heard = std::vector<std::string>;

TEST_F(Physics, TriggerEnterAndExitReachBothObjectsAfterTheStep) {
    ASSERT_TRUE(w.LoadJson(
        {{"objects",
          {Box("Player", {-5, 0}, false, true, {1, 1}, "Player"), Box("Door", {0, 0}, true)}}}));
    w.Frames(2);
    EXPECT_TRUE(Take().empty());
    // Unit boxes reach 0.5 to each side: the player now covers x -1 to 0 and the door -0.5 to 0.5,
    // so they overlap by half a unit.
    Move("Player", {-0.5f, 0});
    w.Frames(1);
    // Each side hears about the other, and the object listed first in the scene is told first.
    EXPECT_EQ(Take(), (Heard{"Player>Door+", "Door>Player+"}));
    w.Frames(3);  // staying inside says nothing more
    EXPECT_TRUE(Take().empty());
    Move("Player", {3, 0});
    w.Frames(1);
    EXPECT_EQ(Take(), (Heard{"Player>Door-", "Door>Player-"}));
}

TEST_F(Physics, TwoStillBoxesNeverMeetButAMovingOneMeetsAStillTrigger) {
    ASSERT_TRUE(w.LoadJson({{"objects",
                             {Box("Wall", {0, 0}, false), Box("Zone", {0.2f, 0}, true),
                              Box("Walker", {0.1f, 0}, false, true)}}}));
    w.Frames(1);
    // All three boxes overlap, yet only one pair counts: Wall and Zone have a trigger but neither
    // moves, and Wall and Walker have a mover but no trigger.
    EXPECT_EQ(Take(), (Heard{"Zone>Walker+", "Walker>Zone+"}));
}

// Two overlapping boxes meet when one is a trigger and one moves, whichever they are.
TEST_F(Physics, APairNeedsATriggerAndAMovingSide) {
    struct Case {
        bool aTrigger, aMoving, bTrigger, bMoving, meet;
    };
    const Case cases[] = {
        {true, false, true, false, false},  {true, false, false, false, false},
        {false, false, false, true, false}, {true, false, false, true, true},
        {false, true, true, false, true},   {true, true, false, false, true},
        {true, true, true, true, true},     {true, false, true, true, true},
    };
    for (const Case& c : cases) {
        // Loading an empty scene ends the previous pair, and its exit reports must be taken out
        // before the next case is judged.
        ASSERT_TRUE(w.LoadJson({{"objects", json::array()}}));
        w.Frames(1);
        Take();  // the last case's pair ending with its scene
        ASSERT_TRUE(w.LoadJson({{"objects",
                                 {Box("A", {0, 0}, c.aTrigger, c.aMoving),
                                  Box("B", {0.3f, 0}, c.bTrigger, c.bMoving)}}}));
        w.Frames(2);
        const Heard heard = Take();
        EXPECT_EQ(heard, c.meet ? (Heard{"A>B+", "B>A+"}) : Heard{})
            << "A trigger " << c.aTrigger << " moving " << c.aMoving << ", B trigger " << c.bTrigger
            << " moving " << c.bMoving;
    }
}

TEST_F(Physics, OffsetAndScaleShapeTheBox) {
    json door = Box("Door", {0, 0}, true);
    door["components"][0]["offset"] = {2, 0};
    door["transform"]["scale"] = {-1, 1};  // mirrored: the box sits at x = -2
    // The player starts where the box would be if the mirroring were ignored, so silence in the
    // first frame shows that the offset is scaled too.
    ASSERT_TRUE(w.LoadJson({{"objects", {door, Box("Player", {2, 0}, false, true)}}}));
    w.Frames(1);
    EXPECT_TRUE(Take().empty());
    Move("Player", {-2, 0});
    w.Frames(1);
    EXPECT_EQ(Take().size(), 2u);
    auto* c = w.Find("Door")->GetComponent<Collider2D>();
    // Offset 2 times scale -1 puts the centre at -2, and half the width of 1 puts the left edge at
    // -2.5.
    EXPECT_FLOAT_EQ(c->WorldRect().x, -2.5f);
}

TEST(PhysicsCallbacks, SwitchingOffInsideACallbackIsSafeAndReportsTheExit) {
    struct Case {
        const char* name;
        std::function<void(TriggerLog&, Collider2D&)> act;
        Heard expected;
    };
    const Case cases[] = {
        // The door hears first and switches itself off: the player still hears the enter,
        // then both hear the exit (the door's side is inactive and hears nothing).
        {"object switched off",
         [](TriggerLog& self, Collider2D&) { self.gameObject().SetActive(false); },
         {"Door>Player+", "Player>Door+", "Player>Door-"}},
        {"collider disabled",
         [](TriggerLog& self, Collider2D&) { self.GetComponent<Collider2D>()->SetEnabled(false); },
         {"Door>Player+", "Player>Door+", "Door>Player-", "Player>Door-"}},
        {"object destroyed",
         [](TriggerLog& self, Collider2D&) { self.world().Destroy(self.gameObject()); },
         {"Door>Player+", "Player>Door+", "Player>Door-"}},
        {"other destroyed",
         [](TriggerLog&, Collider2D& other) { other.world().Destroy(other.gameObject()); },
         {"Door>Player+", "Player>Door+", "Door>Player-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld local;
        engine::ComponentRegistry::Global().Register<TriggerLog>("TriggerLog");
        TriggerLog::heard.clear();
        TriggerLog::react = [&](TriggerLog& self, Collider2D& other, bool enter) {
            // Reacting only to the door's enter keeps the action from running again on the exit
            // that it causes.
            if (enter && self.gameObject().name == "Door") c.act(self, other);
        };
        ASSERT_TRUE(local.LoadJson(
            {{"objects", {Box("Door", {0, 0}, true), Box("Player", {0, 0}, false, true)}}}));
        local.Frames(3);
        // The reaction refers to this pass's case, so it is dropped before the pass ends.
        TriggerLog::react = nullptr;
        EXPECT_EQ(TriggerLog::heard, c.expected);
    }
}

TEST_F(Physics, APairThatStartsAndEndsBeforeItsEnterIsDeliveredSaysNothing) {
    // Two players enter the same step; the first report switches the second player off, so
    // its enter is dropped and no exit follows.
    ASSERT_TRUE(w.LoadJson({{"objects",
                             {Box("Door", {0, 0}, true), Box("A", {0, 0}, false, true),
                              Box("B", {0, 0}, false, true)}}}));
    TriggerLog::react = [&](TriggerLog& self, Collider2D&, bool enter) {
        if (enter && self.gameObject().name == "Door") w.Find("B")->SetActive(false);
    };
    w.Frames(2);
    // A and B overlap as well, but neither is a trigger, so the only other pair is Door and B, and
    // that one ended before its turn came.
    EXPECT_EQ(Take(), (Heard{"Door>A+", "A>Door+"}));
}

TEST_F(Physics, DynamicBodiesMoveByVelocityAndStopAtSolidBoxes) {
    // The body type and box size are left to their defaults, which must give a body that moves by
    // its velocity and a box 1 wide.
    json mover = {{"name", "Mover"},
                  {"components",
                   {{{"type", "BoxCollider2D"}}, {{"type", "Rigidbody2D"}, {"velocity", {5, 0}}}}}};
    ASSERT_TRUE(w.LoadJson({{"objects", {mover, Box("Wall", {3, 0}, false)}}}));
    w.Seconds(0.2f);
    const float early = w.Find("Mover")->transform.position().x;
    // 5 units per second for 0.2 seconds is 1 unit; the tolerance allows for whole steps.
    EXPECT_NEAR(early, 1.0f, 0.2f);
    w.Seconds(2);
    // Stopped with its right edge at the wall's left edge (x 2.5), not through it.
    EXPECT_NEAR(w.Find("Mover")->transform.position().x, 2.0f, 0.05f);
}

TEST_F(Physics, KinematicBodiesFollowTheirVelocity) {
    json k = Box("K", {0, 0}, false, true);
    // Index 2 is the body, which Box adds last.
    k["components"][2]["velocity"] = {0, -2};
    ASSERT_TRUE(w.LoadJson({{"objects", {k}}}));
    w.Seconds(1);
    EXPECT_NEAR(w.Find("K")->transform.position().y, -2, 0.1f);
    // Moving the body must leave its velocity as it was set.
    EXPECT_NEAR(w.Get<Rigidbody2D>("K")->velocity.y, -2, 1e-4f);
}

TEST_F(Physics, BoxesWithoutAreaAreRefusedAtLoad) {
    // A zero width and a negative height are each refused, and the log must name the exact JSON
    // field so that a scene's author can find it.
    for (const Vec2 size : {Vec2{0, 1}, Vec2{1, -2}}) {
        EXPECT_FALSE(w.LoadJson({{"objects", {Box("Bad", {0, 0}, true, false, size)}}}, "BadBox"));
        EXPECT_TRUE(w.Logged("Load failed: BadBox.json at /objects/0/components/0/size"));
    }
}

TEST_F(Physics, TagsAreReadThroughTheCollider) {
    ASSERT_TRUE(w.LoadJson({{"objects", {Box("P", {0, 0}, false, true, {1, 1}, "Player")}}}));
    w.Frames(1);
    const auto* c = w.Get<Collider2D>("P");
    EXPECT_TRUE(c->CompareTag("Player"));
    EXPECT_FALSE(c->CompareTag("Untagged"));
    // The scene has one collider, so one outline is expected.
    EXPECT_EQ(w.world().GetSystem<engine::PhysicsSystem>().Outlines().size(), 1u);
}

}  // namespace
