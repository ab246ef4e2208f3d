/*
 * Drives timed calls, coroutines, events and random numbers and checks what they leave behind. The
 * scheduler tests share a fixture whose world holds one object, "A", with a Probe; they start work
 * on that probe, move the world on with Seconds or Frames, and read counters which the callbacks
 * hold by reference. The event and random tests do without the fixture. Time scale and random
 * seeds are set through static calls, so the time-scale test puts 1 back before it ends and the
 * random tests seed before they compare.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Probe.h"
#include "TestWorld.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

using engine::Json;
using ::testing::ElementsAre;

namespace {

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterProbes();
        // A fatal failure here keeps the test body from running, so no test goes on with a probe
        // that was never looked up.
        ASSERT_TRUE(
            w.LoadJson({{"objects", {{{"name", "A"}, {"components", {{{"type", "Probe"}}}}}}}}));
        probe = w.Get<Probe>("A");
    }
    TestWorld w;
    Probe* probe = nullptr;
};

TEST_F(SchedulerTest, TimedCallFiresOnceAfterItsDelay) {
    int fired = 0;
    probe->Invoke(0.5f, [&] { ++fired; });
    w.Seconds(0.4f);
    EXPECT_EQ(fired, 0);
    // 0.4 + 0.2 passes the 0.5 delay; the further second below shows that the call does not
    // repeat.
    w.Seconds(0.2f);
    EXPECT_EQ(fired, 1);
    w.Seconds(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, TimedCallOfDestroyedOwnerNeverFires) {
    bool fired = false;
    probe->Invoke(0.1f, [&] { fired = true; });
    w.world().Destroy(*probe);
    w.Seconds(1);
    EXPECT_FALSE(fired);
}

TEST_F(SchedulerTest, ScaledCallsWaitAtTimeScaleZeroRealtimeOnesDoNot) {
    bool scaled = false, real = false;
    probe->Invoke(0.1f, [&] { scaled = true; });
    probe->InvokeRealtime(0.1f, [&] { real = true; });
    engine::Time::SetTimeScale(0);
    w.Seconds(1);
    EXPECT_FALSE(scaled);
    // Both calls have the same 0.1 delay, so only the clock they follow can tell them apart.
    EXPECT_TRUE(real);
    engine::Time::SetTimeScale(1);
    // The scaled call was held, not dropped: it still needs its 0.1 of scaled time, which 0.2 at
    // scale 1 covers.
    w.Seconds(0.2f);
    EXPECT_TRUE(scaled);
}

TEST_F(SchedulerTest, CallCancellingItsOwnersOtherCallsStopsThem) {
    int fired = 0;
    probe->Invoke(0.1f, [&] {
        ++fired;
        // Both calls fall due together, so the second must be stopped while the first is still
        // running. Either one running alone gives 1.
        probe->CancelInvoke();
    });
    probe->Invoke(0.1f, [&] { ++fired; });
    w.Seconds(0.5f);
    EXPECT_EQ(fired, 1);
}

// Steps tells how far the body got: 1 before the timed wait, 2 after it, 3 after one more frame.
// Both references must outlive the routine.
engine::Routine CountSteps(int& steps, bool& done) {
    ++steps;
    co_await engine::WaitForSeconds{0.5f};
    ++steps;
    co_await engine::NextFrame{};
    ++steps;
    done = true;
}

TEST_F(SchedulerTest, RoutineRunsToFirstWaitAtOnceThenResumes) {
    int steps = 0;
    bool done = false;
    probe->StartCoroutine(CountSteps(steps, done));
    // No frame has run yet, so this first step was taken inside StartCoroutine.
    EXPECT_EQ(steps, 1);
    w.Seconds(0.4f);
    EXPECT_EQ(steps, 1);
    w.Seconds(0.2f);
    w.Frames(1);
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(done);
}

TEST_F(SchedulerTest, RoutineStopsWithItsOwnerAndOnDeactivation) {
    int steps = 0;
    bool done = false;
    probe->StartCoroutine(CountSteps(steps, done));
    w.Find("A")->SetActive(false);
    w.Seconds(1);
    EXPECT_EQ(steps, 1);

    w.Find("A")->SetActive(true);
    probe->StartCoroutine(CountSteps(steps, done));
    w.world().Destroy(*w.Find("A"));
    w.Seconds(1);
    // The count is shared by two runs. Each adds 1 before its wait and is then stopped, the first
    // by deactivation and the second by destruction, so 2 means that neither resumed.
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(done);
}

engine::Routine StopsItself(Probe& p, engine::RoutineId& id, int& after) {
    // This wait must come first. The body runs up to it inside StartCoroutine, before the caller
    // has assigned the returned id, so reading id any earlier would give 0.
    co_await engine::NextFrame{};
    p.StopCoroutine(id);
    co_await engine::NextFrame{};
    ++after;
}

TEST_F(SchedulerTest, RoutineMayStopItself) {
    engine::RoutineId id = 0;
    int after = 0;
    id = probe->StartCoroutine(StopsItself(*probe, id, after));
    w.Frames(5);
    EXPECT_EQ(after, 0);
}

TEST(EventTest, HandlersMayRemoveThemselvesAndOthersDuringARaise) {
    engine::Event<int> event;
    std::vector<std::string> calls;
    engine::EventToken second = 0, self = 0;
    self = event.Add([&](int v) {
        calls.push_back("first" + std::to_string(v));
        event.Remove(self);
        // The second handler is next in line in this same raise, yet must not be called any more.
        event.Remove(second);
    });
    second = event.Add([&](int) { calls.push_back("second"); });
    event.Add([&](int v) {
        calls.push_back("third" + std::to_string(v));
        // Each raise adds one more handler, which first runs in the raise after it. Raise(1) adds
        // one that stays silent, and Raise(2) calls that one but not the one it has just added.
        event.Add([&](int) { calls.push_back("added"); });
    });
    event.Raise(1);
    EXPECT_THAT(calls, ElementsAre("first1", "third1"));
    calls.clear();
    event.Raise(2);
    EXPECT_THAT(calls, ElementsAre("third2", "added"));
}

TEST(EventTest, OwnerBoundHandlerIsDroppedWithItsOwner) {
    RegisterProbes();
    TestWorld w;
    ASSERT_TRUE(
        w.LoadJson({{"objects", {{{"name", "A"}, {"components", {{{"type", "Probe"}}}}}}}}));
    engine::Event<> event;
    int calls = 0;
    event.Add(*w.Get<Probe>("A"), [&] { ++calls; });
    event.Raise();
    w.world().Destroy(*w.Find("A"));
    w.Frames(1);
    event.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(event.Empty());
}

TEST(RandomTest, SeededRangesAreReplayableAndInBounds) {
    engine::Random::Seed(42);
    std::vector<int> first;
    for (int i = 0; i < 100; ++i) first.push_back(engine::Random::Range(0, 3));
    engine::Random::Seed(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(engine::Random::Range(0, 3), first[i]);
    // The upper bound of the integer range is excluded, so Range(0, 3) gives 0, 1 or 2; an empty
    // range such as (5, 5) gives its lower bound.
    EXPECT_TRUE(std::find(first.begin(), first.end(), 3) == first.end());
    EXPECT_EQ(engine::Random::Range(5, 5), 5);
    for (int i = 0; i < 1000; ++i) {
        const float f = engine::Random::Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
}

TEST(RandomTest, SceneryDrawsLeaveTheGamesDrawsAsTheyWere) {
    using engine::Random;
    Random::Seed(7);
    std::vector<int> alone;
    for (int i = 0; i < 20; ++i) alone.push_back(Random::Range(0, 1000));
    Random::Seed(7);
    std::vector<int> interleaved, scenery;
    for (int i = 0; i < 20; ++i) {
        scenery.push_back(Random::Range(0, 1000, Random::Stream::Scenery));
        // Two scenery draws go before each game draw, so a shared generator would shift the
        // interleaved sequence away from the one drawn alone.
        Random::Value(Random::Stream::Scenery);
        interleaved.push_back(Random::Range(0, 1000));
    }
    EXPECT_EQ(interleaved, alone);
    EXPECT_NE(scenery, alone) << "the streams are apart";
}

}  // namespace
