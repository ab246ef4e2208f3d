// The street's surroundings on small scenes written here: ambience cross-fades, the sky's
// drifting clouds, parallax layers, the traffic and the passers-by.

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "dialogue/ConversationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "street/PerspectiveObj.h"
#include "street/Story_AmbientSfx.h"
#include "street/Story_MovingCars.h"
#include "street/Story_Passers.h"
#include "street/Story_Sky.h"

namespace {

using nlohmann::json;
using Type = Story_AmbientSfx::OtherType;

// The source starts at volume 0, so whatever a test later reads above that was set by the ambience
// component.
json Loop(const std::string& name) {
    return {{"name", name},
            {"components",
             {{{"type", "AudioSource"},
               {"loop", true},
               {"volume", 0},
               {"clip", "audio/menu_theme.ogg"}}}}};
}

// Street names no TargetVolume and is expected to settle at 0.4, while Home asks for 0.7. The two
// differ so that a test can tell a source's own target from a shared one. The sources are found by
// path, which is why they are children of the Ambience object.
struct Ambience : ::testing::Test {
    void SetUp() override {
        json scene = {
            {"objects",
             {{{"name", "Ambience"},
               {"components",
                {{{"type", "Story_AmbientSfx"},
                  {"Others",
                   {{{"Source", "Ambience/Street"}, {"Type", "Street"}},
                    {{"Source", "Ambience/Home"}, {"Type", "Home"}, {"TargetVolume", 0.7}}}}}}},
               {"children", {Loop("Street"), Loop("Home")}}}}}};
        ASSERT_TRUE(w.LoadJson(scene));
        ambient = w.Get<Story_AmbientSfx>("Ambience");
        street = w.Get<engine::AudioSource>("Ambience/Street");
        home = w.Get<engine::AudioSource>("Ambience/Home");
    }
    TestWorld w;
    Story_AmbientSfx* ambient = nullptr;
    engine::AudioSource* street = nullptr;
    engine::AudioSource* home = nullptr;
};

TEST_F(Ambience, AnotherAmbienceCrossFadesInASecondAndStopsTheSilentOnes) {
    ambient->PlayOther(Type::Street);
    w.Seconds(0.5f);
    EXPECT_NEAR(street->volume, 0.2f, 0.02f) << "halfway through the fade";
    // With the 0.5 s before, 1.1 s have passed, a little more than the one-second fade.
    w.Seconds(0.6f);
    EXPECT_FLOAT_EQ(street->volume, 0.4f);
    EXPECT_FALSE(home->isPlaying());

    ambient->PlayOther(Type::Home);
    // Both fades run within the same second: Home rises to 0.7 while Street falls from 0.4 to 0. A
    // volume of 0 alone would not do, so the test also asks that the silent source no longer
    // plays.
    w.Seconds(1.1f);
    EXPECT_FLOAT_EQ(home->volume, 0.7f);
    EXPECT_TRUE(home->isPlaying());
    EXPECT_FLOAT_EQ(street->volume, 0);
    EXPECT_FALSE(street->isPlaying());
}

TEST_F(Ambience, TheSameAmbienceAgainRestartsAtItsVolumeAndAnUnknownOneSilencesAll) {
    ambient->PlayOther(Type::Street);
    w.Seconds(2);
    const float played = street->time();
    ambient->PlayOther(Type::Street);
    // A single frame is too short for a fade, so a volume of 0.4 right after it shows that the
    // restart did not begin again from silence.
    w.Frames(1);
    EXPECT_LT(street->time(), played) << "restarted from the beginning";
    EXPECT_FLOAT_EQ(street->volume, 0.4f);

    // This type is not in the scene's Others list, so no source is chosen and the one playing
    // fades out like any other that is not wanted.
    ambient->PlayOther(Type::PrisonRoom);
    w.Seconds(1.1f);
    EXPECT_FALSE(street->isPlaying());
    EXPECT_FALSE(home->isPlaying());
}

// Three clouds in a sky 12 units wide and 2 high. Load takes the range of speeds, and the tests
// read local positions, the space in which they compare the clouds with LimitX and LimitY.
struct Sky : ::testing::Test {
    void Load(float slowest, float fastest) {
        json scene = {{"objects",
                       {{{"name", "Sky"},
                         {"components",
                          {{{"type", "Story_Sky"},
                            {"Clouds", {"Sky/A", "Sky/B", "Sky/C"}},
                            {"LimitX", {-6, 6}},
                            {"LimitY", {2, 4}},
                            {"Speeds", {slowest, fastest}}}}},
                         {"children", {{{"name", "A"}}, {{"name", "B"}}, {{"name", "C"}}}}}}}};
        ASSERT_TRUE(w.LoadJson(scene));
        sky = w.Get<Story_Sky>("Sky");
    }
    engine::Vec2 At(const char* cloud) const {
        return w.Find(std::string("Sky/") + cloud)->transform.localPosition;
    }
    TestWorld w;
    Story_Sky* sky = nullptr;
};

TEST_F(Sky, ACycleDriftsTheCloudsInsideTheirBoundsAndEndsOnceAfterItsTime) {
    Load(1, 2);
    // The two callbacks add different amounts, so the sum tells them apart: 1 means the first ran
    // once and the second never, 11 would mean both ran.
    int ended = 0;
    sky->StartCycle([&] { ++ended; });
    sky->StartCycle([&] { ended += 10; });  // refused while the first runs
    // Read after StartCycle, so that nothing the start itself does to the cloud counts as drift.
    const float x0 = At("A").x;
    w.Seconds(1);
    const float drifted = At("A").x - x0;
    // At speeds from 1 to 2 a second of drift is 1 to 2 units, with 0.1 to spare for frame steps.
    // A cloud that passed 6 in that second has come back at the left and so lies below x0.
    EXPECT_TRUE((drifted >= 0.9f && drifted <= 2.1f) || At("A").x < x0)
        << "drifts right, or came back at the left";
    for (const char* c : {"A", "B", "C"}) {
        EXPECT_GE(At(c).x, -6);
        EXPECT_LE(At(c).x, 6);
        EXPECT_GE(At(c).y, 2);
        EXPECT_LE(At(c).y, 4);
    }
    // One second of the cycle is already gone; the added 0.1 s carries the test just past its end.
    w.Seconds(Story_Sky::kCycleSeconds - 1 + 0.1f);
    EXPECT_EQ(ended, 1);
    const engine::Vec2 rest = At("B");
    w.Seconds(1);
    EXPECT_EQ(At("B").x, rest.x) << "clouds rest outside a cycle";
}

TEST_F(Sky, ACloudFasterThanTheSkyIsWideStillComesBackAtTheLeftBound) {
    // Taking the width off once would not be enough here: a cloud at 6 would reach about 19.3, and
    // 19.3 - 12 = 7.3 is still outside. Both speeds are equal, so every cloud is this fast.
    Load(400, 400);  // 13 units a frame, more than the whole width
    // A cycle may be started without a callback.
    sky->StartCycle(nullptr);
    for (int frame = 0; frame < 10; ++frame) {
        w.Frames(1);
        for (const char* c : {"A", "B", "C"}) {
            EXPECT_GE(At(c).x, -6) << frame;
            EXPECT_LE(At(c).x, 6) << frame;
        }
    }
}

// A layer following a target that walks a path; where the layer ends, by kind and ratio.
TEST(Parallax, LayersMoveByTheirRatioAndIgnoreTinySteps) {
    struct Case {
        const char* type;
        float ratio;
        std::vector<float> path;  // target x, one per frame
        float expected;           // the layer's x at the end (it starts at 10)
    };
    // PerspectiveObj answers to how far the target has travelled: 10 - (-0.5 * 4) = 12. The two
    // Fix kinds answer to the distance between the layer's start and the target, so only the last
    // x of the path counts, and their result is held between MinX and MaxX.
    const Case cases[] = {
        {"PerspectiveObj", 0, {0, 5, 9}, 10},
        {"PerspectiveObj", -0.5f, {0, 2, 4}, 12},        // half along with the target
        {"PerspectiveObj", 1, {0, -3}, 13},              // against it
        {"PerspectiveObj", 1, {0, 0.002f, 0.004f}, 10},  // under 0.005 in all
        {"PerspectiveObj_Fix", 0.5f, {0, 4}, 13},        // 10 + (10 - 4) * 0.5
        {"PerspectiveObj_Fix", 0.5f, {0, -30}, 20},      // 30, held at MaxX
        {"PerspectiveObj_FixLocal", -1, {0, 12}, 12},    // 10 + (10 - 12) * -1
        {"PerspectiveObj_FixLocal", 1, {0, 30}, 0},      // -10, held at MinX
    };
    // Each case gets its own world, so no layer starts from where an earlier case left it.
    for (const Case& c : cases) {
        TestWorld w;
        json layer = {{"type", c.type}, {"Target", "Target"}, {"Ratio", c.ratio}};
        // Only the two Fix kinds are given bounds; a plain PerspectiveObj is loaded without them.
        if (std::string(c.type) != "PerspectiveObj") {
            layer["MinX"] = 0;
            layer["MaxX"] = 20;
        }
        json scene = {{"objects",
                       {{{"name", "Target"}},
                        {{"name", "Layer"},
                         {"transform", {{"position", {10, 0}}}},
                         {"components", {layer}}}}}};
        ASSERT_TRUE(w.LoadJson(scene));
        engine::GameObject* target = w.Find("Target");
        for (float x : c.path) {
            // The target is moved before the frame runs, so the layer has one frame to answer to
            // each step of the path.
            target->transform.localPosition.x = x;
            w.Frames(1);
        }
        // The tolerance must stay well below 0.004, the shift the tiny-step case would show if
        // those steps were not ignored.
        EXPECT_NEAR(w.Find("Layer")->transform.position().x, c.expected, 1e-4)
            << c.type << " " << c.ratio;
    }
}

// The road runs from -10 to 10 and every car does 10 units a second, so a crossing takes 2 s; the
// expected times and counts in the tests rest on that. The pause between drives is drawn from the
// range given to Load, and equal bounds make it fixed.
struct Traffic : ::testing::Test {
    void Load(int cars, float minPause, float maxPause) {
        json list = json::array(), children = json::array();
        for (int i = 0; i < cars; ++i) {
            const std::string name = "Car" + std::to_string(i);
            list.push_back({{"Obj", "Road/" + name}, {"_walkSpeed", 10}, {"NormalRight", 0.5}});
            children.push_back({{"name", name}});
        }
        json scene = {{"objects",
                       {{{"name", "Road"},
                         {"components",
                          {{{"type", "Story_MovingCars"},
                            {"Left", -10},
                            {"Right", 10},
                            {"Min", minPause},
                            {"Max", maxPause},
                            {"MovingCars", list}}}},
                         {"children", children}}}}};
        ASSERT_TRUE(w.LoadJson(scene));
        traffic = w.Get<Story_MovingCars>("Road");
    }
    // The cars that drove, in order, over `seconds`.
    std::vector<int> Drives(float seconds) {
        // A drive is noted on the frame where Driving turns from false to true. Two drives with no
        // idle frame between them would count as one, so this needs a pause of at least a frame.
        std::vector<int> order;
        bool was = false;
        for (float t = 0; t < seconds; t += TestWorld::kFrame) {
            w.Frames(1);
            if (traffic->Driving() && !was) order.push_back(traffic->CurrentIndex());
            was = traffic->Driving();
        }
        return order;
    }
    TestWorld w;
    Story_MovingCars* traffic = nullptr;
};

TEST_F(Traffic, OneCarAtATimeCrossesTheWholeRoadFacingItsWay) {
    Load(3, 0.5f, 0.5f);
    // The first car sets out at once, without waiting for a pause.
    w.Frames(1);
    ASSERT_TRUE(traffic->Driving());
    const std::string name = "Road/Car" + std::to_string(traffic->CurrentIndex());
    engine::GameObject* car = w.Find(name);
    // Adds up the cars that are switched on; all but the driving one must be off.
    int shown = 0;
    for (int i = 0; i < 3; ++i) shown += w.Find("Road/Car" + std::to_string(i))->activeSelf();
    EXPECT_EQ(shown, 1);
    const float startX = car->transform.localPosition.x;  // one frame on from its end of the road
    ASSERT_NEAR(std::fabs(startX), 10 - 10 * TestWorld::kFrame, 1e-4);
    // NormalRight gives the size and the direction gives the sign: a car that starts on the left
    // drives right and keeps 0.5, one from the right is mirrored to -0.5.
    EXPECT_EQ(car->transform.localScale.x, startX < 0 ? 0.5f : -0.5f);
    // The crossing is over after 2 s and the pause lasts 0.5 s, so at this moment the car is
    // switched off at its far end and no new drive has begun.
    w.Seconds(2.05f);  // 20 units at 10 a second
    EXPECT_FALSE(car->activeSelf());
    EXPECT_EQ(car->transform.localPosition.x, startX < 0 ? 10 : -10);
}

TEST_F(Traffic, TwoCarsAlternateAndALoneCarComesBackAfterItsPause) {
    Load(2, 0.2f, 0.4f);
    const std::vector<int> order = Drives(20);
    // A drive and its pause take at most about 2.4 s, so 20 s hold at least eight starts; six
    // leaves room to spare.
    ASSERT_GE(order.size(), 6u);
    for (std::size_t i = 1; i < order.size(); ++i) EXPECT_NE(order[i], order[i - 1]) << i;
    EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 2u);
}

TEST_F(Traffic, ALoneCarDrivesAgainAfterEachPause) {
    Load(1, 1, 1);
    // The starts fall at about 0, 3, 6 and 9 s, which makes four.
    const std::vector<int> order = Drives(10);  // 2 s a drive and 1 s between
    EXPECT_EQ(order.size(), 4u);
}

// Walkers of 20 units at 10 a second, each with a swinging leg, on a street that may carry
// the dialogue overlay.
struct Passers : ::testing::Test {
    void Load(int walkers, bool withDialogue) {
        json list = json::array(), children = json::array();
        for (int i = 0; i < walkers; ++i) {
            const std::string name = "P" + std::to_string(i);
            list.push_back({{"Obj", "Walk/" + name}, {"_walkSpeed", 10}, {"NormalRight", 0.8}});
            children.push_back(
                {{"name", name},
                 {"children",
                  {{{"name", "Leg"},
                    {"components",
                     {{{"type", "Animator"}, {"controller", "anim/StreetLegFront.json"}}}}}}}});
        }
        json objects = {
            {{"name", "Walk"},
             {"components",
              {{{"type", "Story_Passers"}, {"Left", -10}, {"Right", 10}, {"Passers", list}}}},
             {"children", children}}};
        // Only the test with a conversation needs the core object and the dialogue prefab; without
        // them the walkers run on a street that has no dialogue at all.
        if (withDialogue) {
            objects.push_back({{"name", "Core"}, {"components", {{{"type", "MainManager"}}}}});
            objects.push_back({{"prefab", "prefabs/Dialogue.json"}, {"name", "Dialogue"}});
        }
        ASSERT_TRUE(w.LoadJson({{"objects", objects}}));
        passers = w.Get<Story_Passers>("Walk");
        // Kept for Shown, which looks the walkers up by name from P0 to the last.
        count = walkers;
    }
    // The walkers switched on.
    std::vector<engine::GameObject*> Shown() const {
        std::vector<engine::GameObject*> out;
        for (int i = 0; i < count; ++i)
            if (engine::GameObject* o = w.Find("Walk/P" + std::to_string(i)); o->activeSelf())
                out.push_back(o);
        return out;
    }
    TestWorld w;
    Story_Passers* passers = nullptr;
    int count = 0;
};

TEST_F(Passers, EachWalksEndToEndFacingItsWayAndTheNextSetsOutOnArrival) {
    Load(2, false);
    // No walker has index -1, so the very first frame counts as a start.
    int starts = 0, last = -1;
    float lastX = 0;
    for (int frame = 0; frame < 270; ++frame) {  // 9 s: four whole walks of 2 s
        w.Frames(1);
        ASSERT_TRUE(passers->Driving()) << "nobody walks at frame " << frame;
        const std::vector<engine::GameObject*> shown = Shown();
        ASSERT_EQ(shown.size(), 1u) << frame;
        const engine::Transform& t = shown[0]->transform;
        const float x = t.localPosition.x;
        // A changed index is the sign of a new walk. That is enough because the same walker does
        // not set out twice in a row. Facing is not checked on such a frame, since lastX still
        // belongs to the walker before.
        if (passers->CurrentIndex() != last) {
            ++starts;
            // The first has walked this frame since the start; each later one stands at its
            // end in the frame the one before arrived.
            EXPECT_NEAR(std::fabs(x), starts == 1 ? 10 - 10 * TestWorld::kFrame : 10, 1e-3)
                << "sets out from an end the frame the last one arrives";
        } else {
            EXPECT_EQ(t.localScale.x, x > lastX ? 0.8f : -0.8f) << "faces its way";
            // Only the x scale is mirrored; the height keeps its sign in both directions.
            EXPECT_FLOAT_EQ(t.localScale.y, 0.8f);
        }
        const engine::Animator* leg = w.Get<engine::Animator>("Walk/" + shown[0]->name + "/Leg");
        ASSERT_NE(leg, nullptr);
        if (frame > 0) {
            EXPECT_EQ(leg->CurrentState(), "Walk") << "its legs swing";
        }
        last = passers->CurrentIndex();
        lastX = x;
    }
    // Walks start at about 0, 2, 4, 6 and 8 s; the fifth is still under way when the 9 s end.
    EXPECT_EQ(starts, 5) << "walks of 2 s follow without a pause";
}

TEST_F(Passers, DuringAConversationNobodyWalksAndTheNextSetsOutAfterIt) {
    Load(3, true);
    // Lets the first walker set out, so that the conversation finds somebody on the street to send
    // away.
    w.Frames(5);
    ASSERT_EQ(Shown().size(), 1u);
    auto* talk = Conversation::ConversationSystem::Instance();
    ASSERT_NE(talk, nullptr);
    Conversation::ConversationData data;
    data.Avatars = {"prefabs/portraits/YoungMan.json"};
    Conversation::ConversationData::Dialogue line;
    line.DialogueID = "hello";
    data.Dialogues = {line};
    ASSERT_TRUE(talk->PlayConversation(data));
    w.Frames(1);
    EXPECT_TRUE(Shown().empty()) << "the walker steps out as the portraits come";
    EXPECT_FALSE(passers->Driving());
    // Longer than a whole walk of 2 s, so a walker that was only hidden for a moment, or replaced
    // by the next one, would show up.
    w.Seconds(3);
    EXPECT_TRUE(Shown().empty()) << "nobody sets out while the conversation plays";

    // Each round waits until the dialogue wants a tap and then gives one. The limit of five keeps
    // a conversation that never ends from looping for ever; the wait after the loop would then
    // fail.
    for (int taps = 0; taps < 5 && talk->IsPlaying; ++taps) {
        ASSERT_TRUE(w.StepUntil([&] { return talk->WaitsForPlayer(); }, 20));
        talk->OnClickOnScreen();
        w.Frames(1);
    }
    ASSERT_TRUE(w.StepUntil([&] { return !talk->IsPlaying; }, 5));
    w.Frames(1);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(passers->Driving());
    // Two frames of walking are allowed for: 10 - 2 * 10 / 30 is about 9.33, so the walker must
    // still be within 0.67 of an end.
    EXPECT_GE(std::fabs(Shown()[0]->transform.localPosition.x), 10 - 2 * 10 * TestWorld::kFrame)
        << "the next one has just set out from an end";
}

}  // namespace
