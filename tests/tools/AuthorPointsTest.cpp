// tools/author-points on a copy of a fixture street: the names it derives, and the triggers it
// adds switching the point as the story goes on.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "TestWorld.h"
#include "story/EventManager.h"
#include "story/StoryScene.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Gives each test its own copy of the fixture street, so the tool can rewrite the file without
// touching the original or another test's copy.
class AuthorPointsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy_file(fs::path(KOOCHEH_FIXTURES_DIR) / "AuthoringStreet.json", file(),
                      fs::copy_options::overwrite_existing);
    }
    void TearDown() override { fs::remove_all(scratch.root()); }

    fs::path file() const { return scratch.root() / "Street.json"; }
    // Returns the raw status of std::system, which the tests only compare with zero. Paths are put
    // in single quotes for the shell, so they may hold spaces but no single quote. Error output is
    // dropped because some tests expect the tool to fail.
    int Run(const std::string& path, const std::string& command) const {
        const fs::path tool =
            fs::path(KOOCHEH_CONTENT_DIR).parent_path() / "tools" / "author-points";
        const std::string line = "python3 '" + tool.string() + "' '" + file().string() + "' '" +
                                 path + "' " + command + " 2>/dev/null";
        return std::system(line.c_str());
    }
    // Parses the file anew on each call, so it shows what the last run wrote; a value fetched
    // before a run does not follow it.
    json Scene() const { return json::parse(storytest::ReadFile(file())); }
    // Child 0 is the Locksmith and child 1 the Van; the jobs are read from the point's first
    // component.
    json Jobs(int child) const {
        return Scene()["objects"][1]["children"][child]["components"][0]["Jobs"];
    }

    storytest::ScratchContent scratch;
};

TEST_F(AuthorPointsTest, DerivesEndTriggersFromItemsAndConversations) {
    ASSERT_EQ(Run("Street/Locksmith", "addNameToEvent"), 0);
    const json jobs = Jobs(0);
    EXPECT_EQ(jobs[0]["EndTrigger"], "Lock_Talk_End");
    EXPECT_EQ(jobs[1]["EndTrigger"], "Buy_Lock");
    // A trigger that is already filled in is not replaced by a derived one.
    EXPECT_EQ(jobs[2]["EndTrigger"], "kept as typed");
    EXPECT_FALSE(jobs[3].contains("EndTrigger"));  // no conversation set

    json scene = Scene();
    scene["objects"][1]["children"][0]["components"][0]["Jobs"][3]["Conversation"] =
        "data/Conversations/E01_MashHasan_Thanks.json";
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before the tool reads it.
    std::ofstream(file()) << scene.dump();
    ASSERT_EQ(Run("Street/Locksmith", "addNameToEvent"), 0);
    // The name comes from the conversation's path: the folder and ".json" are removed and "_End"
    // is added.
    EXPECT_EQ(Jobs(0)[3]["EndTrigger"], "E01_MashHasan_Thanks_End");
}

TEST_F(AuthorPointsTest, TheAddedTriggersSwitchThePointWithItsFirstJob) {
    ASSERT_EQ(Run("Street/Locksmith", "addNameToEvent"), 0);
    ASSERT_EQ(Run("Street/Locksmith", "addActiveEvent"), 0);
    ASSERT_EQ(Run("Street/Locksmith", "addActiveEvent"), 0);  // once only
    // The names come first, because the trigger added next takes its EndName from the first job's
    // EndTrigger.
    ASSERT_EQ(Run("Street/Van", "addNameToEvent"), 0);
    ASSERT_EQ(Run("Street/Van", "addActiveEventBetween"), 0);
    EXPECT_EQ(Scene()["objects"][1]["children"][0]["components"].size(), 2u);

    // The author fills the start event the tool leaves empty.
    json scene = Scene();
    // A reference into `scene`, so the StartName set below is part of what LoadJson receives.
    json& between = scene["objects"][1]["children"][1]["components"][1];
    EXPECT_EQ(between["Event"]["EndName"], "Van_Ask_End");
    EXPECT_EQ(between["Event"]["GoActive"], true);
    between["Event"]["StartName"] = "Lock_Talk_End";

    TestWorld w;
    ASSERT_TRUE(w.LoadJson(scene, "Street"));
    w.Frames(1);
    // Looks the object up by path on each call, also while it is inactive; the path must exist, as
    // the result is used unchecked.
    auto active = [&](const char* path) { return w.Find(path)->activeSelf(); };
    auto* events = GameEvents::EventManager::Instance();
    EXPECT_TRUE(active("Street/Street/Locksmith"));
    EXPECT_FALSE(active("Street/Street/Van"));
    // One event drives both points: it ends the Locksmith's first job and is the Van's StartName.
    // The switch is expected at once, with no frame run in between.
    events->AddEvent("Lock_Talk_End", false);
    EXPECT_FALSE(active("Street/Street/Locksmith"));
    EXPECT_TRUE(active("Street/Street/Van"));
    events->AddEvent("Van_Ask_End", false);
    EXPECT_FALSE(active("Street/Street/Van"));
}

// Covers an unknown point, a missing precondition, an unknown command and an object that is not a
// point. The file is compared only after all four, so a change made by any of them would show.
TEST_F(AuthorPointsTest, AFailedCommandLeavesTheFileAsItWas) {
    const std::string before = storytest::ReadFile(file());
    EXPECT_NE(Run("Street/Nobody", "addNameToEvent"), 0);
    EXPECT_NE(Run("Street/Van", "addActiveEvent"), 0);  // its first job has no EndTrigger yet
    EXPECT_NE(Run("Street/Van", "rename"), 0);
    EXPECT_NE(Run("Story", "addNameToEvent"), 0);  // not a point
    EXPECT_EQ(storytest::ReadFile(file()), before);
    // The exact count of entries catches a temporary file that a failed run leaves beside the
    // scene.
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.root()), fs::directory_iterator()), 2);
}

}  // namespace
