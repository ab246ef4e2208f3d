// The street on a small fixture: start-up at the saved checkpoint, the freeze stack, the
// controls and the character's walk, limits and blocks, environment switches and the camera.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "core/MainManager.h"
#include "core/Scenes.h"
#include "menus/MessageBox.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "story/EventManager.h"
#include "story/StoryScene.h"
#include "street/CharacterBase.h"
#include "street/Story_BlackLoading.h"
#include "street/Story_Camera.h"
#include "street/Story_CharacterMove.h"
#include "street/Story_Env.h"
#include "street/Story_EnvBlock.h"
#include "street/Story_EnvManager.h"
#include "street/Story_GamePlay.h"
#include "street/Story_Input.h"
#include "street/Story_MovingCars.h"
#include "street/Story_SideWalk.h"

namespace {

using State = Story_GamePlay::CharacterState;

// The street and shortcuts to its parts, kept apart from the gtest fixture so that a test can also
// build one by hand for each of its cases. The pointers are not owned: they are null until Enter
// has run, and they point into the world held by w, so they must not be used after that world or
// its street is gone.
struct StreetRig {
    // The core, then the fixture street entered at the saved position.
    void Enter(std::int32_t episode, std::int32_t checkpoint) {
        // The position is saved before anything loads, so it is already there when the street
        // starts and looks for its checkpoint. The core then moves on to the menu by itself, and
        // the street is loaded only after that, so the two scene changes don't overlap. The
        // ASSERT_ macros leave the function they stand in, so Enter has to return void.
        storytest::SavePosition(episode, checkpoint);
        ASSERT_TRUE(w.LoadScene("Core"));
        ASSERT_TRUE(w.StepUntil([] { return Scenes::CurrentScene() == SceneEnum::Menu; }));
        ASSERT_TRUE(w.LoadFixture("Street"));
        // Two frames let the street's objects start before the instance and the references it
        // holds are read.
        w.Frames(2);
        game = Story_GamePlay::Instance();
        ASSERT_NE(game, nullptr);
        character = game->MyCharacter.Get();
        input = game->_input.Get();
        camera = game->MyCamera.Get();
        envs = Story_EnvManager::Instance();
    }
    float X() const { return character->X(); }
    // Asks about the whole chain of parents, so an object under a hidden parent counts as not
    // shown even if it is switched on itself. The path must exist, since the result of Find is
    // used directly.
    bool Shown(const std::string& path) const { return w.Find(path)->activeInHierarchy(); }
    // Reads the animation flag, not the movement. The two can differ: at a limit the direction is
    // still held while the walk animation is off.
    bool Walking() const { return character->MyDriver->MyAnimator()->GetBool("Walk"); }

    TestWorld w;
    Story_GamePlay* game = nullptr;
    Story_CharacterMove* character = nullptr;
    Story_Input* input = nullptr;
    Story_Camera* camera = nullptr;
    Story_EnvManager* envs = nullptr;
};

// Each TEST_F gets a new rig. It doesn't enter the street by itself, so every test calls Enter
// first with the episode and checkpoint it needs.
class StreetTest : public ::testing::Test, protected StreetRig {};

TEST(StreetStart, PlacesTheCharacterForTheSavedCheckpoint) {
    // One saved checkpoint and what the street must make of it: the environment, the character's
    // x, the avatar shown, and whether the missing environment is reported in the log.
    struct Case {
        std::int32_t checkpoint;
        std::int32_t env;
        float x;
        const char* avatar;
        bool errorLine;
    };
    const Case cases[] = {
        {0, 0, -5, "Character/A0", false},  // the environment's default position
        {1, 1, 7, "Character/A1", false},   // the checkpoint's x wins over the spawn point
        {2, 1, 1, "Character/A1", true},    // no environment 5: told, then the last one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.checkpoint);
        // A rig of its own for each case, so that the character and the environment come from this
        // checkpoint and not from the case before.
        StreetRig s;
        s.Enter(0, c.checkpoint);
        EXPECT_EQ(s.envs->CurrentEnv, c.env);
        EXPECT_FLOAT_EQ(s.X(), c.x);
        EXPECT_TRUE(s.Shown(c.avatar));
        // The alley is environment 0, so it must be shown in the first case and hidden in the
        // other two.
        EXPECT_EQ(s.Shown("Envs/Alley"), c.env == 0);
        EXPECT_EQ(s.game->CurrentChracterState, State::Free);
        // Compared with the flag and not just expected, so the first two cases also prove that the
        // line is absent when the environment exists.
        EXPECT_EQ(s.w.Logged("Story_EnvManager: Envs has no environment 5; using 1"), c.errorLine);
        float db = 0;
        ASSERT_TRUE(engine::AudioMixer::GetFloat("Environment", db));
        // The street opens at full environment volume, and -8 dB is the top of that range.
        EXPECT_FLOAT_EQ(db, -8);
        EXPECT_FALSE(s.Shown("Pause/Window"));
        EXPECT_FALSE(s.Shown("Loading/Cover"));
    }
}

TEST_F(StreetTest, FreezesNestAndOnlyTheLastUnfreezeShowsTheControls) {
    Enter(0, 0);
    game->FreezeCharacter();
    game->FreezeCharacter();
    game->UnFreeze();
    // Two freezes less one unfreeze leaves one, so the character stays frozen and the controls
    // stay hidden. Callers can therefore nest freezes as long as each one is paired with its own
    // unfreeze.
    EXPECT_EQ(game->CurrentChracterState, State::Freeze);
    EXPECT_TRUE(input->IsHide);
    EXPECT_FALSE(input->CanMove());
    game->UnFreeze();
    EXPECT_EQ(game->CurrentChracterState, State::Free);
    EXPECT_FALSE(input->IsHide);
    // An unfreeze with nothing to undo keeps the state and shows the controls.
    input->Hide();
    game->UnFreeze();
    EXPECT_EQ(game->CurrentChracterState, State::Free);
    EXPECT_FALSE(input->IsHide);
}

// Goes through the pad's button objects and not the handlers, so the path from a finger on the
// screen to the character is covered too.
TEST_F(StreetTest, AFreezeStopsAHeldWalkAndAReleaseWhileFrozenCounts) {
    Enter(0, 0);
    ASSERT_TRUE(w.Press("Controls/Pad/Right"));
    w.Frames(3);
    ASSERT_TRUE(character->GoingRight());
    game->FreezeCharacter();
    // No frame is stepped in between: the freeze itself clears the direction.
    EXPECT_FALSE(character->GoingRight());
    const float frozenAt = X();
    // Half a second at the walking speed of 2 would cover a whole unit, so a walk that went on
    // under the freeze could not be missed.
    w.Seconds(0.5f);
    EXPECT_FLOAT_EQ(X(), frozenAt);
    // The release has to be taken in while frozen. If it were dropped like a press, the street
    // would still think the button is held and the character could set off again after the
    // unfreeze.
    ASSERT_TRUE(w.Release("Controls/Pad/Right"));
    game->UnFreeze();
    w.Seconds(0.3f);
    EXPECT_FLOAT_EQ(X(), frozenAt) << "the finger left the button during the freeze";

    // A press is still refused while frozen.
    game->FreezeCharacter();
    input->OnClickRight_Down();
    game->UnFreeze();
    // The refused press is not kept for later either: nothing moves once the freeze is lifted.
    EXPECT_FALSE(character->IsMoving());
}

// The gap runs from the release of the first press to the second press, and the two cases lie on
// either side of the 0.3 s limit.
TEST_F(StreetTest, ASecondPressWithinPointThreeSecondsRuns) {
    Enter(0, 0);
    struct Case {
        float gap;
        bool runs;
    };
    for (const Case c : {Case{0.25f, true}, Case{0.35f, false}}) {
        SCOPED_TRACE(c.gap);
        character->OnClickRight_Down();
        w.Frames(2);
        character->OnClickRight_Up();
        w.Seconds(c.gap);
        character->OnClickRight_Down();
        const float before = X();
        w.Frames(3);
        EXPECT_EQ(character->IsRunning(), c.runs);
        // Running covers 5 units a second and walking 2. Over three frames of 1/30 s that is 0.5
        // against 0.2 units, so the speed is checked as well as the flag.
        EXPECT_NEAR(X() - before, 3 * TestWorld::kFrame * (c.runs ? 5 : 2), 1e-3f);
        character->OnClickRight_Up();
        EXPECT_FALSE(character->IsRunning());
        // A second of rest, so that the first press of the next case is not itself taken as the
        // second half of a double press. The character is then put back where it started.
        w.Seconds(1);
        character->Active({-5, 0});
    }
}

TEST_F(StreetTest, OnlyOneDirectionAtATimeAndItsReleaseStops) {
    Enter(0, 0);
    character->OnClickRight_Down();
    character->OnClickLeft_Down();
    // The first direction held wins, and a press of the other one is ignored until it is released.
    EXPECT_TRUE(character->GoingRight());
    EXPECT_FALSE(character->GoingLeft());
    character->OnClickRight_Up();
    // The left press was ignored and not queued, so letting go of the right button leaves the
    // character standing instead of turning it round.
    EXPECT_FALSE(character->IsMoving());
}

TEST_F(StreetTest, TheArrowKeysDriveTheSameHandlers) {
    Enter(0, 0);
    engine::Input::SetKey("Right", true);
    // Keys are looked at once a frame, so a frame has to pass after each change before the
    // character reacts.
    w.Frames(1);
    EXPECT_TRUE(character->GoingRight());
    engine::Input::SetKey("Right", false);
    w.Frames(1);
    EXPECT_FALSE(character->GoingRight());
}

TEST_F(StreetTest, HoldingTowardsALimitStopsShortOfItAndNeverPassesIt) {
    Enter(0, 0);
    // Half a unit before the alley's right limit of 10. At 2 units a second the limit is about 8
    // frames away, so 30 frames leave plenty of pushing against it.
    character->Active({9.5f, 0});
    character->OnClickRight_Down();
    for (int i = 0; i < 30; ++i) {
        w.Frames(1);
        // Checked on every frame, because a step over the limit that was pulled back later would
        // not show at the end.
        ASSERT_LE(X(), 10.0f);
    }
    // The character ends within one walking step of the limit: 2 units a second for 1/30 s is
    // about 0.067, so x must be above 9.933.
    EXPECT_GT(X(), 10.0f - 2 * TestWorld::kFrame);
    EXPECT_FALSE(Walking());
    // The button still counts as held although nothing moves, so only the animation stops at a
    // limit, not the direction.
    EXPECT_TRUE(character->GoingRight());
}

TEST_F(StreetTest, ABlockSwitchedOnByAStoryEventPullsTheCharacterInside) {
    Enter(0, 0);
    character->Active({8, 0});
    GameEvents::EventManager::Instance()->AddEvent("Gate Closed", false);
    // The gate's block caps the right side at 5, and the character standing at 8 is moved at once,
    // without a frame in between.
    EXPECT_FLOAT_EQ(X(), 5);
    EXPECT_FLOAT_EQ(character->LimitMaxX(), 5);
    // Switching the gate's object off takes its block away, and the limit goes back to the
    // environment's own 10.
    w.Find("Envs/Alley/Gate")->SetActive(false);
    EXPECT_FLOAT_EQ(character->LimitMaxX(), 10);
    EXPECT_FLOAT_EQ(X(), 5);  // widening never moves the character
}

TEST_F(StreetTest, TheStrongestBlockOfEachDirectionWins) {
    Enter(0, 0);
    engine::GameObject& root = w.world().CreateObject("Blocks");
    // The object is created switched off and switched on only when the direction and position are
    // set, so the block joins the manager with its final values and not with its defaults.
    auto add = [&](Story_EnvBlock::Direction d, float pos) {
        engine::GameObject& o = w.world().CreateObject("Block", &root);
        o.SetActive(false);
        auto& b = o.AddComponent<Story_EnvBlock>();
        b.BlockDirection = d;
        b.Pos = pos;
        o.SetActive(true);
    };
    add(Story_EnvBlock::Direction::Left, 3);
    add(Story_EnvBlock::Direction::Left, 6);
    add(Story_EnvBlock::Direction::Right, 9);
    w.Frames(1);
    EXPECT_EQ(envs->BlockCount(), 3u);
    // The limit passed in takes part like one more block. From the left the largest value wins,
    // here 6 out of -10, 3 and 6; from the right the smallest, here 9 out of 10 and 9.
    EXPECT_FLOAT_EQ(envs->GetLimitedLeft(-10), 6);
    EXPECT_FLOAT_EQ(envs->GetLimitedRight(10), 9);
    // The character started at -5, outside the new range of 6 to 9, and is pulled to the nearer
    // end.
    EXPECT_FLOAT_EQ(X(), 6);
    // Switching off the parent takes out all three blocks at once, and the limit passed in comes
    // back unchanged.
    root.SetActive(false);
    EXPECT_EQ(envs->BlockCount(), 0u);
    EXPECT_FLOAT_EQ(envs->GetLimitedLeft(-10), -10);
}

TEST_F(StreetTest, SwitchingEnvironmentsUsesTheSpawnPointFromWhereTheCharacterComes) {
    Enter(0, 0);
    // Each environment keeps its spawn points by the environment the character comes from, so the
    // same place can be entered at different ends. With no matching point the default position is
    // used.
    envs->SetEnv(1);
    EXPECT_FLOAT_EQ(X(), 1);  // Yard's point for arrivals from the alley
    EXPECT_EQ(envs->LastEnv, 0);
    EXPECT_TRUE(Shown("Character/A1"));
    EXPECT_FALSE(Shown("Controls/Market"));
    envs->SetEnv(0);
    // The alley's point for arrivals from the yard, not the -5 it uses at start-up.
    EXPECT_FLOAT_EQ(X(), 9);
    EXPECT_TRUE(Shown("Controls/Market"));
    envs->SetEnv(0);  // no point leads from the alley to itself
    EXPECT_FLOAT_EQ(X(), -5);
}

TEST_F(StreetTest, TheCameraStaysInsideTheLimitsAndJumpsWhenFollowingIsFastEnough) {
    Enter(0, 0);
    // The camera's position is the middle of its view, so half the width turns it into the view's
    // edges.
    const float half = camera->width() / 2;
    character->Active({-10, 0});
    // FixPos puts the camera in place at once, without the easing of the frames, so the position
    // can be checked exactly.
    camera->FixPos();
    EXPECT_FLOAT_EQ(camera->transform().position().x, -15 + half);  // left edge on the limit
    EXPECT_FLOAT_EQ(camera->transform().position().y, 2);
    character->OnClickRight_Down();
    // 450 frames are 15 s. The walk from -10 to 10 takes about 10 s, which leaves some 5 s for the
    // camera to catch up.
    for (int i = 0; i < 450; ++i) {
        w.Frames(1);
        const float x = camera->transform().position().x;
        // The camera's limits, -15 and 16, are wider than the character's. Both edges are checked
        // on every frame, since easing could overshoot on the way and still end in the right
        // place.
        ASSERT_LE(x + half, 16 + 1e-4f);
        ASSERT_GE(x - half, -15 - 1e-4f);
    }
    EXPECT_NEAR(camera->transform().position().x + half, 16, 1e-3f);  // right edge on the limit

    character->OnClickRight_Up();
    character->Active({-3, 0});
    camera->FollowSpeed = 40;  // 40 / 30 per frame: past 1, so no easing
    w.Frames(1);
    // A step of 1.33 times the distance would carry the camera past the character, so the step is
    // capped at the whole distance and it lands exactly on -3.
    EXPECT_FLOAT_EQ(camera->transform().position().x, -3);
    // The view's corner still counts as inside, and a point 0.01 further right is out.
    EXPECT_TRUE(camera->IsInCamera({-3 + half, 2 + camera->height() / 2}));
    EXPECT_FALSE(camera->IsInCamera({-3 + half + 0.01f, 2}));
}

TEST_F(StreetTest, AnEnvironmentNarrowerThanTheViewShowsItsLeftEdge) {
    Enter(0, 0);
    auto* env = w.Get<Story_Env>("Envs/Alley");
    env->LeftLimit = -2;
    env->RightLimit = 2;
    // The alley is now 4 units wide, less than the view, so both edges can't be kept inside. The
    // left limit wins whichever side is asked for, and 50 and -50 give the same place.
    EXPECT_FLOAT_EQ(camera->CheckX(50), -2 + camera->width() / 2);
    EXPECT_FLOAT_EQ(camera->CheckX(-50), -2 + camera->width() / 2);
}

TEST_F(StreetTest, ProfilesWrapAndZoomEasesToTheProfile) {
    Enter(0, 0);
    // The fixture has two profiles, so three changes go 1, 0, 1 and the test ends on profile 1,
    // with its zoom of 4 and its height of 1.
    camera->ChangePorfile();
    EXPECT_EQ(camera->CurrentProfile, 1);
    camera->ChangePorfile();
    EXPECT_EQ(camera->CurrentProfile, 0);
    camera->ChangePorfile();
    // The zoom eases: part of the way after a moment, closer later, there in the end.
    const float from = camera->MyCamera->orthographicSize;
    // The zoom must start clearly away from 4, or the checks on easing below would prove nothing.
    ASSERT_GT(std::fabs(from - 4), 0.5f);
    w.Seconds(0.1f);
    const float early = camera->MyCamera->orthographicSize;
    EXPECT_GT(std::fabs(early - from), 0.01f) << "it sets out at once";
    EXPECT_GT(std::fabs(early - 4), 0.1f) << "no snap to the profile";
    w.Seconds(0.4f);
    EXPECT_LT(std::fabs(camera->MyCamera->orthographicSize - 4), std::fabs(early - 4));
    w.Seconds(5);
    EXPECT_NEAR(camera->MyCamera->orthographicSize, 4, 0.01f);
    camera->FixPos();
    EXPECT_FLOAT_EQ(camera->transform().position().y, 1);
}

TEST_F(StreetTest, WalkingToAPositionEndsNearItWithItsCallbackAndStoppingDropsIt) {
    Enter(0, 0);
    int arrived = 0;
    // Only 0.1 from the start at -5, so one frame is enough to arrive. The walk ends near the
    // target and not exactly on it, which is why only the callback and the state are checked.
    game->PlayerGoToPos({-4.9f, 0}, [&] { ++arrived; });
    EXPECT_TRUE(game->PlayerGoingToPos);
    w.Frames(1);
    EXPECT_EQ(arrived, 1);
    EXPECT_FALSE(game->PlayerGoingToPos);
    EXPECT_FALSE(character->IsMoving());

    // This target is 9 units away, so after five frames the walk is still well under way.
    game->PlayerGoToPos({4, 0}, [&] { ++arrived; });
    w.Frames(5);
    character->OnClickLeft_Down();  // the buttons are ignored during the walk
    EXPECT_FALSE(character->GoingLeft());
    game->EndPlayerGoToPos();
    // The 9 units take 4.5 s at walking speed. After 6 s a walk that had not really ended would
    // have arrived and raised the count to 2.
    w.Seconds(6);
    EXPECT_EQ(arrived, 1);
    EXPECT_LT(X(), 0);
}

TEST_F(StreetTest, PauseOnlyHidesTheControlsAndOpensTheWindow) {
    Enter(0, 0);
    game->Pause();
    EXPECT_TRUE(Shown("Pause/Window"));
    EXPECT_TRUE(input->IsHide);
    // A pause is no freeze: it hides the controls but leaves the character's state and the count
    // of freezes alone.
    EXPECT_EQ(game->CurrentChracterState, State::Free);
    game->UnPause();
    EXPECT_FALSE(Shown("Pause/Window"));
    EXPECT_FALSE(input->IsHide);
}

TEST_F(StreetTest, TheSkyKeyTurnsTheCameraToTheSkyUntilTheCycleEnds) {
    Enter(0, 0);
    engine::Input::SetKey("C", true);
    w.Frames(1);
    engine::Input::SetKey("C", false);
    engine::Input::BeginFrame();
    EXPECT_EQ(camera->CurrentTarget(), Story_Camera::Target::Sky);
    EXPECT_TRUE(input->IsHide);
    ASSERT_TRUE(game->InSkyCycle());
    // Looks 0.2 s before the cycle's end, then steps 0.3 s, which is 0.1 s past it, so an end that
    // comes too early or too late shows up.
    w.Seconds(Story_Sky::kCycleSeconds - 0.2f);
    EXPECT_EQ(camera->CurrentTarget(), Story_Camera::Target::Sky)
        << "the sky shows for the whole cycle";
    w.Seconds(0.3f);
    EXPECT_FALSE(game->InSkyCycle());
    EXPECT_EQ(camera->CurrentTarget(), Story_Camera::Target::Character);
    EXPECT_FALSE(input->IsHide);
    EXPECT_EQ(game->CurrentChracterState, State::Free);

    // Over a frozen street (a conversation, a visit) or a pause the key does nothing.
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused);
        paused ? game->Pause() : game->FreezeCharacter();
        game->GoSkyCycle();
        EXPECT_FALSE(game->InSkyCycle());
        EXPECT_EQ(camera->CurrentTarget(), Story_Camera::Target::Character);
        paused ? game->UnPause() : game->UnFreeze();
        // The controls come back with the one unpause or unfreeze, so the refused key left no
        // extra hide or freeze behind.
        EXPECT_FALSE(input->IsHide);
    }

    // A freeze that began during the cycle keeps the controls away when the sky is done.
    game->GoSkyCycle();
    ASSERT_TRUE(game->InSkyCycle());
    game->FreezeCharacter();
    // The end of the cycle turns the camera back, but the freeze is still open. The controls wait
    // for its unfreeze.
    w.Seconds(Story_Sky::kCycleSeconds + 0.2f);
    EXPECT_FALSE(game->InSkyCycle());
    EXPECT_TRUE(input->IsHide);
    game->UnFreeze();
    EXPECT_FALSE(input->IsHide);
    EXPECT_EQ(game->CurrentChracterState, State::Free);
}

// A car coming along the road sounds once per drive, when it comes within reach of the player.
TEST_F(StreetTest, APassingCarSoundsOncePerDriveWhenItNearsThePlayer) {
    Enter(0, 0);
    // The road is laid around the player, 30 units to each side, so the car passes the player in
    // the middle of every drive.
    const float player = game->PlayerPosition().x;
    nlohmann::json traffic = {{"objects",
                               {{{"name", "Road"},
                                 {"components",
                                  {{{"type", "Story_MovingCars"},
                                    {"Left", player - 30},
                                    {"Right", player + 30},
                                    {"Min", 1},
                                    {"Max", 1},
                                    {"_sourceSfx", "Road"},
                                    {"DistanceBeforeCameraPlay", 10},
                                    {"MovingCars", {{{"Obj", "Road/Car"}, {"_walkSpeed", 20}}}}},
                                   {{"type", "AudioSource"}, {"clip", "audio/click.wav"}}}},
                                 {"children", {{{"name", "Car"}}}}}}}};
    // Added to the street and not in its place, since the car's sound depends on where the
    // street's player stands.
    ASSERT_TRUE(w.LoadJson(traffic, "Traffic", engine::LoadSceneMode::Additive));
    auto* cars = w.Get<Story_MovingCars>("Road");
    auto* sfx = w.Get<engine::AudioSource>("Road");
    engine::GameObject* car = w.Find("Road/Car");
    // Each drive: 3 s over 60 units, 1 s of pause. The sound starts 20 units into it.
    for (std::uint32_t drive = 1; drive <= 3; ++drive) {
        ASSERT_TRUE(w.StepUntil([&] { return cars->Driving(); }, 2));
        ASSERT_TRUE(w.StepUntil([&] { return sfx->playCount() == drive; }, 3)) << drive;
        // The extra unit allows for the frame in which the reach is crossed: at speed 20 the car
        // moves about 0.67 units a frame.
        EXPECT_LT(std::fabs(car->transform.position().x - player), 10.0f + 1);
        ASSERT_TRUE(w.StepUntil([&] { return !cars->Driving(); }, 3));
        // Counted again after the drive, because the car stays within reach for another 20 units
        // and must not sound on each of those frames.
        EXPECT_EQ(sfx->playCount(), drive) << "once per drive";
    }
}

TEST_F(StreetTest, EnvironmentVolumeRunsFromSilentToTheMaximum) {
    Enter(0, 0);
    // The decibels run in a straight line from -80 to -8, so 0.5 gives -80 + 0.5 * 72 = -44.
    // Values outside 0 to 1 are held to the nearest end, as 3 and -1 show.
    const std::pair<float, float> cases[] = {{0, -80}, {1, -8}, {0.5f, -44}, {3, -8}, {-1, -80}};
    for (const auto& [f, expected] : cases) {
        game->SetEnvironmentVolume(f);
        float db = 0;
        engine::AudioMixer::GetFloat("Environment", db);
        EXPECT_FLOAT_EQ(db, expected) << f;
    }
}

TEST_F(StreetTest, TheMarketButtonAsksBeforeGoingToWork) {
    Enter(0, 0);
    game->OnUiClickMarket();
    ASSERT_TRUE(MessageBox::Instance()->IsShowing());
    ASSERT_TRUE(w.Tap("Core/MessageBox/Window/Panel/Yes"));
    // Which workplace comes up is not fixed, so reaching any scene in the core's list counts.
    const std::vector<SceneEnum>& workplaces = MainManager::Instance()->_scenes;
    EXPECT_TRUE(w.StepUntil([&] {
        return std::find(workplaces.begin(), workplaces.end(), Scenes::CurrentScene()) !=
               workplaces.end();
    })) << "one of the core's market games";
}

TEST_F(StreetTest, TheLoadingCoverRunsItsCallbacksAfterItsAnimations) {
    Enter(0, 0);
    auto* loading = game->BlackLoading.Get();
    int shown = 0, hidden = 0;
    loading->Show(
        "", [&] { ++shown; }, 0);
    EXPECT_TRUE(Shown("Loading/Cover"));
    EXPECT_EQ(w.Get<engine::Text>("Loading/Cover/Text")->text, "loading");
    // The fade-in lasts 0.35 s; the callback comes on a frame after its end.
    ASSERT_TRUE(w.StepUntil([&] { return shown == 1; }, 1));
    EXPECT_GE(w.world().clock().time, 0.35);
    loading->Hide(nullptr);
    // The cover stays up until its fade-out is over, so the test waits for it instead of looking
    // straight after Hide.
    ASSERT_TRUE(w.StepUntil([&] { return !Shown("Loading/Cover"); }, 1));
    EXPECT_EQ(shown, 1);
    loading->Show("custom", nullptr, 0);
    EXPECT_EQ(w.Get<engine::Text>("Loading/Cover/Text")->text, "custom");
    // Hide is called right after Show, with no frame for the fade-in. Its callback must still come
    // and the cover must still go.
    loading->Hide([&] { ++hidden; });
    ASSERT_TRUE(w.StepUntil([&] { return hidden == 1; }, 2));
    EXPECT_FALSE(Shown("Loading/Cover"));
}

// Loads the two components without the core or a street, so these checks must work on their own.
TEST(StreetData, BadValuesAreToldAndTheNearestValidOneIsUsed) {
    TestWorld w;
    nlohmann::json scene = {
        {"objects",
         {{{"name", "Env"},
           {"components",
            {{{"type", "Story_Env"}, {"PlayerLeftLimit", 4}, {"PlayerRightLimit", -4}}}}},
          {{"name", "Cam"},
           {"components",
            {{{"type", "Camera"}},
             {{"type", "Story_Camera"},
              {"MyCamera", "Cam"},
              {"CurrentProfile", 3},
              {"Profiles", {{{"Offset", {0, 0}}, {"Zoom", 5}}}}}}}}}}};
    ASSERT_TRUE(w.LoadJson(scene));
    const auto* env = w.Get<Story_Env>("Env");
    // The reversed pair of 4 and -4 is swapped, so the left limit is again the smaller one.
    EXPECT_FLOAT_EQ(env->PlayerLeftLimit, -4);
    EXPECT_FLOAT_EQ(env->PlayerRightLimit, 4);
    EXPECT_TRUE(w.Logged("Story_Env: Env has its player limits reversed"));
    // With a single profile the only valid index is 0, so 3 falls back to it.
    EXPECT_EQ(w.Get<Story_Camera>("Cam")->CurrentProfile, 0);
    EXPECT_TRUE(w.Logged("Story_Camera: Cam has no camera profile 3; using 0"));
}

}  // namespace

namespace {

TEST_F(StreetTest, TheTimeTravelButtonActsOnlyWhileTheCharacterIsFree) {
    Enter(0, 0);
    // No conversation player in this street: the press is told and the freeze undone.
    input->OnTimeTravelBrokeClick();
    EXPECT_EQ(w.Count("TimeTravel: the machine sputters"), 1);
    EXPECT_EQ(game->CurrentChracterState, State::Free);
    EXPECT_FALSE(input->IsHide);
    game->FreezeCharacter();
    input->OnTimeTravelBrokeClick();
    // The press while frozen gets as far as neither the message nor another freeze: the count
    // stays at the one from before.
    EXPECT_EQ(w.Count("TimeTravel: the machine sputters"), 1);
}

// The sidewalk is dry when the street opens and follows the street's rain after that.
TEST_F(StreetTest, TheSidewalksDropsFollowTheStreetsRain) {
    Enter(0, 0);
    ASSERT_TRUE(w.LoadJson(
        {{"objects",
          {{{"name", "SideWalk"},
            {"components", {{{"type", "Story_SideWalk"}, {"_rainDrops", "SideWalk/Drops"}}}},
            {"children", {{{"name", "Drops"}}}}}}}},
        "Rain", engine::LoadSceneMode::Additive));
    // The sidewalk joins a street that is already running and needs a frame to start, which is
    // when it hides its drops.
    w.Frames(1);
    EXPECT_FALSE(Shown("SideWalk/Drops"));
    int told = 0;
    game->OnChangeRain.Add([&](bool) { ++told; });
    game->SetRain(true);
    EXPECT_TRUE(Shown("SideWalk/Drops"));
    game->SetRain(true);
    // The second SetRain(true) changes nothing, so listeners are not called again and can rely on
    // every call being a real change.
    EXPECT_EQ(told, 1) << "only a change is told";
    game->SetRain(false);
    EXPECT_FALSE(Shown("SideWalk/Drops"));
    EXPECT_FALSE(game->IsRaining());
}

}  // namespace
