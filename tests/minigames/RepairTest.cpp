/*
 * Plays the repair round on a small plant read from a JSON fixture: when machines break, how a
 * tool and the held button mend them, what that pays and how the tutorial leads through two
 * repairs. A typical test loads the plant, breaks a machine, takes a tool from the rack and holds
 * the button at the machine; the tool has to be in hand before the button is pressed. The count of
 * broken machines is shared through the figure's RepairMan and capped at three, so one breakdown
 * can keep another from happening. The last test loads the game's own plant and measures its
 * machines.
 */
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "addons/TutManager.h"
#include "core/Scenes.h"
#include "economy/CoinSystem.h"
#include "economy/PlayerWallet.h"
#include "minigames/common/PickManager.h"
#include "minigames/common/Timer.h"
#include "minigames/repair/Engine.h"
#include "minigames/repair/Pipe.h"
#include "minigames/repair/RepairMan.h"
#include "minigames/repair/Tank.h"
#include "platform/engine/Random.h"
#include "platform/render/SpriteRenderer.h"

namespace {

// tests/fixtures/RepairPlant.json: the figure at 0 with the wrench (3), the screwdriver (-3)
// and the glove (-10) on the rack; a two-valve pipe (6, broken first by the tutorial) and a
// tank (-6, the tutorial's second) in view; far machines of every kind from 30 on, out of
// view. Its tutorial belongs to the scene "Test"; the round's clock (on Main, the first object,
// as in the plant) opens Canvas/GameOver with the round's income.
class RepairPlant : public ::testing::Test {
public:
    // The saved flag named after the scene marks its tutorial as done, so it has to be written
    // before loading. The edit changes the parsed JSON before the world sees it; an empty function
    // is skipped because calling one throws. A second call within a test replaces the plant.
    void Load(bool tutorial = false, const std::function<void(nlohmann::json&)>& edit = {}) {
        if (!tutorial) w.plain.SetInt("Test", 1);
        std::ifstream file(std::string(KOOCHEH_FIXTURES_DIR) + "/RepairPlant.json");
        nlohmann::json scene = nlohmann::json::parse(file);
        if (edit) edit(scene);
        ASSERT_TRUE(w.LoadJson(scene, "Test"));
        w.Frames(2);
    }
    void MoveTo(float x) {
        w.Find("Figure")->transform.SetPosition({x, 0});
        w.Frames(2);
    }
    void TakeTool(const std::string& tool) {
        // Assumes the tool is still on the rack. The way back to 0 takes the figure off the rack
        // before the next step.
        MoveTo(w.Find("Tools/" + tool)->transform.position().x);
        ASSERT_TRUE(w.Tap("Canvas/Pick")) << "no pick button at " << tool;
        w.Frames(1);
        MoveTo(0);
    }
    // Walks to the machine with the tool and holds the repair button for `seconds`.
    void Hold(const std::string& machine, float seconds) {
        // Leaves the figure at the machine and the button pressed, so a test that needs a new
        // press has to release it first. With 0 seconds this is just the press.
        MoveTo(Machine(machine).transform().position().x);
        ASSERT_TRUE(Active("Canvas/Repair")) << "no repair button at " << machine;
        ASSERT_TRUE(w.Press("Canvas/Repair"));
        w.Seconds(seconds);
    }
    Engine& Machine(const std::string& name) { return *w.Get<Engine>("Machines/" + name); }
    RepairMan& man() { return *w.Get<RepairMan>("Figure"); }
    float BarFill() { return w.Get<engine::Image>("Bar/Fill")->fillAmount; }
    bool Active(const std::string& path) { return w.Find(path)->activeInHierarchy(); }
    int Income() { return w.Get<PlayerWallet>("Figure")->roundIncome; }

    // Public like the helpers, because the checks passed in as test parameters are not members of
    // the fixture.
    TestWorld w;
};

using Repair = RepairPlant;

// Walks the figure about at random, mending now and then, and checks every frame that what
// broke was out of sight and that never more than three machines were broken.
TEST_F(Repair, MachinesBreakOnlyOutOfSightAndNeverMoreThanThree) {
    Load();
    std::vector<Engine*> machines = w.world().FindObjectsOfType<Engine>();
    // The state after the step before. A machine counts as newly broken when it needs repair now
    // and did not then; a machine not yet in the map starts as false.
    std::map<Engine*, bool> broken;
    int breakdowns = 0;
    int atCap = 0;
    for (int step = 0; step < 300; ++step) {
        MoveTo(static_cast<float>(engine::Random::Range(-20, 60)));
        int brokenNow = 0;
        for (Engine* m : machines) {
            if (m->NeedRepair() && !broken[m]) {
                ++breakdowns;
                EXPECT_FALSE(m->GetComponent<engine::SpriteRenderer>()->isVisible())
                    << m->gameObject().name << " broke in sight at step " << step;
            }
            broken[m] = m->NeedRepair();
            brokenNow += m->NeedRepair();
        }
        ASSERT_LE(brokenNow, 3) << "step " << step;
        ASSERT_EQ(man().totalBrokenEngines, brokenNow) << "the shared count follows";
        atCap += brokenNow == 3;
        for (const auto& listed : man().brokenEngines) {
            ASSERT_TRUE(listed->NeedRepair()) << "only broken machines are pointed at";
        }
        // Without repairs the cap would be reached once and nothing could break after that. The
        // entry is cleared together with the repair, so that a breakdown in the very next step
        // still counts as new.
        if (step % 4 == 0) {
            for (Engine* m : machines) {
                if (m->NeedRepair() && engine::Random::Range(0, 2) == 0) {
                    m->GetRepaired();
                    broken[m] = false;
                }
            }
        }
    }
    EXPECT_GT(breakdowns, 30);
    EXPECT_GT(atCap, 10) << "the walk reached the cap often enough to test it";
}

TEST_F(Repair, AFourthMachineLeavingTheViewStaysFineAndNoArrowPointsAtIt) {
    Load();
    // Three direct breakdowns fill the cap before anything leaves the view. All three lie to the
    // right of the figure, hence the single arrow.
    for (const char* far : {"FarPipe1", "FarTank", "FarMeter1"}) Machine(far).GetBroken();
    w.Frames(2);
    EXPECT_TRUE(Active("Camera/Right"));
    EXPECT_FALSE(Active("Camera/Left"));
    EXPECT_EQ(man().totalBrokenEngines, 3);

    // The pipe and the tank near the start leave the view to the figure's left.
    MoveTo(18);
    w.Frames(2);
    EXPECT_FALSE(Machine("Pipe").NeedRepair());
    EXPECT_FALSE(Machine("Tank").NeedRepair());
    EXPECT_FALSE(Active("Machines/Pipe/Smoke0"));
    EXPECT_FALSE(Active("Machines/Pipe/Smoke1"));
    EXPECT_EQ(man().brokenEngines.size(), 3u);
    EXPECT_FALSE(Active("Camera/Left")) << "nothing broken lies to the left";
    EXPECT_TRUE(Active("Camera/Right"));
    EXPECT_EQ(man().totalBrokenEngines, 3);

    // One mended, and the next machine to leave the view breaks; the one after it does not.
    Machine("FarPipe1").GetRepaired();
    MoveTo(0);
    MoveTo(18);
    w.Frames(2);
    // With one mended, two are broken and one place is free. The pipe and the tank leave the view
    // in the same move, so exactly one of them may take it; which one is left open.
    EXPECT_NE(Machine("Pipe").NeedRepair(), Machine("Tank").NeedRepair());
    EXPECT_EQ(man().totalBrokenEngines, 3);
    EXPECT_TRUE(Active("Camera/Left"));
}

struct ValveCase {
    const char* pipe;
    std::size_t valves;
};

class Valves : public RepairPlant, public ::testing::WithParamInterface<ValveCase> {};

TEST_P(Valves, APipeNeverBreaksAtTheSameValveTwiceInARow) {
    Load();
    auto& pipe = *w.Get<Pipe>(std::string("Machines/") + GetParam().pipe);
    ASSERT_EQ(pipe.valves.size(), GetParam().valves);
    std::set<int> seen;
    // No valve has this number, so the first breakdown may pick any. With two valves the rule
    // forces strict alternation, while the pipe with three still has a choice.
    int last = -1;
    for (int i = 0; i < 60; ++i) {
        pipe.GetBroken();
        ASSERT_TRUE(pipe.NeedRepair());
        ASSERT_NE(pipe.currentValve, last) << "breakdown " << i;
        for (std::size_t v = 0; v < pipe.valves.size(); ++v) {
            ASSERT_EQ(pipe.valves[v].smoke->activeSelf(), static_cast<int>(v) == pipe.currentValve)
                << "only the broken valve smokes";
        }
        seen.insert(pipe.currentValve);
        last = pipe.currentValve;
        pipe.GetRepaired();
        for (const Pipe::Valve& v : pipe.valves) ASSERT_FALSE(v.smoke->activeSelf());
    }
    EXPECT_EQ(seen.size(), GetParam().valves) << "every valve comes up";
}

// The generator names each case after its pipe. GoogleTest requires such names to be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Repair, Valves,
                         ::testing::Values(ValveCase{"Pipe", 2}, ValveCase{"FarPipe1", 3}),
                         [](const auto& info) { return std::string(info.param.pipe); });

TEST_F(Repair, TheWrongToolFlashesTheErrorMarkOncePerPressAndNeverFillsTheBar) {
    Load();
    Machine("Pipe").GetBroken();
    TakeTool("Screwdriver");
    // The pipe needs the wrench, so the screwdriver is refused. A moment is enough, as the refusal
    // comes with the press and not when a bar has run.
    Hold("Pipe", 2.0f / 30);
    const auto& pipe = *w.Get<Pipe>("Machines/Pipe");
    EXPECT_TRUE(Active("Machines/Pipe/Error"));
    const auto& valve = pipe.valves[static_cast<std::size_t>(pipe.currentValve)];
    EXPECT_EQ(w.Find("Machines/Pipe/Error")->transform.position().x,
              valve.valveSpriteTransform->transform.position().x)
        << "a pipe shows the mark at its broken valve";
    EXPECT_FALSE(w.Get<RepairButton>("Canvas/Repair")->isPressed) << "the press is let go at once";
    EXPECT_FALSE(Active("Bar"));
    w.Seconds(1.1f);
    EXPECT_FALSE(Active("Machines/Pipe/Error"));
    w.Seconds(1);
    EXPECT_FALSE(Active("Machines/Pipe/Error")) << "held on, the button does not flash again";
    // The button has been held in the world's eyes since the first press. A release has to come in
    // between for the next press to count as new.
    ASSERT_TRUE(w.Release("Canvas/Repair"));
    ASSERT_TRUE(w.Press("Canvas/Repair"));
    w.Frames(2);
    EXPECT_TRUE(Active("Machines/Pipe/Error")) << "a new press flashes it again";
    EXPECT_FLOAT_EQ(BarFill(), 0);
    EXPECT_TRUE(Machine("Pipe").NeedRepair());
    EXPECT_EQ(Income(), 0);
    EXPECT_TRUE(w.Get<Mover>("Figure")->CanMove());
}

TEST_F(Repair, ReleasingBeforeTheBarIsFullKeepsTheMachineBrokenAndTheNextPressStartsEmpty) {
    Load();
    Machine("Pipe").GetBroken();
    TakeTool("Wrench");
    const auto& pipe = *w.Get<Pipe>("Machines/Pipe");
    const engine::GameObject& valve =
        *pipe.valves[static_cast<std::size_t>(pipe.currentValve)].valveSpriteTransform;
    // Read before the work starts, so that the difference below is the turning done by this repair
    // alone.
    const float angle = valve.transform.localRotation;
    Hold("Pipe", 0.9f);
    ASSERT_NEAR(BarFill(), 0.9f, 0.05f);
    EXPECT_TRUE(Active("Bar"));
    EXPECT_FALSE(w.Get<Mover>("Figure")->CanMove()) << "the figure stands still while it works";
    EXPECT_TRUE(Machine("Pipe").GetEngineAudioSource()->isPlaying());
    EXPECT_NEAR(valve.transform.localRotation - angle, 0.9f * pipe.rotateSpeed, 5)
        << "the valve turns";
    ASSERT_TRUE(w.Release("Canvas/Repair"));
    w.Frames(1);
    EXPECT_TRUE(Machine("Pipe").NeedRepair());
    EXPECT_FLOAT_EQ(BarFill(), 0);
    EXPECT_FALSE(Active("Bar"));
    EXPECT_TRUE(w.Get<Mover>("Figure")->CanMove());
    EXPECT_FALSE(Machine("Pipe").GetEngineAudioSource()->isPlaying()) << "the work sound stops";
    EXPECT_EQ(Income(), 0);
    ASSERT_TRUE(w.Press("Canvas/Repair"));
    // The bar fills in about one second. Had the first 0.9 been kept, this half second would have
    // brought it past full and mended the pipe.
    w.Seconds(0.5f);
    EXPECT_NEAR(BarFill(), 0.5f, 0.05f);
    EXPECT_TRUE(Machine("Pipe").NeedRepair());
}

// looksBroken is asked before and after the repair and has to answer true, then false. It may also
// check that the parts of the machine's look agree with each other.
struct KindCase {
    const char* machine;
    const char* tool;
    std::function<bool(RepairPlant&)> looksBroken;
};

bool NeedleIn(RepairPlant& p, const std::string& tank, float lo, float hi) {
    const float a = p.w.Find("Machines/" + tank + "/Needle")->transform.localRotation;
    return a >= lo && a <= hi;
}

class Kinds : public RepairPlant, public ::testing::WithParamInterface<KindCase> {};

TEST_P(Kinds, TheRightToolMendsTheMachineAndPaysExactlyThirtyIntoWalletAndBalance) {
    Load();
    const std::string name = GetParam().machine;
    Machine(name).GetBroken();
    ASSERT_TRUE(GetParam().looksBroken(*this));
    TakeTool(GetParam().tool);
    const int before = CoinSystem::Coin();
    // The bar needs about a second, so 1.2 seconds finish the repair with the button still down.
    Hold(name, 1.2f);
    EXPECT_FALSE(Machine(name).NeedRepair());
    EXPECT_FALSE(GetParam().looksBroken(*this)) << "the fine look is back";
    EXPECT_EQ(Income(), 30);
    EXPECT_EQ(CoinSystem::Coin(), before + 30);
    EXPECT_FALSE(Active("Bar"));
    EXPECT_FALSE(Active("Canvas/Repair"));
    EXPECT_FALSE(Active("Machines/" + name + "/Indicator"));
    EXPECT_EQ(man().currentEngine.Get(), nullptr);
    EXPECT_TRUE(w.Get<Mover>("Figure")->CanMove());
    // The button stays pressed through this second. A repair that restarted on the mended machine
    // would show up as a second payment.
    w.Seconds(1);
    EXPECT_EQ(Income(), 30) << "still holding the button after the repair pays nothing more";
}

INSTANTIATE_TEST_SUITE_P(
    Repair, Kinds,
    ::testing::Values(
        KindCase{"Pipe", "Wrench",
                 [](RepairPlant& p) {
                     // Either valve may be the broken one, so smoke at one of them is enough.
                     return p.Active("Machines/Pipe/Smoke0") || p.Active("Machines/Pipe/Smoke1");
                 }},
        KindCase{"Tank", "Glove",
                 [](RepairPlant& p) {
                     // The needle must be in exactly one of the two ranges. At 200, for example,
                     // both tests are false and the comparison below fails, so a needle stuck in
                     // between is not taken for a fine one.
                     const bool red = NeedleIn(p, "Tank", 110, 165);
                     EXPECT_NE(red, NeedleIn(p, "Tank", 240, 340));
                     EXPECT_EQ(
                         p.w.Get<engine::Animator>("Machines/Tank/Needle")->GetBool("IsBroken"),
                         red);
                     EXPECT_EQ(p.Active("Machines/Tank/Red"), red);
                     return red;
                 }},
        KindCase{"FarMeter1", "Screwdriver",
                 [](RepairPlant& p) {
                     const bool red =
                         p.w.Get<engine::SpriteRenderer>("Machines/FarMeter1/Lights")->sprite ==
                         "art/repair/lights_red.svg";
                     EXPECT_EQ(p.Active("Machines/FarMeter1/BigRed"), red);
                     EXPECT_NE(p.Active("Machines/FarMeter1/BigGreen"), red);
                     return red;
                 }}),
    [](const auto& info) { return std::string(info.param.machine); });

struct RoundEndCase {
    const char* name;
    float fillAtEnd;  // the bar when the clock reaches 0
    float lastFrame;  // the frame in which the game-over panel opens
    bool mended;
};

class RoundEnd : public RepairPlant, public ::testing::WithParamInterface<RoundEndCase> {};

// Whatever the clock and the bar do in the frame that ends the round, the income on the
// game-over panel is exactly what the saved balance gained, and nothing is paid afterwards.
TEST_P(RoundEnd, TheGameOverIncomeIsWhatTheBalanceGainedAndNothingIsPaidLater) {
    Load();
    const int before = CoinSystem::Coin();
    Machine("Pipe").GetBroken();
    TakeTool("Wrench");
    // Presses the button and leaves the filling to the single steps below, so that the bar can be
    // stopped at an exact step.
    Hold("Pipe", 0);
    // Single physics steps (0.02 s each) up to the bar this case ends the round on.
    while (BarFill() < GetParam().fillAtEnd - 0.005f) w.world().Step(0.02f);
    // The margin of 0.005 is a quarter of a step, enough to absorb float rounding without stopping
    // one step early.
    ASSERT_NEAR(BarFill(), GetParam().fillAtEnd, 0.005f);
    // The clock is empty, so the next step ends the round. From 0.98 that step fills the bar to 1
    // and pays 30. From 0.96 it reaches just 0.98, and the frame's second step, which would have
    // filled the bar, is not played.
    w.Get<Timer>("Main")->timeRemaining = 0;
    w.world().Step(GetParam().lastFrame);
    ASSERT_TRUE(Active("Canvas/GameOver"));
    EXPECT_EQ(Machine("Pipe").NeedRepair(), !GetParam().mended);
    const int gained = CoinSystem::Coin() - before;
    EXPECT_EQ(gained, GetParam().mended ? 30 : 0);
    // The panel's text, the wallet and the saved balance are compared with one number, so they
    // cannot drift apart unnoticed.
    EXPECT_EQ(w.Get<engine::Text>("Canvas/GameOver/Income")->text, std::to_string(gained));
    EXPECT_EQ(Income(), gained);
    w.Seconds(2);
    EXPECT_EQ(CoinSystem::Coin() - before, gained) << "the round is over";
    // The button may still be held under the panel: the machine's work loop is silent anyway.
    EXPECT_FALSE(Machine("Pipe").GetEngineAudioSource()->clipPlaying());
}

INSTANTIATE_TEST_SUITE_P(
    Repair, RoundEnd,
    ::testing::Values(
        // The repair's last step is the round's last step: it still counts, and shows.
        RoundEndCase{"MendedInTheLastStep", 0.98f, 0.02f, true},
        // A frame of two steps whose first ends the round: the second is never played.
        RoundEndCase{"NotMendedAfterTheLastStep", 0.96f, 0.04f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Repair, ToolsGoIntoTheHandAndTheOneBeforeBackOnTheRack) {
    Load();
    TakeTool("Wrench");
    // The tool in hand is hidden on the rack, not removed, and the body's animator has a flag for
    // it. Taking another tool has to undo both for the first.
    EXPECT_EQ(man().currentRepairItem.Get(), w.Get<RepairItem>("Tools/Wrench"));
    EXPECT_FALSE(Active("Tools/Wrench"));
    EXPECT_TRUE(w.Get<engine::Animator>("Figure/Body")->GetBool("wrench"));
    TakeTool("Glove");
    EXPECT_TRUE(Active("Tools/Wrench"));
    EXPECT_FALSE(w.Get<engine::Animator>("Figure/Body")->GetBool("wrench"));
    EXPECT_TRUE(w.Get<engine::Animator>("Figure/Body")->GetBool("glove"));
    // Broken by hand, since the tank is in view and would not break by itself here.
    Machine("Tank").GetBroken();
    MoveTo(-6);
    EXPECT_EQ(w.Get<engine::Image>("Canvas/Repair")->sprite, "art/repair/icon_glove.svg");
    EXPECT_EQ(man().currentEngine.Get(), &Machine("Tank"));
    MoveTo(0);
    EXPECT_FALSE(Active("Canvas/Repair"));
    EXPECT_EQ(man().currentEngine.Get(), nullptr);
}

class RepairTutorial : public RepairPlant {
protected:
    TutManager& tut() { return *TutManager::Instance(); }
    void Next() {
        // The tap has to find the Next button, so the entry is given time first. Each call moves
        // the tutorial on by one entry.
        w.Seconds(4);
        ASSERT_TRUE(w.Tap("Canvas/Tut/Next")) << "entry " << tut().currentTextIndex;
        w.Frames(1);
    }
};

TEST_F(RepairTutorial, TheFirstMachineIsBrokenAtOnceTheSecondAfterTheFirstRepairThenOnlyTheGlove) {
    Load(true);
    EXPECT_TRUE(Machine("Pipe").NeedRepair()) << "broken at once for the tutorial";
    EXPECT_FALSE(Machine("Tank").NeedRepair());
    Next();
    Next();
    EXPECT_FALSE(Active("Canvas/Tut"));

    // After two entries the tutorial waits for an action instead of a tap: it moves on when the
    // wrench is picked, and the other tools are not offered.
    MoveTo(-3);
    EXPECT_FALSE(Active("Canvas/Pick")) << "the screwdriver is not what the tutorial asks for";
    MoveTo(3);
    EXPECT_TRUE(Active("Canvas/Pick"));
    EXPECT_EQ(tut().currentTextIndex, 2);
    ASSERT_TRUE(w.Tap("Canvas/Pick"));
    EXPECT_EQ(tut().currentTextIndex, 3);

    MoveTo(6);
    EXPECT_TRUE(Active("Canvas/Tut")) << "reaching the broken pipe shows entry 3";
    ASSERT_TRUE(w.Press("Canvas/Repair"));
    // Finishing the first repair does several things at once: it breaks the tank, switches the
    // wanted tool to the glove and moves the tutorial from entry 3 to 4.
    w.Seconds(1.2f);
    EXPECT_FALSE(Machine("Pipe").NeedRepair());
    EXPECT_TRUE(Machine("Tank").NeedRepair()) << "the tutorial's second machine";
    EXPECT_EQ(w.Get<PickManager>("Figure")->currentRepairTutType, RepairItemType::workGlove);
    EXPECT_EQ(man().myDialogueIndex, 6);
    EXPECT_EQ(tut().currentTextIndex, 4);
    w.Frames(2);
    EXPECT_TRUE(Active("Camera/Left")) << "the arrow points at the tank out of sight";
    ASSERT_TRUE(w.Release("Canvas/Repair"));

    Next();
    MoveTo(-3);
    EXPECT_FALSE(Active("Canvas/Pick")) << "now only the glove";
    MoveTo(-10);
    EXPECT_EQ(tut().currentTextIndex, 5);
    ASSERT_TRUE(w.Tap("Canvas/Pick"));
    MoveTo(-6);
    EXPECT_EQ(tut().currentTextIndex, 6);
    ASSERT_TRUE(w.Press("Canvas/Repair"));
    w.Seconds(1.2f);
    EXPECT_FALSE(Machine("Tank").NeedRepair());
    EXPECT_EQ(tut().currentTextIndex, 7);
    EXPECT_FALSE(tut().isInTutorial);
    // This is the flag that Load writes to skip the tutorial, so finishing it once keeps it from
    // starting again. The income is two repairs of 30.
    EXPECT_EQ(w.plain.GetInt("Test", 0), 1);
    EXPECT_EQ(Income(), 60);
}

TEST_F(RepairTutorial, WhileItRunsNoMachineBreaksOnLeavingTheView) {
    Load(true);
    // These jumps take the near machines out of view again and again, which in an ordinary round
    // would break some of them.
    for (float x : {40.0f, -20.0f, 60.0f, 0.0f, 45.0f}) MoveTo(x);
    EXPECT_EQ(man().totalBrokenEngines, 1) << "only the tutorial's first machine";
}

struct BadPlantCase {
    const char* name;
    std::function<void(nlohmann::json&)> edit;
    std::vector<std::string> named;  // objects the error lines name, one line each
};

// Returns a reference into the scene, so a change through it edits the plant itself. An unknown
// name throws, so that a renamed object cannot turn an edit into nothing. Removing or adding
// children can invalidate the reference.
nlohmann::json& Child(nlohmann::json& scene, const std::string& root, const std::string& name) {
    for (auto& o : scene["objects"]) {
        if (o["name"] != root) continue;
        for (auto& c : o["children"]) {
            if (c["name"] == name) return c;
        }
    }
    throw std::runtime_error("no " + root + "/" + name);
}

class BadPlant : public RepairPlant, public ::testing::WithParamInterface<BadPlantCase> {};

TEST_P(BadPlant, IsNamedOnceAtTheStartAndTheRoundStaysPlayable) {
    Load(false, GetParam().edit);
    // One line per named object, both in total and by name. The search below puts a space before
    // the name and a colon after it, so that Tank is not also found in FarTank.
    EXPECT_EQ(w.ErrorLines(), static_cast<int>(GetParam().named.size()));
    for (const std::string& name : GetParam().named)
        EXPECT_EQ(w.Count(" " + name + ":"), 1) << name;
    for (float x : {40.0f, -20.0f, 60.0f, 0.0f, 45.0f, -20.0f, 0.0f}) MoveTo(x);
    for (Engine* m : w.world().FindObjectsOfType<Engine>()) {
        if (m->OutOfService()) {
            EXPECT_FALSE(m->NeedRepair()) << m->gameObject().name;
        }
    }
    // The walk may have broken the pipe already. Mending it first means that GetBroken starts from
    // a fine machine either way.
    Machine("Pipe").GetRepaired();
    Machine("Pipe").GetBroken();
    TakeTool("Wrench");
    Hold("Pipe", 1.2f);
    EXPECT_EQ(Income(), 30);
    EXPECT_EQ(w.ErrorLines(), static_cast<int>(GetParam().named.size())) << "no more lines later";
}

INSTANTIATE_TEST_SUITE_P(
    Repair, BadPlant,
    ::testing::Values(BadPlantCase{"AToolThatNoMachineNeeds",
                                   [](nlohmann::json& s) {
                                       // With both meters turned to the wrench, no machine is left
                                       // that needs the screwdriver, so the tool is what gets
                                       // named. The index 3 depends on the order of components in
                                       // the fixture file.
                                       for (const char* m : {"FarMeter1", "FarMeter2"})
                                           Child(s, "Machines",
                                                 m)["components"][3]["neededRepairType"] = "wrench";
                                   },
                                   {"Screwdriver"}},
                      BadPlantCase{"MachinesThatNoToolRepairs",
                                   [](nlohmann::json& s) {
                                       // The rack is reached by its position in the file, so the
                                       // name is checked before the third tool is erased. A failed
                                       // check returns from this function alone, and the plant is
                                       // then loaded with the glove still in place.
                                       auto& tools = s["objects"][6]["children"];
                                       ASSERT_EQ(tools[2]["name"], "Glove");
                                       tools.erase(2);
                                   },
                                   {"Tank", "FarTank"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The count of broken machines belongs to its plant: a machine switched on during the round
// joins the count without wiping it, and the next plant starts with none broken.
TEST_F(Repair, TheCountOfBrokenMachinesBelongsToItsPlant) {
    Load(false, [](nlohmann::json& s) { Child(s, "Machines", "FarMeter2")["active"] = false; });
    for (const char* far : {"FarPipe1", "FarTank", "FarMeter1"}) Machine(far).GetBroken();
    // The machine starts up while three others are already broken, and that must not set the
    // shared count back to 0.
    w.Find("Machines/FarMeter2")->SetActive(true);
    w.Frames(2);
    MoveTo(18);
    EXPECT_FALSE(Machine("Pipe").NeedRepair()) << "the cap still holds";
    EXPECT_FALSE(Machine("Tank").NeedRepair());
    EXPECT_EQ(man().totalBrokenEngines, 3);

    Load();
    EXPECT_EQ(man().totalBrokenEngines, 0);
    // Four breakdowns are asked for and three happen: the cap also applies to a direct call of
    // GetBroken.
    for (const char* far : {"FarPipe1", "FarTank", "FarMeter1", "FarMeter2"})
        Machine(far).GetBroken();
    EXPECT_EQ(man().totalBrokenEngines, 3) << "a fresh plant breaks up to the cap again";
}

// A machine breaks the moment its outline leaves the view, so nothing of its broken look may
// reach beyond that outline sideways: neither the marks nor the smoke at its fullest puff.
TEST(RepairPlantScene, NoPartOfAMachineReachesBeyondItsOutline) {
    TestWorld w;
    // Marks this scene's tutorial as done, so that the plant comes up as an ordinary round.
    w.plain.SetInt("GamePlay_5", 1);
    ASSERT_TRUE(w.LoadScene("GamePlay_5"));
    // The scene brings the core objects in first and then starts again.
    ASSERT_TRUE(w.StepUntil([] { return Scenes::CurrentScene() == SceneEnum::GamePlay_5; }, 15));
    std::vector<Engine*> machines = w.world().FindObjectsOfType<Engine>();
    ASSERT_FALSE(machines.empty());
    for (Engine* m : machines) {
        // Smoke and marks are normally shown one at a time. Switching them all on measures every
        // part in one run, whatever state the machine is in.
        for (const auto& part : m->gameObject().Children()) part->SetActive(true);
    }
    for (int frame = 0; frame < 45; ++frame) {  // longer than one loop of every animation
        w.Frames(1);
        for (Engine* m : machines) {
            // Read again every frame, since the animations move and scale the parts. The sides
            // alone are compared, because machines leave the view sideways; the 0.001 allows for
            // float rounding.
            const engine::Rect outline = m->GetComponent<engine::SpriteRenderer>()->WorldBounds();
            for (auto* part : m->gameObject().GetComponentsInChildren<engine::SpriteRenderer>()) {
                const engine::Rect r = part->WorldBounds();
                ASSERT_TRUE(r.x >= outline.x - 0.001f &&
                            r.x + r.width <= outline.x + outline.width + 0.001f)
                    << part->gameObject().Path() << " reaches " << r.x << ".." << r.x + r.width
                    << " beyond " << outline.x << ".." << outline.x + outline.width << " at frame "
                    << frame;
            }
        }
    }
}

}  // namespace
