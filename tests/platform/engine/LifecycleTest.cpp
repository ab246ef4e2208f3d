/*
 * Loads small scenes of probes, steps the world frame by frame and compares the exact list of
 * hooks that ran. Each probe appends to one static list, which TakeCalls returns and empties, so
 * an expectation covers just the calls since the previous take. The tests pin down what runs at
 * once, such as Awake on activation, and what waits, such as Start for the next frame and
 * destruction for the end of the current one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Probe.h"
#include "TestWorld.h"

using engine::Json;
using ::testing::ElementsAre;

namespace {

// The name doubles as the probe's label, so a hook on object A is noted as "A.Awake". The type can
// be swapped for another that has a label field, such as EarlyProbe.
Json ProbeObject(const std::string& name, bool active = true, const std::string& type = "Probe") {
    return {{"name", name},
            {"active", active},
            {"components", Json::array({{{"type", type}, {"label", name}}})}};
}

class LifecycleTest : public ::testing::Test {
protected:
    // The call list is static and outlives a test, so it is emptied here before each one.
    void SetUp() override { RegisterProbes(); }
    TestWorld w;
};

TEST_F(LifecycleTest, AwakeAndOnEnableOfEveryObjectBeforeAnyStart) {
    ASSERT_TRUE(w.LoadJson({{"objects", {ProbeObject("A"), ProbeObject("B")}}}));
    EXPECT_THAT(TakeCalls(), ElementsAre("A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"));
    // The first frame runs both Starts before either Update, and the second frame runs Updates
    // alone.
    w.Frames(2);
    EXPECT_THAT(TakeCalls(),
                ElementsAre("A.Start", "B.Start", "A.Update", "B.Update", "A.Update", "B.Update"));
}

TEST_F(LifecycleTest, ExecutionOrderBreaksTiesBeforeFileOrder) {
    ASSERT_TRUE(
        w.LoadJson({{"objects", {ProbeObject("A"), ProbeObject("E", true, "EarlyProbe")}}}));
    // E comes second in the file but its type has order -100, so it goes first in each phase.
    EXPECT_THAT(TakeCalls(), ElementsAre("E.Awake", "E.OnEnable", "A.Awake", "A.OnEnable"));
    w.Frames(1);
    EXPECT_THAT(TakeCalls(), ElementsAre("E.Start", "A.Start", "E.Update", "A.Update"));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
    ASSERT_TRUE(w.LoadJson({{"objects", {ProbeObject("A", false)}}}));
    w.Frames(1);
    EXPECT_TRUE(TakeCalls().empty());
    // Awake and OnEnable run inside SetActive, with no frame in between. Start still waits for the
    // next frame.
    w.Find("A")->SetActive(true);
    EXPECT_THAT(TakeCalls(), ElementsAre("A.Awake", "A.OnEnable"));
    w.Frames(1);
    w.Find("A")->SetActive(false);
    // Switching off and on again repeats OnEnable but not Awake.
    w.Find("A")->SetActive(true);
    EXPECT_THAT(TakeCalls(), ElementsAre("A.Start", "A.Update", "A.OnDisable", "A.OnEnable"));
}

TEST_F(LifecycleTest, DestroyDuringUpdateTakesEffectAtEndOfFrame) {
    ASSERT_TRUE(w.LoadJson({{"objects", {ProbeObject("A"), ProbeObject("B")}}}));
    w.Frames(1);
    engine::Ref<engine::GameObject> b(w.Find("B"));
    w.Get<Probe>("A")->onUpdate = [&](Probe&) {
        // This callback runs again in the third frame, when B is gone. The Ref then reads false,
        // which keeps it from being dereferenced.
        if (!b) return;
        w.world().Destroy(*b);
        // Still there for the rest of this frame.
        EXPECT_NE(w.Find("B"), nullptr);
    };
    TakeCalls();
    w.Frames(1);
    EXPECT_THAT(TakeCalls(), ElementsAre("A.Update", "B.Update", "B.OnDisable", "B.OnDestroy"));
    EXPECT_FALSE(b);
    EXPECT_EQ(w.Find("B"), nullptr);
    w.Frames(1);
    EXPECT_THAT(TakeCalls(), ElementsAre("A.Update"));
}

TEST_F(LifecycleTest, RefToDestroyedComponentReadsNull) {
    ASSERT_TRUE(w.LoadJson({{"objects", {ProbeObject("A")}}}));
    engine::Ref<Probe> ref(w.Get<Probe>("A"));
    ASSERT_TRUE(ref);
    w.world().Destroy(*ref);
    EXPECT_TRUE(ref) << "destruction waits for the end of the frame";
    w.Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_NE(w.Find("A"), nullptr) << "only the component went";
}

TEST_F(LifecycleTest, SingleLoadReplacesSceneButKeepsPersistentObjects) {
    ASSERT_TRUE(w.LoadJson({{"objects", {ProbeObject("Keep"), ProbeObject("Drop")}}}, "First"));
    w.world().DontDestroyOnLoad(*w.Find("Keep"));
    ASSERT_TRUE(w.LoadJson({{"objects", {ProbeObject("Next")}}}, "Second"));
    EXPECT_NE(w.Find("Keep"), nullptr);
    EXPECT_EQ(w.Find("Drop"), nullptr);
    EXPECT_NE(w.Find("Second/Next"), nullptr);
    // A persistent object can be found under a scene name of its own, no longer under "First".
    EXPECT_NE(w.Find("DontDestroyOnLoad/Keep"), nullptr);
    ASSERT_TRUE(
        w.LoadJson({{"objects", {ProbeObject("Over")}}}, "Third", engine::LoadSceneMode::Additive));
    EXPECT_NE(w.Find("Second/Next"), nullptr);
    EXPECT_NE(w.Find("Third/Over"), nullptr);
}

TEST_F(LifecycleTest, TeardownRunsOnDisableThenOnDestroy) {
    ASSERT_TRUE(w.LoadJson({{"objects", {ProbeObject("A")}}}));
    TakeCalls();
    // An empty scene replaces the running one, so A is torn down by the load itself, without a
    // frame.
    w.LoadJson({{"objects", Json::array()}}, "Empty");
    EXPECT_THAT(TakeCalls(), ElementsAre("A.OnDisable", "A.OnDestroy"));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    ASSERT_TRUE(w.LoadJson({{"objects", {ProbeObject("A")}}}));
    w.Frames(1);
    // The callback runs in both frames, so without this flag a second probe would be added in the
    // second.
    bool added = false;
    w.Get<Probe>("A")->onUpdate = [&](Probe& p) {
        if (added) return;
        added = true;
        p.gameObject().AddComponent<Probe>().label = "late";
    };
    TakeCalls();
    w.Frames(2);
    // The new probe's label is set after AddComponent returns, so its Awake names nobody.
    EXPECT_THAT(TakeCalls(), ElementsAre("A.Update", ".Awake", ".OnEnable", "late.Start",
                                         "A.Update", "late.Update"));
}

TEST_F(LifecycleTest, ApplicationFocusReachesOnlyLiveComponents) {
    struct Focus : engine::Component {
        std::vector<bool> seen;
        void OnApplicationFocus(bool focused) override { seen.push_back(focused); }
    };
    engine::GameObject& on = w.world().CreateObject("On");
    engine::GameObject& off = w.world().CreateObject("Off");
    Focus& heard = on.AddComponent<Focus>();
    Focus& deaf = off.AddComponent<Focus>();
    // Off was active when its component was added, so what silences it is its state at the time of
    // sending.
    off.SetActive(false);
    w.world().SendApplicationFocus(false);
    w.world().SendApplicationFocus(true);
    EXPECT_EQ(heard.seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(deaf.seen.empty());
}

}  // namespace
