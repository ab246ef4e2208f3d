// Content that once crashed or stalled the game: nesting past the readers' limits, assets that
// name themselves, objects nested through prefabs. Each is one error line, and the game goes on
// with the scene it had.

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "StoryScene.h"
#include "platform/engine/Assets.h"
#include "platform/engine/SceneLoader.h"
#include "story/CheckPointData.h"

namespace {

using namespace storytest;

std::string Repeat(const std::string& s, int n) {
    std::string out;
    out.reserve(s.size() * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Each test starts with the scene "Good" running and an empty captured log, so an error line seen
// later comes from the content the test wrote.
class ContentSafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(w.LoadJson({{"objects", {{{"name", "Good"}}}}}, "Good"));
        engine::Log::ClearCaptured();
    }
    // Loads a scene file; the running scene must be kept and go on.
    void ExpectRefused(const std::string& file, const std::vector<std::string>& lineHas) {
        // Single mode replaces the running scene on success, so finding "Good" afterwards shows
        // that nothing was swapped. The two frames give a delayed change time to appear.
        EXPECT_FALSE(w.world().LoadSceneFile(content.root() / file, engine::LoadSceneMode::Single));
        const auto errors = ErrorLines();
        ASSERT_EQ(errors.size(), 1u);
        for (const std::string& part : lineHas) EXPECT_THAT(errors[0], ::testing::HasSubstr(part));
        w.Frames(2);
        EXPECT_NE(w.world().Find("Good"), nullptr);
    }

    // Must stay above w: members are built in order of declaration, and w is built from
    // content.root().
    ScratchContent content;
    ScratchWorld w{content.root()};
};

TEST_F(ContentSafetyTest, AFieldNestedAMillionArraysDeepIsRefusedAtItsPointer) {
    const int deep = 1'000'000;
    content.Write("scenes/Deep.json",
                  R"({"objects": [{"name": "A", "components": [{"type": "Text", "text": )" +
                      Repeat("[", deep) + Repeat("]", deep) + "}]}]}");
    // 5 levels down to the field, then arrays until the limit.
    ExpectRefused("scenes/Deep.json",
                  {"scenes/Deep.json at /objects/0/components/0/text" + Repeat("/0", 123) + ": ",
                   "nested deeper than 128 arrays and objects"});
}

TEST_F(ContentSafetyTest, FiftyThousandNestedChildrenAreRefusedAtTheirPointer) {
    const int deep = 50'000;
    // The root, the objects array and the first object are containers 1 to 3, and each child adds
    // two, an array and an object. After 63 children that is 3 + 2 * 63 = 129, the first one past
    // the limit of 128.
    content.Write("scenes/Tree.json", R"({"objects": [)" +
                                          Repeat(R"({"name": "n", "children": [)", deep) +
                                          Repeat("]}", deep) + "]}");
    ExpectRefused("scenes/Tree.json",
                  {"scenes/Tree.json at /objects/0" + Repeat("/children/0", 63) + ": nested"});
}

TEST_F(ContentSafetyTest, ObjectsNestedThroughPrefabsStopAtTheObjectLimit) {
    // Each file is shallow enough; together they pass the limit.
    content.Write("prefabs/Tower.json",
                  Repeat(R"({"name": "t", "children": [)", 10) + Repeat("]}", 10));
    // 60 levels here and 10 in the prefab make 70 objects, past 64. Each file alone stays within
    // the reader's 128 containers: this one has 2 + 2 * 60 + 1 = 123.
    content.Write("scenes/Stack.json",
                  R"({"objects": [)" + Repeat(R"({"name": "s", "children": [)", 60) +
                      R"({"prefab": "prefabs/Tower.json"})" + Repeat("]}", 60) + "]}");
    ExpectRefused("scenes/Stack.json", {"prefabs/Tower.json at ", "objects nested deeper than 64"});
}

TEST_F(ContentSafetyTest, AssetsThatNameThemselvesAreRefusedNamingTheChain) {
    // A data file that holds just a string stands for the asset it names. Self.json names itself,
    // and A and B name each other; the "./" in A's text is gone from the reported chain.
    content.Write("data/Self.json", R"("data/Self.json")");
    content.Write("data/A.json", R"("data/./B.json")");
    content.Write("data/B.json", R"("data/A.json")");
    // Twenty links without a repeat, so it is the limit of 16 that stops the reading and not the
    // cycle check. C20.json is never written, but the reading ends before it gets there.
    for (int i = 0; i < 20; ++i) {
        content.Write("data/C" + std::to_string(i) + ".json",
                      "\"data/C" + std::to_string(i + 1) + ".json\"");
    }
    struct Case {
        const char* asset;
        const char* line;
    };
    const Case cases[] = {
        {"data/Self.json",
         "data/Self.json at /: data assets name each other in a cycle: "
         "data/Self.json -> data/Self.json"},
        {"data/A.json",
         "data/B.json at /: data assets name each other in a cycle: "
         "data/A.json -> data/B.json -> data/A.json"},
        {"data/C0.json", "more than 16 data assets named one inside the other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asset);
        engine::Log::ClearCaptured();
        CheckPointData data;
        EXPECT_FALSE(w.world().loader().ReadData(c.asset, data));
        const auto errors = ErrorLines();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], ::testing::HasSubstr(c.line));
    }

    // A prefab holding itself among its children.
    content.Write("prefabs/Loop.json",
                  R"({"name": "L", "children": [{"name": "In", "children": [
                        {"prefab": "prefabs/Loop.json"}]}]})");
    content.Write("scenes/Loop.json", R"({"objects": [{"prefab": "prefabs/Loop.json"}]})");
    engine::Log::ClearCaptured();
    // The pointer is that of the inner reference in Loop.json, where the cycle closes, not of the
    // scene's own reference to the prefab.
    ExpectRefused("scenes/Loop.json",
                  {"prefabs/Loop.json at /children/0/children/0/prefab: data assets name each "
                   "other in a cycle: prefabs/Loop.json -> prefabs/Loop.json"});
}

TEST(JsonReaderTest, ProblemsAreNamedByTheirPointer) {
    struct Case {
        const char* what;
        std::string text;
        std::string pointer;
        const char* message;
    };
    // The pointer of a depth problem names the first container past the limit. The root array has
    // the pointer "", so the 129th is "/0" 128 times. In the third case the "~c" array is already
    // the fourth container, and 125 more make 129. Inside a JSON pointer a "/" in a key is written
    // ~1 and a "~" is written ~0.
    const Case cases[] = {
        {"at the limit", Repeat("[", 128) + Repeat("]", 128), "", ""},
        {"one past it", Repeat("[", 129) + Repeat("]", 129), Repeat("/0", 128),
         "nested deeper than 128"},
        {"in a later element, keys escaped",
         R"({"a/b": [1, {"~c": )" + Repeat("[", 200) + Repeat("]", 200) + "}]}",
         "/a~1b/1/~0c" + Repeat("/0", 125), "nested deeper than 128"},
        {"syntax error", R"({"objects": [1, }])", "/objects/1", "not valid JSON"},
        {"number too large for a double", R"({"x": [0, 1e999]})", "/x/1", "not valid JSON"},
        {"trailing text", R"({"x": 1} {)", "", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::JsonProblem problem;
        const auto parsed = engine::ParseJson(c.text, problem);
        // An empty message marks text that must parse.
        if (!*c.message) {
            EXPECT_TRUE(parsed) << problem.message;
            continue;
        }
        ASSERT_FALSE(parsed);
        // An empty pointer names the whole document, which is not the same as having no pointer,
        // so presence is checked first.
        ASSERT_TRUE(problem.pointer);
        EXPECT_EQ(*problem.pointer, c.pointer);
        EXPECT_THAT(problem.message, ::testing::HasSubstr(c.message));
    }
}

}  // namespace
