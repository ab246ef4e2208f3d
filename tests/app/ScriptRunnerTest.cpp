/*
 * Checks the command scripts that drive the game: their text is parsed into commands with line
 * numbers and arguments, and these run in order against a live world until one fails, one quits or
 * the script ends. The parsing tests need no world, because a badly written line has to be
 * reported before anything runs. The running tests share a fixture whose Run method parses a new
 * script each time but keeps the same world, so each script starts from the state the previous one
 * left. They judge a run by its error text, quit flag and frame count.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "TestWorld.h"
#include "app/DrivenBackend.h"
#include "app/ScriptRunner.h"
#include "core/SavedKeys.h"
#include "interaction/InteractivePoint.h"
#include "menus/MessageBox.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/engine/SceneLoader.h"

namespace {

constexpr const char* kPanel = "Core/MessageBox/Window/Panel";

// Returns an AssertionResult instead of a bool so that a failed check prints both strings. An
// empty part is found in any text, so it would check nothing.
testing::AssertionResult Contains(const std::string& text, const std::string& part) {
    if (text.find(part) != std::string::npos) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "\"" << text << "\" lacks \"" << part << "\"";
}

TEST(ScriptParseTest, ABadLineIsNamedWithItsNumberBeforeAnythingRuns) {
    struct Case {
        const char* line;
        const char* says;
    };
    const Case cases[] = {
        {"tapp Menu/Canvas/Title", "unknown command"},
        {"wait", "expected wait SECONDS"},
        {"wait -1", "SECONDS is a number"},
        {"wait soon", "SECONDS is a number"},
        {"frames 1.5", "N is a whole number"},
        {"frames 3 4", "expected frames N"},
        {"key Space sideways", "expected down or up"},
        {"expect-active Core maybe", "expected true or false"},
        {"expect-pref cloud Key 1", "plain or protected"},
        {"expect-pref plain", "expected expect-pref"},
        {"expect-mixer Music loud", "DB is a number"},
        {"expect-log   ", "expected expect-log TEXT"},
        {"quit now", "expected quit"},
        {"set-fields Lab/Door InteractivePoint", "expected set-fields PATH COMPONENT JSON"},
        {"set-fields Lab/Door InteractivePoint {\"Jobs\": [", "JSON is an object"},
        {"set-fields Lab/Door InteractivePoint [1]", "JSON is an object"},
        {"scene-folder ", "expected scene-folder FOLDER"},
    };
    for (const Case& c : cases) {
        ScriptRunner runner;
        std::string error;
        const std::string script = std::string("# header\n\nframes 1\n") + c.line + "\nframes 1\n";
        EXPECT_FALSE(runner.Parse(script, "s.txt", error)) << c.line;
        // The line is echoed as written: for "expect-log" followed by three spaces, the spaces
        // must appear in the error too.
        EXPECT_TRUE(Contains(error, std::string("s.txt:4: ") + c.line));
        EXPECT_TRUE(Contains(error, c.says));
        EXPECT_TRUE(runner.Commands().empty());
    }
}

TEST(ScriptParseTest, CommentsAndFreeTextAreReadAsWritten) {
    ScriptRunner runner;
    std::string error;
    ASSERT_TRUE(
        runner.Parse("  # indented comment\r\nframes 2 # two frames\r\n"
                     "expect-text A/B  a # not a comment \r\nexpect-text A/B\n"
                     "expect-pref protected Key two words\n",
                     "s.txt", error))
        << error;
    const auto& c = runner.Commands();
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[0].args, (std::vector<std::string>{"2"}));
    // Free text runs from its first character that is not a space to the end of the line. The two
    // spaces before "a" and the carriage return are dropped, while the "#" and the trailing space
    // stay; after the number in "frames 2 # two frames" the same sign starts a comment.
    EXPECT_EQ(c[1].args, (std::vector<std::string>{"A/B", "a # not a comment "}));
    EXPECT_EQ(c[2].args, (std::vector<std::string>{"A/B", ""})) << "an empty label";
    EXPECT_EQ(c[3].args, (std::vector<std::string>{"protected", "Key", "two words"}));
}

// Scripts against the shipped core and menu, through the real pointer routing.
class ScriptRunTest : public ::testing::Test {
protected:
    // The world is given the same backend object that Run passes to the runner, so the pointer
    // input a script makes there is what the world sees.
    void SetUp() override {
        w.world().SetBackend(&backend);
        ASSERT_TRUE(w.LoadScene("Core"));
    }

    // Line numbers in errors start again at 1 with each call. After a failed parse the command
    // list is empty, so the run that follows does nothing and the EXPECT carries the failure.
    ScriptRunner::Outcome Run(const std::string& script) {
        ScriptRunner runner;
        std::string error;
        EXPECT_TRUE(runner.Parse(script, "play.txt", error)) << error;
        return runner.Run(w.world(), backend);
    }

    TestWorld w;
    engine::HeadlessBackend headless;
    // Built from headless, so it must stay declared below it: members are constructed in the order
    // of their declaration.
    DrivenBackend backend{headless};
};

TEST_F(ScriptRunTest, TapsGoThroughThePointerAndExpectationsPass) {
    const std::string episodes = "Menu/Canvas/SelectEpisode/Panel/";
    // The press on Yes and the release on No must leave the box open, or the later tap on No would
    // find nothing to close. In the expect-text line the path ends in a space with nothing after
    // it, so the expected label is empty.
    const auto out =
        Run(std::string("wait 3\nexpect-scene Menu\n") +
            "tap Menu/Canvas/FirstScreen\n"
            "tap Menu/Canvas/SecondScreen/PlayButton\n"
            "tap " +
            episodes +
            "Episode1\n"
            "expect-active Core/MessageBox/Window true\n"
            "press " +
            kPanel + "/Yes\n" + "release " + kPanel + "/No\n" +
            "# a release over another button answers nothing\n"
            "expect-active " +
            kPanel +
            "/Yes true\n"
            "tap " +
            kPanel + "/No\n" + "expect-active Core/MessageBox/Window false\n" + "tap " + episodes +
            "Episode2\n" + "expect-text " + kPanel + "/Center \n" + "tap " + kPanel + "/Ok\n" +
            "tap " + episodes + "Close\n" +
            "tap Menu/Canvas/SecondScreen/OptionsButton\ntap Menu/Canvas/Options/Panel/Music\n"
            "expect-pref plain AudioVolume_Musics_Mute 1\n"
            "expect-mixer Music -80\nframes 4\n");
    EXPECT_TRUE(out.ok) << out.error;
    EXPECT_FALSE(out.quit);
    // "wait 3" takes 90 frames, 30 to the second. A tap takes two and a lone press or release one,
    // while expectations take none. Three taps, the press and release, six more taps and "frames
    // 4" make 90 + 6 + 2 + 12 + 4 = 114.
    EXPECT_EQ(out.frames, 90 + 2 + 2 + 2 + 1 + 1 + 2 + 2 + 2 + 2 + 2 + 2 + 4);
}

TEST_F(ScriptRunTest, AFailureNamesTheLineAndWhatWasSeen) {
    // Filling the plain store alone lets the same key be tried against both stores: the plain one
    // reports the value 3, the protected one that nothing is stored.
    w.plain.SetInt(SavedKeys::MarketPlayingCount, 3);
    w.plain.SetString("Name", "Dara");
    struct Case {
        std::string command;
        std::string saw;
    };
    // A missing object fails even an expectation of false, so a misspelt path in a script cannot
    // pass as an inactive object.
    const Case cases[] = {
        {"expect-scene Market", "active scene is \"Menu\", current scene \"Menu\""},
        {"expect-active Core/MessageBox/Window true", "the object is not active"},
        {"expect-active Menu/Canvas/Nothing false", "no object at Menu/Canvas/Nothing"},
        {"expect-text Menu/Canvas/Background x", "no Text at Menu/Canvas/Background"},
        {"expect-log never said", "no log line contains \"never said\""},
        {"expect-pref plain MarketPlayingCount 4", "stored integer is 3"},
        {"expect-pref plain Name Darya", "stored string is \"Dara\""},
        {"expect-pref protected MarketPlayingCount 3", "MarketPlayingCount is not stored"},
        {"expect-mixer Music -80", "the parameter is 0 dB"},
        {"expect-mixer Loudness 0", "the mixer has no parameter \"Loudness\""},
        {"tap Menu/Canvas/FirstScreen/Title",
         "no button or toggle at Menu/Canvas/FirstScreen/Title"},
        {"tap Menu/Canvas/Options/Panel/Close", "Menu/Canvas/Options/Panel/Close is not active"},
        {"release Menu/Canvas/FirstScreen/Title", "the pointer is not down"},
        {"screenshot shot.png", "the screenshot could not be written"},
    };
    // Brings the world to the menu once for the whole table. The cases share that world, so a new
    // one must not change what the later ones expect to see.
    ASSERT_TRUE(Run("wait 3\n").ok);
    for (const Case& c : cases) {
        const auto out = Run("frames 1\n\n" + c.command + "\nframes 1\n");
        EXPECT_FALSE(out.ok) << c.command;
        EXPECT_TRUE(Contains(out.error, "play.txt:3: " + c.command + ": " + c.saw));
        // The "frames 1" after the failing command would have made this 2.
        EXPECT_EQ(out.frames, 1) << "stops at the failure";
    }
}

TEST_F(ScriptRunTest, APointerCommandFailsWhereThePlayerCouldNotReach) {
    // A locked episode's message is on top of the episode selection.
    const std::string episodes = "Menu/Canvas/SelectEpisode/Panel/";
    ASSERT_TRUE(Run("wait 3\ntap Menu/Canvas/FirstScreen\ntap Menu/Canvas/SecondScreen/PlayButton\n"
                    "tap " +
                    episodes + "Episode2\n")
                    .ok);
    // Both taps aim at a point under the message box. At Episode2's point, (960, 510), nothing
    // that takes input is on top, so the error names no object; Episode3's point, (960, 365), lies
    // beneath the Ok button, which the error then names.
    const auto out = Run("tap " + episodes + "Episode2\n");
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(Contains(out.error, "play.txt:1: tap " + episodes + "Episode2: " + episodes +
                                        "Episode2 does not take input at (960, 510): "
                                        "nothing that takes input is on top there"));
    const auto under = Run("tap " + episodes + "Episode3\n");
    EXPECT_TRUE(
        Contains(under.error, "(960, 365): the pointer reaches " + std::string(kPanel) + "/Ok"));
    // Had the refused tap been sent anyway, it would have landed on Ok and closed the box.
    EXPECT_TRUE(w.Find("Core/MessageBox/Window")->activeInHierarchy())
        << "the selection behind the box was not reached";

    // What a script says is out of the player's reach, and fails on what is in reach.
    EXPECT_TRUE(Run("expect-covered " + episodes + "Episode3\n").ok);
    const auto reachable = Run("expect-covered " + std::string(kPanel) + "/Ok\n");
    EXPECT_FALSE(reachable.ok);
    EXPECT_TRUE(Contains(reachable.error, std::string(kPanel) + "/Ok takes input at"))
        << reachable.error;
}

TEST_F(ScriptRunTest, ASceneOutsideTheGamesListOnlyHasToBeActive) {
    // An empty object list is enough, because the expectation looks at which scene is active and
    // not at what it holds.
    ASSERT_TRUE(w.LoadJson({{"objects", nlohmann::json::array()}}, "Lab"));
    EXPECT_TRUE(Run("expect-scene Lab\n").ok);
    const auto out = Run("expect-scene Menu\n");
    EXPECT_TRUE(Contains(out.error, "active scene is \"Lab\""));
}

// A script gives a live point the job chain a scene file could have given it, links included,
// and is refused what a scene file would be refused.
TEST_F(ScriptRunTest, SetFieldsReadsIntoALiveComponentAsItsSceneFileWould) {
    // Loaded additively so that Core stays loaded beside it. Sign has no components: it serves as
    // the target of a link and, further down, as an object on which the component is missing.
    ASSERT_TRUE(w.LoadJson(
        {{"objects",
          {{{"name", "Door"},
            {"components", {{{"type", "InteractivePoint"}, {"Jobs", {{{"Name", "talk"}}}}}}}},
           {{"name", "Sign"}}}}},
        "Lab", engine::LoadSceneMode::Additive));
    auto* door = w.Get<InteractivePoint>("Lab/Door");
    ASSERT_NE(door, nullptr);
    const auto out =
        Run(R"(set-fields Lab/Door InteractivePoint {"Body": "Sign", "Jobs": [{"Name": "talk"},)"
            R"( {"Name": "visit", "Type": "ShowAdditive", "AdditiveScene": "Room"}]})"
            "\n");
    ASSERT_TRUE(out.ok) << out.error;
    // The script wrote "Sign" without a scene name, so the link was resolved within the door's own
    // scene, Lab.
    EXPECT_EQ(door->Body.Get(), w.Find("Lab/Sign"));
    // The door started with one job and the script gave two. A size of 2 and not 3 shows that the
    // list is replaced, not appended to.
    ASSERT_EQ(door->Jobs.size(), 2u);
    EXPECT_EQ(door->Jobs[1].Type, InteractivePoint::JobType::ShowAdditive);
    EXPECT_EQ(door->Jobs[1].AdditiveScene, "Room");

    struct Case {
        const char* command;
        const char* says;
    };
    // Faults in the fields are located by a JSON pointer that goes down into arrays and nested
    // objects: the negative price of the first job is reported at /Jobs/0/Item/CoinPrice.
    const Case cases[] = {
        {"set-fields Lab/Nothing InteractivePoint {}", "no object at Lab/Nothing"},
        {"set-fields Lab/Sign InteractivePoint {}", "no InteractivePoint at Lab/Sign"},
        {R"(set-fields Lab/Door InteractivePoint {"Speed": 2})",
         "the fields at /Speed: unknown field"},
        {R"(set-fields Lab/Door InteractivePoint {"Body": "Nowhere"})",
         "the fields at /Body: no object at"},
        {R"(set-fields Lab/Door InteractivePoint {"Jobs": [{"Type": "Buy", "Item": {"CoinPrice": -5}}]})",
         "the fields at /Jobs/0/Item/CoinPrice"},
    };
    for (const Case& c : cases) {
        const auto failed = Run(std::string(c.command) + "\n");
        EXPECT_FALSE(failed.ok) << c.command;
        EXPECT_TRUE(
            Contains(failed.error, std::string("play.txt:1: ") + c.command + ": " + c.says));
    }
}

// A script's own visit is found in the folder it names beside the script; the game's scenes
// still come from the content.
TEST_F(ScriptRunTest, ASceneFolderAddsScenesAfterTheContents) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("koocheh-script-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "rooms");
    // ScriptRoom exists nowhere in the content, while Menu has the name of a shipped scene. Both
    // files hold an object "Mine", which later tells which file a scene was read from.
    for (const char* name : {"ScriptRoom", "Menu"}) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the loader can read it.
        std::ofstream(dir / "rooms" / (std::string(name) + ".json"))
            << R"({"objects": [{"name": "Mine"}]})";
    }
    // Loading must fail first, or the later success would not prove that the script's folder
    // supplied the scene.
    EXPECT_EQ(w.world().loader().Load("ScriptRoom"), nullptr);
    ScriptRunner runner;
    std::string error;
    // The runner is given the script's full path here, which the fixture's Run does not do,
    // because "rooms" is looked up beside the script.
    ASSERT_TRUE(runner.Parse("scene-folder rooms\n", (dir / "play.txt").string(), error)) << error;
    EXPECT_TRUE(runner.Run(w.world(), backend).ok);
    const auto room = w.world().loader().Load("ScriptRoom");
    EXPECT_TRUE(room && room->Find("Mine"));
    const auto menu = w.world().loader().Load("Menu");
    EXPECT_TRUE(menu && !menu->Find("Mine")) << "the shipped menu";
    std::filesystem::remove_all(dir);
}

TEST_F(ScriptRunTest, QuitEndsTheRunAtOnce) {
    // The expectation after quit would fail if it were reached, so an ok outcome with 2 frames
    // instead of 7 shows that nothing after quit was run.
    const auto out = Run("frames 2\nquit\nexpect-log never said\nframes 5\n");
    EXPECT_TRUE(out.ok);
    EXPECT_TRUE(out.quit);
    EXPECT_EQ(out.frames, 2);
}

}  // namespace
