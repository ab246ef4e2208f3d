// The street as the game ships it (content/scenes/Story_City.json), entered from the core.

#include <algorithm>
#include <climits>

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "core/Scenes.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiLayout.h"
#include "street/Story_Camera.h"
#include "street/Story_CharacterMove.h"
#include "street/Story_Env.h"
#include "street/Story_EnvManager.h"
#include "street/Story_GamePlay.h"
#include "street/Story_Passers.h"
#include "street/StreetTraffic.h"

namespace {

// The street as the game opens it: the core, the menu, then the street behind the black page.
void EnterTheStreet(TestWorld& w) {
    // A failed ASSERT only leaves this helper, not the test that called it, so callers wrap the
    // call in ASSERT_NO_FATAL_FAILURE. The menu has to be the current scene before the street is
    // asked for.
    ASSERT_TRUE(w.LoadScene("Core"));
    ASSERT_TRUE(w.StepUntil([] { return Scenes::CurrentScene() == SceneEnum::Menu; }));
    Scenes::Load(SceneEnum::Story_City, true);
    ASSERT_TRUE(w.StepUntil([] { return Scenes::CurrentScene() == SceneEnum::Story_City; }, 15));
}

// Passers-by are decoration: pictures and their animation only (nothing to tap, bump into or
// trigger), drawn behind the player on the player's own line, setting out beyond the edges of
// what the camera can show, and walking the way they face.
TEST(StreetScene, EveryEnvironmentHasPassersByThatOnlyWalkBehindThePlayer) {
    TestWorld w;
    ASSERT_NO_FATAL_FAILURE(EnterTheStreet(w));
    Story_GamePlay* game = Story_GamePlay::Instance();
    Story_EnvManager* envs = Story_EnvManager::Instance();
    ASSERT_TRUE(game && envs && game->MyCharacter);
    // Takes the lowest layer of all the player's pictures, hidden ones included. A passer-by below
    // that minimum is behind every part of the player, not just behind some.
    int playerLayer = INT_MAX;
    for (const engine::SpriteRenderer* s :
         game->MyCharacter->gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
        playerLayer = std::min(playerLayer, s->sortingLayer);

    ASSERT_GE(envs->Envs.size(), 3u);
    for (std::size_t i = 0; i < envs->Envs.size(); ++i) {
        const Story_EnvManager::Env& env = envs->Envs[i];
        SCOPED_TRACE(env.Name);
        // The checks run on one environment at a time, each made current first and given two
        // frames before anything is read.
        envs->SetEnv(static_cast<std::int32_t>(i));
        w.Frames(2);
        ASSERT_TRUE(env.Obj && env.Limit);
        const std::vector<Story_Passers*> found =
            env.Obj->GetComponentsInChildren<Story_Passers>(true);
        ASSERT_FALSE(found.empty());
        for (Story_Passers* passers : found) {
            // The walk has to begin and end at least half a unit beyond the limits: with a
            // LeftLimit of -8, Left may be -8.5 or less.
            EXPECT_LE(passers->Left, env.Limit->LeftLimit - 0.5f) << "comes in from off the screen";
            EXPECT_GE(passers->Right, env.Limit->RightLimit + 0.5f);
            EXPECT_NEAR(passers->transform().position().y, env.DefaultPos.y, 1e-4)
                << "feet on the player's sidewalk line";
            ASSERT_GE(passers->Passers.size(), 2u) << "the same one never walks twice in a row";
            for (const StreetTraffic::Mover& m : passers->Passers) {
                ASSERT_TRUE(m.Obj);
                // A speed of 0 would never reach the other end, and a NormalRight of 0 or less
                // would hide the walker or turn it round, because the sign of the x scale is what
                // shows its facing.
                EXPECT_GT(m._walkSpeed, 0);
                EXPECT_GT(m.NormalRight, 0);
                EXPECT_LE(m.NormalRight, 1) << m.Obj->name << " is not bigger than the player";
                // Inactive children are searched too, so a button or a collider on a part that is
                // switched off for now still fails the test.
                for (engine::Component* c : m.Obj->GetComponentsInChildren<engine::Component>(true))
                    EXPECT_TRUE(dynamic_cast<engine::SpriteRenderer*>(c) ||
                                dynamic_cast<engine::Animator*>(c))
                        << m.Obj->name << "/" << c->gameObject().name << " has more than pictures";
                for (const engine::SpriteRenderer* s :
                     m.Obj->GetComponentsInChildren<engine::SpriteRenderer>(true))
                    EXPECT_LT(s->sortingLayer, playerLayer)
                        << m.Obj->name << "/" << s->gameObject().name << " drawn over the player";
            }
        }

        w.Seconds(1);
        for (Story_Passers* passers : found) {
            // Checked before the index is used, so the walker is looked up only while somebody is
            // walking.
            ASSERT_TRUE(passers->Driving());
            engine::GameObject* walker =
                passers->Passers[static_cast<std::size_t>(passers->CurrentIndex())].Obj.Get();
            ASSERT_TRUE(walker->activeInHierarchy());
            const float x0 = walker->transform.position().x;
            // Three frames are enough to see the direction. The walker must have moved at all, or
            // the comparison of signs below would say nothing.
            w.Frames(3);
            const float dx = walker->transform.position().x - x0;
            ASSERT_NE(dx, 0);
            EXPECT_EQ(dx > 0, walker->transform.localScale.x > 0) << "faces its way";
        }
    }
    // Holds for the whole run, from loading the core to the last environment.
    EXPECT_EQ(w.ErrorLines(), 0);
}

// At either end of every environment the hero stands clear of the on-screen controls and
// inside the view: the camera stops at its limits while the hero walks on to the player's.
TEST(StreetScene, AtEveryEndOfTheStreetTheHeroStaysInViewAndClearOfTheControls) {
    TestWorld w;
    ASSERT_NO_FATAL_FAILURE(EnterTheStreet(w));
    Story_GamePlay* game = Story_GamePlay::Instance();
    Story_EnvManager* envs = Story_EnvManager::Instance();
    // The links are tested from left to right, each before the next is followed; the second
    // MyCamera is the engine camera that the street's own camera component holds.
    ASSERT_TRUE(game && envs && game->MyCharacter && game->MyCamera && game->MyCamera->MyCamera);
    const engine::Camera& camera = *game->MyCamera->MyCamera;
    engine::GameObject& hero = game->MyCharacter->gameObject();
    std::vector<engine::GameObject*> controls;
    // Walks the whole HUD tree with a list of objects still to visit and keeps the buttons that
    // are really shown. Children of hidden objects are visited too, but activeInHierarchy rules
    // them out.
    std::vector<engine::GameObject*> todo{w.Find("HUD")};
    ASSERT_NE(todo.front(), nullptr);
    while (!todo.empty()) {
        engine::GameObject* o = todo.back();
        todo.pop_back();
        for (const auto& child : o->Children()) todo.push_back(child.get());
        if (o->activeInHierarchy() && o->GetComponent<engine::Button>()) controls.push_back(o);
    }
    // With no controls found, the overlap loop further down would pass without comparing anything.
    ASSERT_FALSE(controls.empty());

    for (std::size_t i = 0; i < envs->Envs.size(); ++i) {
        const Story_EnvManager::Env& env = envs->Envs[i];
        envs->SetEnv(static_cast<std::int32_t>(i));
        w.Frames(2);
        ASSERT_TRUE(env.Limit);
        for (const float x : {env.Limit->PlayerLeftLimit, env.Limit->PlayerRightLimit}) {
            SCOPED_TRACE(env.Name + " at x " + std::to_string(x));
            // The hero is put straight at the limit and keeps his height, so the test does not
            // depend on walking there.
            hero.transform.SetPosition({x, hero.transform.position().y});
            w.Seconds(3);  // the camera catches up and stops at its limit
            engine::Rect drawn{};
            bool any = false;
            for (const engine::SpriteRenderer* s :
                 hero.GetComponentsInChildren<engine::SpriteRenderer>()) {
                // A picture that is switched off or has no sprite draws nothing and must not widen
                // the hero's outline.
                if (!s->enabled() || s->sprite.empty()) continue;
                const engine::Rect b = s->WorldBounds();
                // The first rectangle is taken as it is. Joined with the empty one at the origin,
                // a hero from x 3 to 4 would seem to reach from 0 to 4.
                if (!any) drawn = b;
                // The new left and bottom edges come first, because the width and height are
                // measured from them: 1 to 3 joined with 2 to 5 starts at 1 and is 5 - 1 = 4 wide.
                const float x0 = std::min(drawn.x, b.x), y0 = std::min(drawn.y, b.y);
                drawn = {x0, y0, std::max(drawn.x + drawn.width, b.x + b.width) - x0,
                         std::max(drawn.y + drawn.height, b.y + b.height) - y0};
                any = true;
            }
            ASSERT_TRUE(any);
            // The sky, the skyline and the ground are strips of one picture each: they reach
            // past both sides of the view, so no end of the street shows a gap.
            const float viewLeft = camera.ScreenToWorld({0, 0}).x;
            // Both sides of the view are turned into world positions, since the strips' bounds are
            // in world units; only x is used, so the screen height passed in does not matter.
            const float viewRight = camera.ScreenToWorld({engine::Canvas::kReferenceWidth, 0}).x;
            for (const char* strip : {"Stars", "Mountains", "City", "Ground"}) {
                const engine::GameObject* o = env.Obj->Find(strip);
                ASSERT_NE(o, nullptr) << strip;
                const engine::Rect b = o->GetComponent<engine::SpriteRenderer>()->WorldBounds();
                EXPECT_LE(b.x, viewLeft) << strip;
                EXPECT_GE(b.x + b.width, viewRight) << strip;
            }
            // Here the conversion goes the other way, from world to screen, because the controls'
            // rectangles are compared in screen units.
            const engine::Vec2 lo = camera.WorldToScreen({drawn.x, drawn.y});
            const engine::Vec2 hi =
                camera.WorldToScreen({drawn.x + drawn.width, drawn.y + drawn.height});
            EXPECT_TRUE(lo.x >= 0 && hi.x <= engine::Canvas::kReferenceWidth)
                << "from " << lo.x << " to " << hi.x;
            for (engine::GameObject* c : controls) {
                const engine::Rect r = engine::UiLayout::RectOf(*c);
                // Two rectangles overlap only if they do so on both axes. The comparisons are
                // strict, so a hero whose right edge is at 200 does not overlap a button that
                // begins at 200.
                const bool overlap =
                    lo.x < r.x + r.width && r.x < hi.x && lo.y < r.y + r.height && r.y < hi.y;
                EXPECT_FALSE(overlap)
                    << c->Path() << " at (" << r.x << ", " << r.y << ") size " << r.width << "x"
                    << r.height << " covers the hero at (" << lo.x << ", " << lo.y << ")-(" << hi.x
                    << ", " << hi.y << ")";
            }
        }
    }
}

// A sky cycle brings the day over the alley, and the next one takes it away.
TEST(StreetScene, TheSkyCyclesToDayAndBack) {
    TestWorld w;
    ASSERT_NO_FATAL_FAILURE(EnterTheStreet(w));
    Story_GamePlay* game = Story_GamePlay::Instance();
    ASSERT_NE(game, nullptr);
    auto* day = w.Get<engine::Animator>("Story_City/SkyLife/DaySky");
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->CurrentState(), "Night");
    // The sky cycle is asked for only once the hero is free, which he need not be right after the
    // street opens.
    ASSERT_TRUE(w.StepUntil([&] { return game->IsCharacterFree(); }, 15));
    game->GoSkyCycle();
    // The half second on top lets the cycle end and the animator show its new state before it is
    // read.
    w.Seconds(Story_Sky::kCycleSeconds + 0.5f);
    EXPECT_EQ(day->CurrentState(), "Day");
    // The same call as before now has to bring the night back, so the game must carry the time of
    // day over from one cycle to the next.
    game->GoSkyCycle();
    w.Seconds(Story_Sky::kCycleSeconds + 0.5f);
    EXPECT_EQ(day->CurrentState(), "Night");
}

}  // namespace
