/*
 * Drives coin effects in a loaded world frame by frame: images that fly across the HUD, and pooled
 * world coins that burst around a circle. CoinVisualizer sends the images and CoinPool lends the
 * world coins, while PlayerWallet sets off both when a gain is kept. The fixture loads the scene
 * and runs one frame before it looks up the shared instances, and the tests then step the world
 * and sample positions, idle counts and callbacks. Times are measured on the unscaled clock, so
 * the expected values hold for a slowed or paused game too.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "economy/Coin.h"
#include "economy/CoinPool.h"
#include "economy/CoinSystem.h"
#include "economy/CoinVisualizer.h"
#include "economy/PlayerWallet.h"
#include "economy/TestCoin.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/UiLayout.h"

namespace {

using engine::Vec2;

// The pivot of a UI object in canvas units.
Vec2 Centre(const engine::GameObject& o) {
    const engine::Rect r = engine::UiLayout::RectOf(o);
    const auto* rect = o.GetComponent<engine::RectTransform>();
    // An object without a RectTransform is measured at its middle. With x 100, width 40 and pivot
    // 0.5 the result is 120.
    const Vec2 pivot = rect ? rect->pivot : Vec2{0.5f, 0.5f};
    return {r.x + r.width * pivot.x, r.y + r.height * pivot.y};
}

// tests/fixtures/CoinEffects.json: a camera at the origin, the coin HUD (with its flying coin
// images), a pool of four world coins, and a figure below the middle whose wallet has a circle
// of six waypoints.
class CoinEffects : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the bodies use visualizer, pool
    // and icon without checking them again.
    void SetUp() override {
        ASSERT_TRUE(w.LoadFixture("CoinEffects"));
        w.Frames(1);
        visualizer = CoinVisualizer::Instance();
        pool = CoinPool::Instance();
        ASSERT_TRUE(visualizer && pool && CoinSystem::Instance());
        icon = CoinSystem::Instance()->GetWorldCoinPos();
        ASSERT_TRUE(icon);
    }

    // A snapshot in the order of the Coins list, so Flying()[0] is the busy image with the lowest
    // index. Call it again after each step, as images turn idle in between.
    std::vector<CoinVisualizer_Coin*> Flying() const {
        std::vector<CoinVisualizer_Coin*> out;
        for (const auto& c : visualizer->Coins) {
            if (c && !c->IsIdle()) out.push_back(c.Get());
        }
        return out;
    }
    std::vector<Coin*> WorldCoins() const {
        return w.Find("Pool")->GetComponentsInChildren<Coin>();
    }
    // The unscaled clock keeps running at time scale 0, where the scaled one would make the timed
    // loops below endless.
    double Now() const { return engine::Time::unscaledTime(); }

    TestWorld w;
    CoinVisualizer* visualizer = nullptr;
    CoinPool* pool = nullptr;
    engine::RectTransform* icon = nullptr;
};

TEST_F(CoinEffects, CoinsLeaveOneAfterAnotherAndTheFirstArrivalCallsBackOnceInRealTime) {
    // The flight keeps real time whatever the game's time scale, even a paused game's.
    for (float scale : {1.0f, 0.5f, 0.0f}) {
        SCOPED_TRACE(scale);
        // The times expected below are worked out from these two values, so the test stops here if
        // the fixture gets others.
        ASSERT_FLOAT_EQ(visualizer->SpawnDelay, 0.1f);
        ASSERT_FLOAT_EQ(visualizer->MoveDuration, 0.5f);
        engine::Time::SetTimeScale(scale);
        const double start = Now();
        std::vector<double> arrivals;
        visualizer->ShowCoin("gain", {0, 0}, icon, 3, [&] { arrivals.push_back(Now() - start); });
        std::vector<std::optional<double>> takeOff(visualizer->Coins.size());
        // The third coin leaves at 0.3 s and lands at 0.8 s, so 1.5 s covers the whole flight and
        // leaves room for a wrong second callback to show up.
        while (Now() - start < 1.5) {
            w.Frames(1);
            for (std::size_t i = 0; i < takeOff.size(); ++i) {
                // Keeps only the first moment an image is seen busy. It is sampled after a frame,
                // hence the tolerance of one frame below.
                if (!takeOff[i] && !visualizer->Coins[i]->IsIdle()) takeOff[i] = Now() - start;
            }
        }
        const double frame = TestWorld::kFrame;
        for (std::size_t i = 0; i < 3; ++i) {
            ASSERT_TRUE(takeOff[i]) << "coin " << i;
            // The first coin waits one delay as well: the three leave at 0.1, 0.2 and 0.3 s.
            EXPECT_NEAR(*takeOff[i], 0.1 * static_cast<double>(i + 1), frame) << "coin " << i;
        }
        EXPECT_FALSE(takeOff[3]) << "three coins, three images";
        ASSERT_EQ(arrivals.size(), 1u) << "only the first arrival calls back";
        // One delay and one move, 0.1 + 0.5 = 0.6 s. The wait and the move can each run over to
        // the next frame, so the tolerance is wider than for a take-off.
        EXPECT_NEAR(arrivals[0], 0.6, 1.5 * frame);
        EXPECT_TRUE(Flying().empty());
        EXPECT_FALSE(visualizer->IsWaiting("gain"));
    }
}

TEST_F(CoinEffects, AWorldStartIsSeenFromTheCameraAndTheCoinFollowsAMovingTarget) {
    visualizer->SpawnDelay = 0;  // the first coin leaves at once
    bool arrived = false;
    visualizer->ShowCoin("move", {2, 1}, icon, 1, [&] { arrived = true; });
    // No frame has run since the call: with a delay of zero the coin takes off inside ShowCoin,
    // which lets its start be read before it moves.
    ASSERT_EQ(Flying().size(), 1u);
    engine::GameObject& image = Flying()[0]->gameObject();
    const Vec2 start = Centre(image);
    // World (2, 1) lies 200 to the right of and 100 above the canvas middle (960, 540), so it is
    // expected at (1160, 640).
    EXPECT_NEAR(start.x, 960 + 200, 0.5) << "100 canvas units per world unit about the middle";
    EXPECT_NEAR(start.y, 540 + 100, 0.5);

    w.Seconds(0.25f);
    // This comes halfway through the 0.5 s move. A coin that kept the target point read at
    // take-off would end 300 units too high.
    icon->anchoredPosition.y -= 300;  // the board slides while the coin is on its way
    w.StepUntil([&] { return arrived; }, 1);
    ASSERT_TRUE(arrived);
    const Vec2 end = Centre(image);
    const Vec2 target = Centre(icon->gameObject());
    EXPECT_NEAR(end.x, target.x, 0.5);
    EXPECT_NEAR(end.y, target.y, 0.5);

    // A start given in HUD units is taken as it is.
    visualizer->ShowCoinFromUI("ui", {100, 200}, icon, 1, nullptr);
    // One busy image rather than two also shows that the first flight has given its image back, so
    // Flying()[0] is surely the new coin.
    ASSERT_EQ(Flying().size(), 1u);
    EXPECT_NEAR(Centre(Flying()[0]->gameObject()).x, 100, 0.5);
    EXPECT_NEAR(Centre(Flying()[0]->gameObject()).y, 200, 0.5);
}

// With two images, the coins of the first flight leave at 0.1 and 0.2 s and are busy until 0.6 and
// 0.7 s. Its third coin is due at 0.3 s and the second flight's only coin at 0.25 s, so both find
// no idle image and are dropped rather than put off.
TEST_F(CoinEffects, ACoinThatFindsNoIdleImageIsSkippedAndAFlightWithNoneNeverCallsBack) {
    visualizer->Coins.resize(2);
    int first = 0, second = 0;
    visualizer->ShowCoin("first", {0, 0}, icon, 3, [&] { ++first; });
    w.Seconds(0.15f);
    visualizer->ShowCoin("second", {0, 0}, icon, 1, [&] { ++second; });
    int most = 0;
    for (int i = 0; i < 60; ++i) {
        w.Frames(1);
        most = std::max(most, static_cast<int>(Flying().size()));
    }
    EXPECT_EQ(most, 2) << "never more coins than images";
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    // Only an arrival ends the wait, so a flight whose coins were all skipped keeps its name
    // waiting.
    EXPECT_TRUE(visualizer->IsWaiting("second"));
    EXPECT_TRUE(Flying().empty());
}

TEST_F(CoinEffects, ABurstFromADryPoolShowsWhatThePoolHasAndEveryCoinComesBackOutOfView) {
    PlayerWallet& wallet = *w.Get<PlayerWallet>("Figure");
    wallet.ActivateCoinsInSphere();
    // Looks the coins up anew on each call, so the same lambda counts them before, during and
    // after the burst.
    auto active = [&] {
        std::vector<Coin*> out;
        for (Coin* c : WorldCoins()) {
            if (c->gameObject().activeSelf()) out.push_back(c);
        }
        return out;
    };
    ASSERT_EQ(active().size(), 4u) << "six asked of a pool of four";
    EXPECT_EQ(pool->IdleCount(), 0u);
    EXPECT_TRUE(w.Find("Circle")->activeSelf());
    for (Coin* c : active()) {
        EXPECT_NEAR(c->transform().position().y, 0, 1e-4) << "at the circle's centre";
        // The coins share one final height, 8.3, whichever waypoint they pass first.
        EXPECT_NEAR(c->finalTarget.y, -2 + 10.3, 1e-4);
    }
    wallet.ActivateCoinsInSphere();  // a second burst finds the pool empty
    EXPECT_EQ(active().size(), 4u);

    w.Seconds(0.3f);
    // By 0.3 s the 0.2 s turn is over, so the angle can be compared with its end value.
    EXPECT_FLOAT_EQ(w.Find("Circle")->transform.localRotation, 178) << "half a turn in 0.2 s";
    for (Coin* c : active()) {
        EXPECT_GT((c->transform().position() - Vec2{0, 0}).Length(), 0.5f)
            << "on their way out to the waypoints";
    }
    EXPECT_TRUE(w.StepUntil([&] { return active().empty(); }, 2)) << "all flew out of view";
    EXPECT_EQ(pool->IdleCount(), 4u);
    EXPECT_FALSE(w.Find("Circle")->activeSelf());
    // A coin that queued itself again in each frame out of view would push the count above four
    // during these frames.
    w.Frames(3);
    EXPECT_EQ(pool->IdleCount(), 4u) << "a coin put away is queued once";

    // Back in the queue, the coins serve the next burst from the start of their path.
    wallet.ActivateCoinsInSphere();
    EXPECT_EQ(active().size(), 4u);
    // The flag has to be set again when a coin is reused. Otherwise it would skip the circle and
    // go straight to its final target.
    for (Coin* c : active()) EXPECT_TRUE(c->shouldMoveInCircle);
}

// The end of the move does not return a coin to the pool, only leaving the view does. One of four
// coins is lent and comes to rest at (1, 1), so three stay idle.
TEST_F(CoinEffects, ACoinThatStopsInsideTheViewStaysOutOfThePool) {
    Coin* coin = pool->GetObjFromPool({0, 0});
    ASSERT_TRUE(coin);
    coin->FinalTarget({1, 1});
    w.Seconds(1);
    EXPECT_TRUE(coin->gameObject().activeSelf());
    EXPECT_NEAR(coin->transform().position().x, 1, 1e-4) << "the move ends on its point";
    EXPECT_NEAR(coin->transform().position().y, 1, 1e-4);
    EXPECT_EQ(pool->IdleCount(), 3u);
}

TEST_F(CoinEffects, TheCircleTurnsEasedInFromZeroEachTimeItShows) {
    engine::GameObject& circle = *w.Find("Circle");
    circle.SetActive(true);
    std::vector<float> turns;
    for (int i = 0; i < 8; ++i) {
        w.Frames(1);
        turns.push_back(circle.transform.localRotation);
    }
    EXPECT_TRUE(std::is_sorted(turns.begin(), turns.end()));
    // After three frames the angle must still be below 89, half of the full 178, while the eighth
    // frame already shows the end value.
    EXPECT_LT(turns[2], 178.0f * 0.5f) << "slower than an even turn in the first half";
    EXPECT_FLOAT_EQ(turns.back(), 178);
    circle.SetActive(false);
    circle.SetActive(true);
    // Read without a frame in between, so the reset happens on activation and no frame shows the
    // old angle.
    EXPECT_FLOAT_EQ(circle.transform.localRotation, 0);
}

TEST_F(CoinEffects, AGainBurstsAndFliesToTheCoinIconWhileAFailedOneShowsNothing) {
    PlayerWallet& wallet = *w.Get<PlayerWallet>("Figure");
    w.protectedStore.FailWrites(true);
    EXPECT_EQ(wallet.IncreaseCoins(30), 0);
    w.protectedStore.FailWrites(false);
    // Longer than the 0.1 s spawn delay, so a flight started by mistake would be in the air by
    // now.
    w.Seconds(0.2f);
    EXPECT_TRUE(Flying().empty());
    EXPECT_EQ(pool->IdleCount(), 4u);

    EXPECT_EQ(wallet.IncreaseCoins(30), 30);
    EXPECT_EQ(pool->IdleCount(), 0u);
    // The first image left at 0.1 s and has flown for about 0.05 s, enough to be off its starting
    // point at the canvas middle.
    w.Seconds(0.15f);
    ASSERT_FALSE(Flying().empty());
    const Vec2 at = Centre(Flying()[0]->gameObject());
    EXPECT_GT(at.x, 960) << "from the circle above the figure towards the icon";
    EXPECT_GT(at.y, 540);
    EXPECT_TRUE(w.StepUntil([&] { return Flying().empty(); }, 2));
}

// Loading replaces the scene, so the pointers taken in SetUp are stale here and everything is
// looked up anew. Pool A comes first and becomes the instance, and B is gone after one frame.
TEST_F(CoinEffects, ASecondPoolRemovesItselfAndAPoolWithoutTemplateHandsOutNothing) {
    ASSERT_TRUE(w.LoadJson({{"objects",
                             {{{"name", "A"}, {"components", {{{"type", "CoinPool"}}}}},
                              {{"name", "B"}, {"components", {{{"type", "CoinPool"}}}}}}}}));
    w.Frames(1);
    EXPECT_EQ(CoinPool::Instance(), w.Get<CoinPool>("A"));
    EXPECT_EQ(w.Find("B"), nullptr);
    EXPECT_EQ(CoinPool::Instance()->GetObjFromPool({0, 0}), nullptr);
    EXPECT_TRUE(w.Logged("CoinPool \"A\": no coin template"));
}

// The shipped prefab is all a scene needs: a wallet without a circle of its own bursts six
// coins around the prefab's circle.
TEST(CoinPoolPrefab, AWalletWithoutACircleBurstsAroundThePools) {
    TestWorld w;
    ASSERT_TRUE(w.LoadJson(
        {{"objects",
          {{{"name", "Camera"}, {"tag", "MainCamera"}, {"components", {{{"type", "Camera"}}}}},
           {{"prefab", "prefabs/CoinPool.json"}, {"name", "CoinPool"}},
           {{"name", "Figure"},
            {"transform", {{"position", {3, -2}}}},
            {"components", {{{"type", "PlayerWallet"}}}}}}}}));
    w.Frames(1);
    w.Get<PlayerWallet>("Figure")->ActivateCoinsInSphere();
    // Collected once while active. The pointers stay valid for the last check because a coin put
    // away is deactivated, not destroyed.
    std::vector<Coin*> coins;
    for (Coin* c : w.Find("CoinPool")->GetComponentsInChildren<Coin>()) {
        if (c->gameObject().activeSelf()) coins.push_back(c);
    }
    ASSERT_EQ(coins.size(), 6u);
    // The pool's own circle is moved to the wallet that bursts, here to the figure's x of 3.
    EXPECT_NEAR(w.Find("CoinPool/Circle")->transform.position().x, 3, 1e-4);
    w.Seconds(0.2f);
    for (std::size_t i = 0; i < coins.size(); ++i) {
        // Compares each pair once, 15 pairs for six coins. Two coins sent to the same waypoint
        // would fail the distance check.
        for (std::size_t j = i + 1; j < coins.size(); ++j) {
            EXPECT_GT(
                (coins[i]->transform().position() - coins[j]->transform().position()).Length(),
                0.3f)
                << "spread over the circle: " << i << ", " << j;
        }
    }
    EXPECT_TRUE(w.StepUntil(
        [&] {
            return std::none_of(coins.begin(), coins.end(),
                                [](Coin* c) { return c->gameObject().activeSelf(); });
        },
        2));
    EXPECT_EQ(CoinPool::Instance()->IdleCount(),
              static_cast<std::size_t>(CoinPool::Instance()->poolSize));
}

TEST_F(CoinEffects, TheTestKeysFlyTwentyFiveCoinsThatPayOnArrivalAndShowAndHideTheBoards) {
#ifdef NDEBUG
    GTEST_SKIP() << "a development aid, only in development builds";
#endif
    engine::GameObject& tester = w.world().CreateObject("Tester");
    tester.AddComponent<TestCoin>();
    const int32_t before = CoinSystem::Coin();
    // TestCoin sees the press and the release in separate frames, each opened by its own
    // BeginFrame. The last BeginFrame closes the frame of the release before the test goes on.
    auto key = [&](const char* name) {  // down for one frame, then up
        engine::Input::BeginFrame();
        engine::Input::SetKey(name, true);
        w.Frames(1);
        engine::Input::BeginFrame();
        engine::Input::SetKey(name, false);
        w.Frames(1);
        engine::Input::BeginFrame();
    };
    key("Z");
    EXPECT_TRUE(CoinSystem::Instance()->IsVisible());
    key("M");
    EXPECT_TRUE(visualizer->IsWaiting("test"));
    // The key press alone pays nothing. The balance changes when the first coin lands, so the test
    // steps until it differs.
    EXPECT_TRUE(w.StepUntil([&] { return CoinSystem::Coin() != before; }, 1));
    EXPECT_EQ(CoinSystem::Coin(), before + TestCoin::kCoins);
    // Gives the later coins time to land, as a payment for each arrival would show only then.
    w.Seconds(3);
    EXPECT_EQ(CoinSystem::Coin(), before + TestCoin::kCoins) << "paid once";
    key("X");
    EXPECT_FALSE(CoinSystem::Instance()->IsVisible());
}

}  // namespace
