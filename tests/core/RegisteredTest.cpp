/*
 * Checks how Registered keeps one live instance of a manager type, using a small component placed
 * in scenes built from JSON. Loading a scene wakes the components, which register themselves, and
 * destroying an object or unloading its scene unregisters them. Error lines are counted over the
 * whole test, so each expected number includes the earlier ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestWorld.h"
#include "core/Registered.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/World.h"

namespace {

// A manager as every manager of the game is one.
class Keeper : public engine::Component, public Registered<Keeper> {
public:
    void Awake() override { Register(*this); }
    void OnDestroy() override { Unregister(*this); }
    static void Describe(engine::Fields<Keeper>&) {}
};

nlohmann::json SceneOf(std::initializer_list<const char*> names) {
    nlohmann::json objects = nlohmann::json::array();
    for (const char* name : names) {
        // The innermost braces form a key and value, the next an object, and the outer ones a list
        // holding that single component.
        objects.push_back({{"name", name}, {"components", {{{"type", "Keeper"}}}}});
    }
    return {{"objects", objects}};
}

class RegisteredTest : public ::testing::Test {
protected:
    // The type name has to be known before a test loads JSON that mentions "Keeper".
    void SetUp() override { engine::ComponentRegistry::Global().Register<Keeper>("Keeper"); }
    Keeper* At(const std::string& path) { return w.Get<Keeper>(path); }
    void Destroy(const std::string& path) {
        // The path must exist, as the result of Find() is dereferenced. The frame that follows
        // lets the destruction finish before the caller looks at Instance().
        w.world().Destroy(*w.Find(path));
        w.Frames(1);
    }
    TestWorld w;
};

TEST_F(RegisteredTest, TheFirstStaysAndASecondIsToldOnceNamingBoth) {
    ASSERT_TRUE(w.LoadJson(SceneOf({"First", "Second"})));
    EXPECT_EQ(Keeper::Instance(), At("First"));
    EXPECT_EQ(w.ErrorLines(), 1);
    EXPECT_EQ(w.Count("Registered: a second Keeper at Test/Second woke while Keeper at Test/First "
                      "is live; the first stays"),
              1);

    // A copy is one more second; the one it was made from stays.
    ASSERT_NE(w.world().Instantiate(*w.Find("First")), nullptr);
    EXPECT_EQ(Keeper::Instance(), At("First"));
    EXPECT_EQ(w.ErrorLines(), 2);

    Destroy("Second");
    EXPECT_EQ(Keeper::Instance(), At("First")) << "a second going takes nothing with it";
    // The copy made above is still alive here, yet Instance() becomes null: a refused second is
    // not promoted when the first goes.
    Destroy("First");
    EXPECT_EQ(Keeper::Instance(), nullptr) << "no destroyed instance is left behind";
    EXPECT_EQ(w.ErrorLines(), 2);
}

TEST_F(RegisteredTest, AManagerIsFoundExactlyWhileItsSceneIsLoaded) {
    // An empty base scene stays loaded, so "Visit" can be added and unloaded on its own.
    ASSERT_TRUE(w.LoadJson({{"objects", nlohmann::json::array()}}));
    ASSERT_TRUE(w.LoadJson(SceneOf({"Keeper"}), "Visit", engine::LoadSceneMode::Additive));
    EXPECT_EQ(Keeper::Instance(), At("Visit/Keeper"));
    w.world().UnloadScene("Visit");
    w.Frames(1);
    EXPECT_EQ(Keeper::Instance(), nullptr);

    // The earlier keeper is gone by now, so this one registers as a first and no error line is
    // written.
    ASSERT_TRUE(w.LoadJson(SceneOf({"Next"}), "Next", engine::LoadSceneMode::Additive));
    EXPECT_EQ(Keeper::Instance(), At("Next/Next")) << "the next scene's manager, not a stale one";
    EXPECT_EQ(w.ErrorLines(), 0);
}

}  // namespace
