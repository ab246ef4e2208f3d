// The street's figures and zones that act by themselves: the patrol and its actor, the watching
// camera, the follow camera, foreground fades, lights and the sidewalk's rain.

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "street/Actor.h"
#include "street/CCam.h"
#include "street/CameraFollow.h"
#include "street/Patrol.h"
#include "street/Story_CarLocator.h"
#include "street/Story_FrontObjects.h"
#include "street/Story_Light.h"

namespace {

using nlohmann::json;

// Builds one object of a scene for LoadJson. In nlohmann's brace lists, pairs that each start with
// a string become an object and anything else an array, so {0, 0} is an array as wanted. Empty
// braces would give null, so callers with no components pass json::array(). The tag is written
// only when there is one.
json Object(const std::string& name, json components, json position = {0, 0},
            std::string tag = "") {
    json o = {{"name", name}, {"transform", {{"position", position}}}, {"components", components}};
    if (!tag.empty()) o["tag"] = tag;
    return o;
}

TEST(StreetWatchers, APatrolWalksToItsPlacesAndWaitsAtThemAtRandom) {
    TestWorld w;
    ASSERT_TRUE(w.LoadJson(
        {{"objects",
          {Object("Guard", {{{"type", "Animator"}},
                            {{"type", "Actor"}, {"_speed", 2}, {"MyAnimator", "Guard"}}}),
           Object("Left", json::array(), {-10, 0}), Object("Right", json::array(), {10, 0}),
           Object(
               "Patrol",
               {{{"type", "Patrol"},
                 {"_actor", "Guard"},
                 {"States",
                  {{{"Name", "ToLeft"}, {"CurrentType", "Loc"}, {"Loc", "Left"}, {"WaitTime", 1}},
                   {{"Name", "ToRight"}, {"CurrentType", "Loc"}, {"Loc", "Right"}, {"WaitTime", 1}},
                   {{"Name", "Rest"}, {"CurrentType", "Wait"}, {"WaitTime", 2}}}}}})}}}));
    engine::GameObject* guard = w.Find("Guard");
    // The actor picks its size at random within a narrow range. It is kept here to compare with at
    // the end.
    const float size = guard->transform.localScale.x;
    EXPECT_GE(size, 0.35f);
    EXPECT_LE(size, 0.36f);
    auto* actor = guard->GetComponent<Actor>();
    auto* patrol = w.Get<Patrol>("Patrol");
    int walks = 0, atLeft = 0, atRight = 0;
    bool wasWalking = false;
    // 300 s at 30 frames a second. The next state is picked at random, and a walk across takes
    // about 10 s, so this leaves room for many rounds and for both places to come up.
    for (int frame = 0; frame < 30 * 300; ++frame) {
        w.Frames(1);
        const bool walking = actor->walking();
        // Checked on every frame, so the animation may not lag behind the movement even by one.
        EXPECT_EQ(guard->GetComponent<engine::Animator>()->GetBool("Walk"), walking);
        if (walking && !wasWalking) ++walks;
        // Walking on the last frame but not on this one means the actor has just arrived. The
        // patrol still names the state it walked for, because the wait at the place comes before
        // the next pick.
        if (!walking && wasWalking) {
            // Arrived a little off the place, by at most two units, facing the way it came.
            const float x = guard->transform.position().x;
            if (patrol->current() == "ToLeft") {
                // Accepts -12.1 to -8.9 for the left place, and 7.9 to 11.1 for the right one.
                EXPECT_NEAR(x, -10.5f, 1.6f);
                ++atLeft;
            } else {
                EXPECT_EQ(patrol->current(), "ToRight");
                EXPECT_NEAR(x, 9.5f, 1.6f);
                ++atRight;
            }
        }
        wasWalking = walking;
    }
    EXPECT_GT(walks, 5);
    EXPECT_GT(atLeft, 0);
    EXPECT_GT(atRight, 0);
    // The actor turns by changing the sign of its x scale, so only the size without the sign must
    // stay the same through all the turns.
    EXPECT_FLOAT_EQ(std::abs(guard->transform.localScale.x), size);
}

TEST(StreetWatchers, AStoppedActorStandsAndNeverCallsBack) {
    TestWorld w;
    ASSERT_TRUE(w.LoadJson({{"objects", {Object("Guard", {{{"type", "Actor"}, {"_speed", 1}}})}}}));
    auto* actor = w.Get<Actor>("Guard");
    int arrived = 0;
    // At 1 unit a second the walk would take 20 s. It is stopped after one, and the 30 s that
    // follow are more than the rest of the way, so a callback that was still pending would have
    // come.
    actor->MoveTo(20, [&] { ++arrived; });
    w.Seconds(1);
    actor->Stop();
    const float x = w.Find("Guard")->transform.position().x;
    w.Seconds(30);
    EXPECT_EQ(arrived, 0);
    EXPECT_FLOAT_EQ(w.Find("Guard")->transform.position().x, x);
}

// A watching camera on a wall at (0, 5): its head turns, its light shows it watching.
json WatchingCamera() {
    json watch = Object(
        "Watch", {{{"type", "CCam"}, {"_cam", "Watch/Head"}, {"_light", "Watch/Head"}}}, {0, 5});
    json head = Object("Head", {{{"type", "Animator"}}});
    // The head rests at an angle other than 0, so the tests can tell a return to its resting angle
    // from a plain reset.
    head["transform"]["rotation"] = 10;
    watch["children"] = json::array({head});
    return watch;
}

// The scene for the trigger zones. Player and walker have the same collider and differ by the tag,
// which is what the zones must go by. Both stand at x = 30, away from the zones, and the tests
// call the enter and exit handlers themselves.
class Zones : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(w.LoadJson(
            {{"objects",
              {Object("Player", {{{"type", "BoxCollider2D"}, {"isTrigger", true}}}, {30, 0},
                      "Player"),
               Object("Walker", {{{"type", "BoxCollider2D"}, {"isTrigger", true}}}, {30, 0}),
               Object("Lamp",
                      {{{"type", "Animator"}}, {{"type", "Story_Light"}, {"MyAnimator", "Lamp"}}}),
               Object("Cart", {{{"type", "Animator"}},
                               {{"type", "Story_FrontObjects"}, {"MyAnimator", "Cart"}}}),
               WatchingCamera()}}}));
        player = w.Get<engine::Collider2D>("Player");
        walker = w.Get<engine::Collider2D>("Walker");
    }
    TestWorld w;
    engine::Collider2D* player = nullptr;
    engine::Collider2D* walker = nullptr;
};

TEST_F(Zones, ALightGoesOutAndAForegroundObjectFadesOnlyWhileThePlayerIsInside) {
    auto* lamp = w.Get<Story_Light>("Lamp");
    auto* cart = w.Get<Story_FrontObjects>("Cart");
    auto* lampAnim = w.Get<engine::Animator>("Lamp");
    auto* cartAnim = w.Get<engine::Animator>("Cart");
    lamp->OnTriggerEnter2D(*walker);
    cart->OnTriggerEnter2D(*walker);
    EXPECT_FALSE(cartAnim->GetBool("Fade")) << "a passer-by is not the player";
    lamp->OnTriggerEnter2D(*player);
    cart->OnTriggerEnter2D(*player);
    // The two flags work in opposite ways: the lamp's Show goes off while the player is inside,
    // and the cart's Fade goes on.
    EXPECT_FALSE(lampAnim->GetBool("Show"));
    EXPECT_TRUE(cartAnim->GetBool("Fade"));
    lamp->OnTriggerExit2D(*player);
    cart->OnTriggerExit2D(*player);
    EXPECT_TRUE(lampAnim->GetBool("Show"));
    EXPECT_FALSE(cartAnim->GetBool("Fade"));
}

TEST_F(Zones, AWatchingCameraTurnsTowardThePlayerWhileInsideAndBackAfter) {
    auto* watch = w.Get<CCam>("Watch");
    engine::GameObject* head = w.Find("Watch/Head");
    // The camera hangs at (0, 5), so this puts the player 5 to the right and 5 below it.
    w.Find("Player")->transform.localPosition = {5, 0};  // down and to the right
    watch->OnTriggerEnter2D(*walker);
    // Someone without the player's tag doesn't wake the camera, although the same handler is
    // called.
    EXPECT_FALSE(watch->watching());
    watch->OnTriggerEnter2D(*player);
    EXPECT_TRUE(head->GetComponent<engine::Animator>()->GetBool("Active"));
    w.Frames(1);
    const float first = head->transform.localRotation;
    // The head has left its resting 10 degrees after one frame and still has most of the way to 45
    // ahead of it.
    EXPECT_GT(first, 10) << "a step at a time, not at once";
    w.Seconds(3);
    // Looking down its -y axis at a target 5 right and 5 below: turned 45 degrees.
    EXPECT_NEAR(head->transform.localRotation, 45, 1);
    watch->OnTriggerExit2D(*player);
    // The light goes out at once on leaving, while the head needs time to turn back.
    EXPECT_FALSE(head->GetComponent<engine::Animator>()->GetBool("Active"));
    w.Seconds(3);
    EXPECT_NEAR(head->transform.localRotation, 10, 1) << "back to where it rests";
}

TEST(StreetWatchers, AFollowCameraEasesTowardThePlayerAndKeepsItsViewInsideItsBounds) {
    TestWorld w;
    ASSERT_TRUE(w.LoadJson({{"objects",
                             {Object("Player", json::array(), {0, 0}),
                              Object("Camera", {{{"type", "Camera"}, {"orthographicSize", 3}},
                                                {{"type", "CameraFollow"},
                                                 {"player", "Player"},
                                                 {"offset", {0, 1}},
                                                 {"minX", -20},
                                                 {"maxX", 20}}})}}}));
    engine::GameObject* camera = w.Find("Camera");
    engine::GameObject* player = w.Find("Player");
    const float half = 3 * engine::Camera::kAspect;  // half the view's width
    struct Case {
        float playerX, cameraX;
    };
    // The bounds hold the edges of the view, not its middle. At 5 the camera can stand right on
    // the player; at 19 it stops half a view short of 20, and at -30 half a view inside -20.
    for (const Case c : {Case{5, 5}, Case{19, 20 - half}, Case{-30, -20 + half}}) {
        SCOPED_TRACE(c.playerX);
        player->transform.localPosition = {c.playerX, 2};
        w.Frames(1);
        // What is left of the way after a single frame. It must not be zero yet, or the camera
        // would have jumped.
        const float step = std::abs(camera->transform.position().x - c.cameraX);
        w.Seconds(3);
        EXPECT_NEAR(camera->transform.position().x, c.cameraX, 0.01f);
        // The player's height of 2 plus the offset of 1. The bounds apply to x only.
        EXPECT_NEAR(camera->transform.position().y, 3, 0.01f);
        EXPECT_GT(step, 0.01f) << "eased, not jumped";
    }
}

TEST(StreetWatchers, TheCarArrowWaitsAtTheScreensEdgeOnTheCarsSideAndHidesWhileItIsInView) {
    TestWorld w;
    json hud = Object("Hud", {{{"type", "Canvas"}},
                              {{"type", "Story_CarLocator"},
                               {"Arrow", "Hud/Arrow"},
                               {"Car", "Car"},
                               {"_cam", "Camera"},
                               {"_animator", "Hud/Arrow"},
                               {"y", 120}}});
    hud["children"] = json::array({Object(
        "Arrow", {{{"type", "RectTransform"}, {"sizeDelta", {100, 80}}}, {{"type", "Animator"}}})});
    ASSERT_TRUE(w.LoadJson({{"objects",
                             {Object("Camera", {{{"type", "Camera"}, {"orthographicSize", 5.4}}},
                                     {0, 0}, "MainCamera"),
                              Object("Car", json::array(), {20, 0}), hud}}}));
    auto* arrow = w.Get<engine::RectTransform>("Hud/Arrow");
    auto* animator = w.Get<engine::Animator>("Hud/Arrow");
    engine::GameObject* car = w.Find("Car");
    struct Case {
        float carX;
        bool hidden;
        float arrowX;
        bool pointsLeft;
    };
    // The view is 19.2 units wide, 100 canvas pixels a unit; the arrow is 100 wide.
    for (const Case c :
         {Case{20, false, 910, false}, Case{2, true, 200, false}, Case{-30, false, -910, true}}) {
        // Half the view is 960 pixels, and half the arrow's width keeps it fully on screen: 960 -
        // 50 = 910. A car at 2 is in view, so the arrow follows it to 200 but is hidden. A car at
        // -30 gives -910, with the arrow flipped to point left.
        SCOPED_TRACE(c.carX);
        car->transform.localPosition = {c.carX, 0};
        w.Frames(1);
        EXPECT_EQ(animator->GetBool("Hide"), c.hidden);
        EXPECT_NEAR(arrow->anchoredPosition.x, c.arrowX, 1);
        // The height comes from the locator's own y and not from the car.
        EXPECT_FLOAT_EQ(arrow->anchoredPosition.y, 120);
        EXPECT_EQ(arrow->gameObject().transform.localScale.x < 0, c.pointsLeft);
    }
    // The car is still far to the left at -30, where the arrow would show, so it is the
    // switched-off object that hides it here and not the position.
    car->SetActive(false);
    w.Frames(1);
    EXPECT_TRUE(animator->GetBool("Hide")) << "no car on the road";
}

}  // namespace
