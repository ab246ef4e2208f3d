// tools/format-scene: every scene and prefab of content/ is in its one written form, and the
// form keeps a change of one field to one line.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "story/StoryScene.h"

namespace {

// Keys keep their order, as in the files.
using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

fs::path Tools() {
    return fs::path(KOOCHEH_CONTENT_DIR).parent_path() / "tools";
}

// Runs a tool with its standard error into `errors`; the exit code.
int RunTool(const std::string& tool, const std::string& args, const fs::path& errors) {
    const std::string line =
        "python3 '" + (Tools() / tool).string() + "' " + args + " 2>'" + errors.string() + "'";
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// The lines of `a` and `b` that differ, when both have as many lines; -1 otherwise.
int ChangedLines(const std::string& a, const std::string& b) {
    const std::vector<std::string> x = Lines(a), y = Lines(b);
    if (x.size() != y.size()) return -1;
    int changed = 0;
    for (std::size_t i = 0; i < x.size(); ++i) changed += x[i] != y[i];
    return changed;
}

TEST(FormatScene, EverySceneAndPrefabIsInTheWrittenForm) {
    storytest::ScratchContent scratch;
    const fs::path errors = scratch.root() / "errors.txt";
    const fs::path content(KOOCHEH_CONTENT_DIR);
    const int rc = RunTool(
        "format-scene",
        "--check '" + (content / "scenes").string() + "' '" + (content / "prefabs").string() + "'",
        errors);
    EXPECT_EQ(rc, 0) << storytest::ReadFile(errors);
}

class FormatSceneEdit : public ::testing::Test {
protected:
    // The street written one element a line, as a plain JSON writer leaves it, then formatted.
    void SetUp() override {
        scene = json::parse(
            storytest::ReadFile(fs::path(KOOCHEH_CONTENT_DIR) / "scenes" / "Story_City.json"));
        std::ofstream(file()) << scene.dump(1);
        ASSERT_EQ(Format(), 0);
        formatted = storytest::ReadFile(file());
    }
    fs::path file() const { return scratch.root() / "Scene.json"; }
    int Format() const { return RunTool("format-scene", "'" + file().string() + "'", errors()); }
    fs::path errors() const { return scratch.root() / "errors.txt"; }

    storytest::ScratchContent scratch;
    json scene;
    std::string formatted;
};

TEST_F(FormatSceneEdit, FormattingIsStableAndKeepsTheScene) {
    EXPECT_TRUE(json::parse(formatted) == scene);
    EXPECT_EQ(ChangedLines(formatted, storytest::ReadFile(fs::path(KOOCHEH_CONTENT_DIR) / "scenes" /
                                                          "Story_City.json")),
              0);
    ASSERT_EQ(Format(), 0);
    EXPECT_TRUE(storytest::ReadFile(file()) == formatted);
    EXPECT_EQ(RunTool("format-scene", "--check '" + file().string() + "'", errors()), 0);
}

TEST_F(FormatSceneEdit, AChangeOfOneFieldIsAChangeOfOneLine) {
    json& street = scene["objects"];
    const json::json_pointer edits[] = {
        // A field of a component opened up, and one of a scene object.
        json::json_pointer("/0/components/0/MyScene"),
        json::json_pointer("/0/name"),
    };
    for (const json::json_pointer& at : edits) {
        SCOPED_TRACE(at.to_string());
        json edited = scene;
        json& field = edited["objects"][at];
        field = field.get<std::string>() + "X";
        std::ofstream(file()) << edited.dump(1);
        ASSERT_EQ(Format(), 0);
        EXPECT_EQ(ChangedLines(formatted, storytest::ReadFile(file())), 1);
    }
    // Positions, written inline inside their transforms, and the fields that prefab instances
    // override, one at a time.
    std::vector<json::json_pointer> positions, overridden;
    const json flat = street.flatten();
    for (const auto& [pointer, value] : flat.items()) {
        if (pointer.find("/transform/position/0") != std::string::npos && positions.size() < 20)
            positions.emplace_back(pointer);
        if (pointer.find("/overrides/") != std::string::npos && value.is_number())
            overridden.emplace_back(pointer);
    }
    ASSERT_FALSE(positions.empty());
    ASSERT_FALSE(overridden.empty());
    positions.insert(positions.end(), overridden.begin(), overridden.end());
    for (const json::json_pointer& at : positions) {
        SCOPED_TRACE(at.to_string());
        json edited = scene;
        edited["objects"][at] = edited["objects"][at].get<double>() + 1;
        std::ofstream(file()) << edited.dump(1);
        ASSERT_EQ(Format(), 0);
        EXPECT_EQ(ChangedLines(formatted, storytest::ReadFile(file())), 1);
    }
}

}  // namespace
