// Recording of story events into CheckPointData assets (an authoring aid of runs with
// --record), its safe write-back, and the loading of story data files.

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "StoryScene.h"
#include "platform/engine/SceneLoader.h"
#include "story/CheckPointData.h"
#include "story/ContentFile.h"
#include "story/EventManager.h"
#include "story/StoryData.h"

namespace {

using namespace storytest;
using GameEvents::EventManager;

TEST(CheckPointDataTest, AddEventDedupsByNameMatchAcrossTheWholeAsset) {
    struct Case {
        const char* what;
        bool recording;
        std::int32_t checkpoint;
        std::string name;
        bool changed;
        std::vector<std::vector<std::string>> events;  // per entry afterwards
        std::vector<std::string> entryNames;
    };
    // The entry names as long as no entry is added. A new entry takes its name from the asset's
    // name and the checkpoint: "E01" and 5 give "E01_C_5".
    const std::vector<std::string> start = {"E01_C_0", "E01_C_2"};
    const Case cases[] = {
        {"differs in case", true, 0, "door open", false, {{"Door Open"}, {"Talk"}}, start},
        {"other checkpoint, spaces and case",
         true,
         1,
         " \tDOOR OPEN\u00a0",
         false,
         {{"Door Open"}, {"Talk"}},
         start},
        {"exact, same checkpoint", true, 2, "Talk", false, {{"Door Open"}, {"Talk"}}, start},
        {"new, existing checkpoint",
         true,
         2,
         "Walk",
         true,
         {{"Door Open"}, {"Talk", "Walk"}},
         start},
        {"new, new checkpoint",
         true,
         5,
         "Walk",
         true,
         {{"Door Open"}, {"Talk"}, {"Walk"}},
         {"E01_C_0", "E01_C_2", "E01_C_5"}},
        {"recording off", false, 1, "Walk", false, {{"Door Open"}, {"Talk"}}, start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CheckPointData data;
        data.Name = "E01";
        data.Recording = c.recording;
        // Checkpoint 1 is left out so that position and checkpoint index differ: checkpoint 2 sits
        // at position 1. Adding "Walk" at checkpoint 2 must find that entry by its index, not by
        // its place in the list.
        data.Datas = {{"E01_C_0", 0, {"Door Open"}}, {"E01_C_2", 2, {"Talk"}}};
        EXPECT_EQ(data.AddEvent(c.checkpoint, c.name), c.changed);
        std::vector<std::vector<std::string>> events;
        std::vector<std::string> names;
        for (const auto& entry : data.Datas) {
            events.push_back(entry.Events);
            names.push_back(entry.Name);
        }
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(names, c.entryNames);
    }
}

class RecordingTest : public ::testing::Test {
protected:
    // Two episodes whose assets are files under the scratch content folder.
    void WriteAssets(bool recording) {
        content.Write("data/Story/E01.json",
                      CheckPointAsset("E01", {{0, {"Door Open"}}}, recording).dump(2));
        content.Write("data/Story/E02.json",
                      CheckPointAsset("E02", {{0, {"Evening"}}}, recording).dump(2));
    }
    json Episodes() const {
        return json::array({EpisodeEntry("E01", 3, "data/Story/E01.json"),
                            EpisodeEntry("E02", 2, "data/Story/E02.json")});
    }
    // The position has to be saved before the scene loads, because the story starts from it. A
    // failed ASSERT_TRUE ends only this helper, not the test that called it.
    void Enter(std::int32_t episode, std::int32_t checkpoint) {
        SavePosition(episode, checkpoint);
        ASSERT_TRUE(w.LoadJson(StoryScene(Episodes())));
        w.Frames(1);
    }
    static void Play(const std::string& event) { EventManager::Instance()->AddEvent(event, false); }
    // The asset as the loader reads it back from its file.
    CheckPointData Reload(const std::string& path) {
        // Reading the file again, instead of looking at the loaded episode's data, makes the
        // callers' checks cover what was written to disk.
        CheckPointData data;
        EXPECT_TRUE(w.world().loader().ReadData(path, data));
        return data;
    }
    // Keeps only the event lists, in the order of the entries. Names and checkpoint indices are
    // dropped, so a test that cares about those looks at Datas itself.
    static std::vector<std::vector<std::string>> Events(const CheckPointData& d) {
        std::vector<std::vector<std::string>> out;
        for (const auto& e : d.Datas) out.push_back(e.Events);
        return out;
    }

    // Must stay declared before the world: members are initialised in this order and the world is
    // built from content.root(). Destruction runs the other way, so the world goes before its
    // folder.
    ScratchContent content;
    ScratchWorld w{content.root()};
};

// Recording needs both the run's permission and the asset's own switch. Each case turns on just
// one of them and expects memory and files to stay as they were.
TEST_F(RecordingTest, WithoutRecordingNoAmountOfPlayChangesAnAsset) {
    struct Case {
        const char* what;
        bool allowed;    // the game runs with --record
        bool recording;  // the asset's switch
    };
    const Case cases[] = {{"switch on, not recording", false, true},
                          {"recording, switch off", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAssets(c.recording);
        StoryData::SetRecordingAllowed(c.allowed);
        // Taken before the scene loads, so a write made while loading would be noticed as well.
        const std::string e01 = content.Read("data/Story/E01.json");
        const std::string e02 = content.Read("data/Story/E02.json");
        Enter(0, 1);
        const std::string inMemory = StoryData::Instance()->Episodes[0].Data->ToFileText();
        // Mixes names new to the asset with one it already holds and a variant of that in another
        // case.
        for (const char* e : {"Bell", "Lamp", "Door Open", "door open"}) Play(e);
        // An event follows each advance, so recording is tried at every position the story
        // reaches, not just at the one it was entered at.
        for (int i = 0; i < 4; ++i) {
            StoryData::Instance()->ReachCheckPoint(false);
            Play("after " + std::to_string(i));
        }
        EXPECT_EQ(StoryData::Instance()->Episodes[0].Data->ToFileText(), inMemory);
        Enter(1, 1);
        Play("late");
        EXPECT_EQ(content.Read("data/Story/E01.json"), e01);
        EXPECT_EQ(content.Read("data/Story/E02.json"), e02);
        // Counting the files catches a stray one, which comparing the two assets would miss.
        EXPECT_EQ(content.Files().size(), 2u);
    }
}

// The asset starts with an entry for checkpoint 0 only. At checkpoint 1 " door open " matches
// "Door Open" and is skipped, while "Bell" opens an entry that "Lamp" joins. After the advance to
// checkpoint 2, "BELL " matches the event recorded under checkpoint 1, so only "Gate" goes into
// the third entry.
TEST_F(RecordingTest, RecordingWritesNewEventsUnderTheCurrentCheckpoint) {
    WriteAssets(true);
    StoryData::SetRecordingAllowed(true);
    Enter(0, 1);
    Play(" door open ");  // a name match of a recorded event
    Play("Bell");
    Play("Lamp");
    StoryData::Instance()->ReachCheckPoint(false);
    Play("BELL ");
    Play("Gate");

    CheckPointData saved = Reload("data/Story/E01.json");
    EXPECT_TRUE(saved.Recording);
    EXPECT_EQ(Events(saved),
              (std::vector<std::vector<std::string>>{{"Door Open"}, {"Bell", "Lamp"}, {"Gate"}}));
    EXPECT_EQ(saved.Datas[1].Name, "E01_C_1");
    EXPECT_EQ(saved.Datas[2].CheckPointIndex, 2);
    EXPECT_EQ(content.Files().size(), 2u);  // no temporary file left behind
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(RecordingTest, ReplayedHistoryIsNotRecordedAgain) {
    // Entering episode 2 replays episode 1's events; recording them would copy them into
    // episode 2's asset, and the next entry would replay them twice.
    WriteAssets(true);
    StoryData::SetRecordingAllowed(true);
    const std::string e02 = content.Read("data/Story/E02.json");
    // Entered twice on purpose: had the first entry copied "Door Open" into the second episode's
    // asset, the second entry would replay it from both assets.
    Enter(1, 1);
    Enter(1, 1);
    EXPECT_EQ(content.Read("data/Story/E02.json"), e02);
    // History runs in story order: "Door Open" from the first episode, then "Evening", which
    // belongs to checkpoint 0 and so lies before the entered checkpoint 1.
    EXPECT_EQ(EventManager::Instance()->Events(),
              (std::vector<std::string>{"Door Open", "Evening"}));
}

// If each episode held its own copy of the shared file, the later write would replace the file
// with a record that lacks "in two". Both events survive only when the episodes work on the same
// loaded record.
TEST_F(RecordingTest, EpisodesSharingAnAssetFileRecordIntoOneRecord) {
    content.Write("data/Story/Shared.json", CheckPointAsset("S", {}, true).dump());
    StoryData::SetRecordingAllowed(true);
    const json episodes = json::array({EpisodeEntry("E01", 2, "data/Story/Shared.json"),
                                       EpisodeEntry("E02", 2, "data/Story/Shared.json")});
    // Enter() is not used here because it loads the fixture's own two-file table.
    SavePosition(1, 0);
    ASSERT_TRUE(w.LoadJson(StoryScene(episodes)));
    w.Frames(1);
    Play("in two");
    // Moves to the first episode at checkpoint 1 without loading the scene again, so the first
    // event is still in the loaded record when the second is added. The entries follow the
    // checkpoints: "in two" under 0, "in one" under 1.
    StoryData::Instance()->Play(0, 1);
    Play("in one");
    EXPECT_EQ(Events(Reload("data/Story/Shared.json")),
              (std::vector<std::vector<std::string>>{{"in two"}, {"in one"}}));
}

TEST_F(RecordingTest, OneAssetNamedTwoWaysIsOneRecord) {
    content.Write("data/Story/Shared.json", CheckPointAsset("S", {}, true).dump());
    StoryData::SetRecordingAllowed(true);
    const json episodes = json::array({EpisodeEntry("E01", 2, "data/Story/Shared.json"),
                                       EpisodeEntry("E02", 2, "data/Story/./Shared.json")});
    SavePosition(1, 0);
    ASSERT_TRUE(w.LoadJson(StoryScene(episodes)));
    w.Frames(1);
    // The "./" is gone from the path, so both spellings lead to the same record. Without that the
    // second episode would load a copy of its own.
    EXPECT_EQ(StoryData::Instance()->Episodes[1].Data.path, "data/Story/Shared.json");
    Play("in two");
    StoryData::Instance()->Play(0, 1);
    Play("in one");
    EXPECT_EQ(Events(Reload("data/Story/Shared.json")),
              (std::vector<std::vector<std::string>>{{"in two"}, {"in one"}}));
}

// Another process swaps the asset's folder for a link to a folder outside content/, and back,
// as fast as it can while the game writes: a write lands inside content/ or fails, never
// outside.
TEST(ContentFileTest, AFolderSwappedForALinkNeverTakesAWriteOutside) {
    ScratchContent content;
    ScratchContent outside;
    content.Write("data/Story/E.json", "old");
    // Has the same name below the linked folder as the asset has below the real one, so a write
    // that followed the link would find a file to replace.
    const auto victim = outside.Write("Story/E.json", "keep");
    const auto folder = content.root() / "data" / "Story";
    const auto moved = content.root() / "data" / "Story.real";

    std::atomic<bool> stop{false};
    std::atomic<int> swaps{0};
    std::thread swapper([&] {
        // One round moves the real folder aside, puts the link in its place, removes the link and
        // moves the folder back. The flag is read only between rounds, so a round that has begun
        // is finished before the thread ends. Should the first rename fail, remove() cannot delete
        // the real folder, as it refuses a directory that is not empty.
        while (!stop) {
            // The overloads that take an error code are needed because an exception leaving the
            // thread's function would terminate the whole test program.
            std::error_code ec;
            std::filesystem::rename(folder, moved, ec);
            std::filesystem::create_directory_symlink(outside.root() / "Story", folder, ec);
            std::filesystem::remove(folder, ec);
            std::filesystem::rename(moved, folder, ec);
            ++swaps;
        }
    });
    // At least 2,000 writes, and on until the swapper has run and a write has landed: on a
    // loaded machine the swapper may start late, or win every race for a while.
    int written = 0;
    std::string error;
    // The upper bound ends the loop even if no write ever lands; the checks after it then fail
    // instead of the test hanging.
    for (int i = 0; i < 2000 || ((swaps.load() < 10 || written == 0) && i < 1000000); ++i) {
        // A failed write is no error here, since the folder may be missing or a link at that
        // moment.
        if (story::ReplaceContentFile(content.root(), "data/Story/E.json", "new", error)) ++written;
    }
    stop = true;
    // The checks below read through the folder's path, so the swapping has to be over first.
    swapper.join();
    EXPECT_GT(swaps.load(), 0);
    EXPECT_GT(written, 0);
    EXPECT_EQ(ReadFile(victim), "keep");
    // The full listings also show temporary files left on either side.
    EXPECT_EQ(outside.Files(), std::vector<std::string>{"Story/E.json"});
    EXPECT_EQ(content.Read("data/Story/E.json"), "new");
    EXPECT_EQ(content.Files(), std::vector<std::string>{"data/Story/E.json"});
}

TEST(ContentFileTest, TempFilesOfKilledWritesAreRemovedOnTheNextWrite) {
    ScratchContent content;
    content.Write("data/E01.json", "old");
    // Only ".E01.json." followed by exactly six characters counts as a leftover of this target.
    // "a1B2c3" and "zzzzzz" go; "long7x7" has seven characters and stays, as do the file of
    // another target and the one without a leading dot.
    for (const char* f :
         {"data/.E01.json.a1B2c3", "data/.E01.json.zzzzzz", "data/.E01.json.long7x7",
          "data/.E02.json.a1B2c3", "data/E01.json.a1B2c3"})
        content.Write(f, "left over");
    std::string error;
    ASSERT_TRUE(story::ReplaceContentFile(content.root(), "data/E01.json", "new", error)) << error;
    auto files = content.Files();
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"data/.E01.json.long7x7", "data/.E02.json.a1B2c3",
                                               "data/E01.json", "data/E01.json.a1B2c3"}));
}

TEST(ContentFileTest, ReplacesOnlyExistingFilesInsideTheContentFolder) {
    ScratchContent content;
    ScratchContent outside;
    const auto inside = content.Write("data/a.json", "old");
    ::chmod(inside.c_str(), 0640);
    const auto victim = outside.Write("data/victim.json", "keep");
    // The link lies inside the content folder but leads out of it, so checking the path's text
    // alone would let it through.
    std::filesystem::create_symlink(victim, content.root() / "data" / "link.json");

    std::string error;
    for (const std::string& bad :
         {"../" + outside.root().filename().string() + "/data/victim.json", victim.string(),
          std::string("data/missing.json"), std::string("data/link.json"), std::string("")}) {
        SCOPED_TRACE(bad);
        // Emptied each round, so that the message checked below comes from this call and not from
        // the one before.
        error.clear();
        EXPECT_FALSE(story::ReplaceContentFile(content.root(), bad, "new", error));
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(ReadFile(victim), "keep");
    // A refused write must not create the file it was asked to replace.
    EXPECT_FALSE(std::filesystem::exists(content.root() / "data" / "missing.json"));

    ASSERT_TRUE(story::ReplaceContentFile(content.root(), "data/a.json", "new text", error))
        << error;
    EXPECT_EQ(ReadFile(inside), "new text");
    struct stat st {};
    ASSERT_EQ(::stat(inside.c_str(), &st), 0);
    // The mask keeps the permission bits. A replacement made as a new file would have a mode of
    // its own, so the old file's 0640 has to be carried over.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    auto files = content.Files();
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"data/a.json", "data/link.json"}));
}

// A story data file with a missing or mistyped field stops the load with one error line that
// names the file and the field.
TEST_F(RecordingTest, BadStoryDataFilesStopTheLoadNamingFileAndField) {
    // Valid checkpoints for the hand-written episodes below, so that each of those has just the
    // one defect its case is about.
    const json goodCps = EpisodeEntry("E", 1, "data/Story/E01.json")["CheckPoints"];
    struct Case {
        const char* what;
        std::string file;
        json text;
        // Every part must occur in the single error line. The text after "at" is the path of the
        // value inside the file, with "/" for the top level.
        std::vector<std::string> lineHas;
    };
    json noEvents = CheckPointAsset("E01", {{0, {"a"}}});
    noEvents["Datas"][0].erase("Events");
    json badIndex = CheckPointAsset("E01", {{0, {"a"}}});
    badIndex["Datas"][0]["CheckPointIndex"] = "one";
    json noTask = goodCps;
    noTask[0].erase("InGameTask");
    const Case cases[] = {
        {"asset without Datas",
         "data/Story/E01.json",
         {{"Name", "E01"}, {"Recording", false}},
         {"data/Story/E01.json at /", "missing field \"Datas\""}},
        {"entry without Events",
         "data/Story/E01.json",
         noEvents,
         {"data/Story/E01.json at /Datas/0", "missing field \"Events\""}},
        {"index of the wrong type",
         "data/Story/E01.json",
         badIndex,
         {"data/Story/E01.json at /Datas/0/CheckPointIndex", "expected an integer"}},
        {"episode without Data",
         "data/Story/Episodes.json",
         json::array({{{"Name", "E"}, {"CheckPoints", goodCps}}}),
         {"data/Story/Episodes.json at /0", "missing field \"Data\""}},
        {"checkpoint without task",
         "data/Story/Episodes.json",
         json::array({{{"Name", "E"}, {"CheckPoints", noTask}, {"Data", "data/Story/E01.json"}}}),
         {"data/Story/Episodes.json at /0/CheckPoints/0", "missing field \"InGameTask\""}},
        {"episode without checkpoints",
         "data/Story/Episodes.json",
         json::array(
             {{{"Name", "E"}, {"CheckPoints", json::array()}, {"Data", "data/Story/E01.json"}}}),
         {"data/Story/Episodes.json at /0/CheckPoints", "needs a checkpoint"}},
        {"table that is not an array",
         "data/Story/Episodes.json",
         {{"Name", "E"}},
         {"data/Story/Episodes.json at /", "expected an array"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are written in valid form first, because the previous case broke one of them;
        // the case's own file then overwrites one. Swapping these steps would undo the defect.
        content.Write("data/Story/E01.json", CheckPointAsset("E01", {{0, {"a"}}}).dump());
        content.Write("data/Story/Episodes.json",
                      json::array({EpisodeEntry("E", 1, "data/Story/E01.json")}).dump());
        content.Write(c.file, c.text.dump());
        // Errors of earlier cases would otherwise be counted in the check for exactly one line.
        engine::Log::ClearCaptured();
        json scene = StoryScene(json::array());
        // A path in place of the inline array makes the loader take the table from that file.
        scene["objects"][0]["components"][1]["Episodes"] = "data/Story/Episodes.json";
        EXPECT_FALSE(w.LoadJson(scene));
        EXPECT_EQ(StoryData::Instance(), nullptr);
        const auto errors = ErrorLines();
        ASSERT_EQ(errors.size(), 1u);
        for (const std::string& part : c.lineHas)
            EXPECT_NE(errors[0].find(part), std::string::npos) << errors[0];
    }
}

TEST_F(RecordingTest, TheStoryTableLoadsFromItsFile) {
    WriteAssets(false);
    content.Write("data/Story/Episodes.json", Episodes().dump());
    json scene = StoryScene(json::array());
    scene["objects"][0]["components"][1]["Episodes"] = "data/Story/Episodes.json";
    SavePosition(1, 0);
    ASSERT_TRUE(w.LoadJson(scene));
    w.Frames(1);
    ASSERT_EQ(StoryData::Instance()->Episodes.size(), 2u);
    EXPECT_EQ(StoryData::Instance()->Episodes[1].Data.path, "data/Story/E02.json");
    // Entered at checkpoint 0 of the second episode, only the first episode's event is replayed.
    // "Evening" belongs to the checkpoint just entered, which is still to be played.
    EXPECT_EQ(EventManager::Instance()->Events(), (std::vector<std::string>{"Door Open"}));
}

}  // namespace
