/*
 * Builds scenes from JSON and checks both the objects that result and the messages given when a
 * scene is refused. Good scenes are loaded into a TestWorld and inspected through paths such as
 * "Root/Kid". Bad ones must leave no scene behind and log one error naming the file, a JSON
 * pointer and the problem. Further tests follow deferred scene changes, button actions, cloning
 * and animation events, and a second fixture writes a prefab to disk and places it with overrides.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Probe.h"
#include "TestWorld.h"
#include "platform/anim/Animator.h"
#include "platform/engine/SceneLoader.h"
#include "platform/ui/Button.h"

using engine::Json;

namespace {

// A component with one field of each kind the loader reads.
class Holder : public engine::Component {
public:
    int count = 0;
    float speed = 0;
    std::string title;
    engine::Vec2 at{};
    engine::Color tint{};
    std::vector<int> list;
    // Both links are written in JSON as an object's path. This one holds the object itself, while
    // the next holds the Probe found on that object.
    engine::Ref<engine::GameObject> other;
    engine::Ref<Probe> probe;

    // The names given here are the keys a scene may use. A key outside the list, such as "cuont",
    // is refused as an unknown field.
    static void Describe(engine::Fields<Holder>& f) {
        f.Field("count", &Holder::count)
            .Field("speed", &Holder::speed)
            .Field("title", &Holder::title)
            .Field("at", &Holder::at)
            .Field("tint", &Holder::tint)
            .Field("list", &Holder::list)
            .Field("other", &Holder::other)
            .Field("probe", &Holder::probe);
    }
};

class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterProbes();
        // The registry is global, so later tests register the same name again. A repeated
        // registration is ignored, which makes this harmless.
        engine::ComponentRegistry::Global().Register<Holder>("Holder");
    }

    // Root's Holder is the first component of the first object, so a bad field is reported under
    // /objects/0/components/0. Kid carries a Probe, which gives both kinds of link a valid target.
    static Json Scene(Json holderFields) {
        holderFields["type"] = "Holder";
        return {{"objects",
                 {{{"name", "Root"},
                   {"components", {holderFields}},
                   {"children", {{{"name", "Kid"}, {"components", {{{"type", "Probe"}}}}}}}}}}};
    }

    // An animator whose one state "Go" has the given fields, with one transition to it.
    static Json Animated(Json state, Json controller = Json::object()) {
        // The Probe comes first on the object, so the Animator's pointers start at
        // /objects/0/components/1. A caller's controller may add an entry or transitions, but its
        // states are replaced by the one given.
        state["name"] = "Go";
        controller["states"] = {state};
        // The default transition is added only when the caller has none, so a case can supply a
        // faulty one of its own.
        if (!controller.contains("transitions"))
            controller["transitions"] = {{{"from", "*"}, {"to", "Go"}, {"parameter", "Run"}}};
        return {{"objects",
                 {{{"name", "A"},
                   {"components",
                    {{{"type", "Probe"}}, {{"type", "Animator"}, {"controller", controller}}}}}}}};
    }

    TestWorld w;
};

TEST_F(SceneLoaderTest, ReadsFieldsAndResolvesLinksAfterTheWholeSceneIsBuilt) {
    ASSERT_TRUE(w.LoadJson(Scene({{"count", 3},
                                  {"speed", 1.5},
                                  {"title", "سلام"},
                                  {"at", {1, 2}},
                                  {"tint", "#ff000080"},
                                  {"list", {1, 2, 3}},
                                  {"other", "Root/Kid"},
                                  {"probe", "Root/Kid"}})));
    const Holder* h = w.Get<Holder>("Root");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->count, 3);
    EXPECT_FLOAT_EQ(h->speed, 1.5f);
    EXPECT_EQ(h->title, "سلام");
    EXPECT_EQ(h->at, (engine::Vec2{1, 2}));
    EXPECT_FLOAT_EQ(h->tint.r, 1);
    // The last two digits of the colour are its alpha: 0x80 is 128, and 128 / 255 is about 0.502,
    // hence the tolerance.
    EXPECT_NEAR(h->tint.a, 0.5f, 0.01f);
    EXPECT_EQ(h->list, (std::vector<int>{1, 2, 3}));
    // Kid is a child of the object that holds the link, so the path can be followed only once the
    // children exist too.
    EXPECT_EQ(h->other.Get(), w.Find("Root/Kid"));
    EXPECT_EQ(h->probe.Get(), w.Get<Probe>("Root/Kid"));
}

// One refused scene: a label for the trace, the scene itself, the JSON pointer the error must give
// and a part of its message.
struct BadScene {
    const char* what;
    Json scene;
    const char* pointer;
    const char* problem;
};

TEST_F(SceneLoaderTest, BadSceneStopsTheLoadWithOneLineNamingFileAndPointer) {
    // Each scene has a single fault, so the pointer is unambiguous. 1LL << 40 is 1099511627776, a
    // valid integer in JSON but too large for a 32-bit int field. A link to "Root" finds an
    // object, but one without a Probe. An object with no name has no member to point at, so the
    // pointer stops at the object.
    const BadScene cases[] = {
        {"unknown type",
         {{"objects", {{{"name", "Root"}, {"components", {{{"type", "Nope"}}}}}}}},
         "/objects/0/components/0/type",
         "unknown component type \"Nope\""},
        {"unknown field", Scene({{"cuont", 3}}), "/objects/0/components/0/cuont", "unknown field"},
        {"wrong type", Scene({{"count", "three"}}), "/objects/0/components/0/count",
         "expected an integer"},
        {"out of range", Scene({{"count", 1LL << 40}}), "/objects/0/components/0/count",
         "out of range"},
        {"missing link", Scene({{"other", "Root/Nobody"}}), "/objects/0/components/0/other",
         "no object at \"Root/Nobody\""},
        {"link of wrong type", Scene({{"probe", "Root"}}), "/objects/0/components/0/probe",
         "has no a component"},
        {"object without name", {{"objects", {Json::object()}}}, "/objects/0", "needs a name"},
        {"named enumeration given a number past its names",
         {{"objects", {{{"name", "T"}, {"components", {{{"type", "Text"}, {"alignment", 99}}}}}}}},
         "/objects/0/components/0/alignment",
         "expected a member's name or a number from 0 to 8"},
        {"bound action to nothing",
         {{"objects",
           {{{"name", "B"},
             {"components",
              {{{"type", "Button"},
                {"onClick", {{{"target", "B"}, {"component", "Probe"}, {"call", "Pong"}}}}}}}}}}},
         "/objects/0/components/0/onClick/0/call",
         "Probe has no operation \"Pong\""},
        {"bound action with a bad argument",
         {{"objects",
           {{{"name", "B"},
             {"components",
              {{{"type", "Button"},
                {"onClick",
                 {{{"target", "B"},
                   {"component", "Probe"},
                   {"call", "Ping"},
                   {"arg", "x"}}}}}}}}}}},
         "/objects/0/components/0/onClick/0/arg",
         "expected an integer"},
        {"negative font size",
         {{"objects", {{{"name", "T"}, {"components", {{{"type", "Text"}, {"fontSize", -3}}}}}}}},
         "/objects/0/components/0/fontSize",
         "a font size is at least 1, not -3"},
        {"strip of no copies",
         {{"objects",
           {{{"name", "S"}, {"components", {{{"type", "SpriteRenderer"}, {"tileCount", 0}}}}}}}},
         "/objects/0/components/0/tileCount",
         "a strip has 1 to 256 copies, not 0"},
        // An animation that could not run as written: it would never end, or do nothing.
        {"animation of negative length", Animated({{"length", -5}}),
         "/objects/0/components/1/controller/states/0/length", "it would never end"},
        {"zero-length animation that loops", Animated({{"length", 0}, {"loop", true}}),
         "/objects/0/components/1/controller/states/0/loop", "cannot loop"},
        {"animation event naming no operation",
         Animated({{"length", 1}, {"events", {{{"time", 1}, {"call", ""}}}}}),
         "/objects/0/components/1/controller/states/0/events/0/call", "names no operation"},
        {"animation of a property nothing draws",
         Animated({{"length", 1}, {"tracks", {{{"property", "colour"}, {"keys", {{0, 1}}}}}}}),
         "/objects/0/components/1/controller/states/0/tracks/0/property",
         "unknown property \"colour\""},
        {"entry naming no state", Animated({{"length", 1}}, {{"entry", "Idle"}}),
         "/objects/0/components/1/controller/entry", "names no state (\"Idle\")"},
        {"transition to no state",
         Animated({{"length", 1}}, {{"transitions", {{{"from", "Go"}, {"to", "Gone"}}}}}),
         "/objects/0/components/1/controller/transitions/0/to", "names no state (\"Gone\")"},
    };
    for (const BadScene& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the errors of earlier cases would be counted again below.
        engine::Log::ClearCaptured();
        EXPECT_FALSE(w.LoadJson(c.scene, "Bad"));
        // A fatal check, because the next line reads the last captured entry and needs one to
        // exist.
        ASSERT_EQ(w.ErrorLines(), 1);
        const std::string& line = engine::Log::Captured().back().text;
        EXPECT_THAT(line, ::testing::HasSubstr("Bad.json at "));
        // The colon marks the end of the pointer. Without it "/objects/0" would also match an
        // error reported deeper, such as at "/objects/0/components/0".
        EXPECT_THAT(line, ::testing::HasSubstr(std::string(c.pointer) + ":"));
        EXPECT_THAT(line, ::testing::HasSubstr(c.problem));
        EXPECT_EQ(w.world().GetScene("Bad"), nullptr) << "never half a scene";
    }
    // The scenes made by Scene and Animated contain a Probe, so even an Awake during a refused
    // load would have left a note.
    EXPECT_TRUE(Probe::calls.empty()) << "nothing of a bad scene ever ran";
}

TEST_F(SceneLoaderTest, FileThatIsNotJsonIsReportedWithItsName) {
    const std::string file = ::testing::TempDir() + "/Broken.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the load reads it. The text breaks off where the first element of "objects" should
    // begin, which is why the error points to /objects/0.
    std::ofstream(file) << "{\"objects\": [";
    EXPECT_FALSE(w.world().LoadSceneFile(file, engine::LoadSceneMode::Single));
    EXPECT_EQ(w.ErrorLines(), 1);
    EXPECT_TRUE(w.Logged("Broken.json at /objects/0: not valid JSON"));
}

TEST_F(SceneLoaderTest, FailedSingleLoadKeepsTheRunningScene) {
    ASSERT_TRUE(w.LoadJson(Scene({{"count", 1}}), "Good"));
    EXPECT_FALSE(w.LoadJson(Scene({{"count", "x"}}), "Bad"));
    // The bad scene was to replace this one, so the old scene may be removed only after the new
    // one has been built.
    EXPECT_NE(w.Find("Good/Root"), nullptr);
}

TEST_F(SceneLoaderTest, AFailedDeferredLoadTellsItsCallerAtTheFrameEnd) {
    ASSERT_TRUE(w.LoadJson(Scene({{"count", 1}}), "Good"));
    int failed = 0;
    // The load is only queued here. The callback reports failure, and it runs when the frame ends.
    w.world().LoadScene("NoSuchScene", engine::LoadSceneMode::Single, [&] { ++failed; });
    EXPECT_EQ(failed, 0) << "not before the frame ends";
    w.Frames(1);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(w.world().ActiveScene()->name(), "Good");
    w.world().LoadScene("Overlay", engine::LoadSceneMode::Additive, [&] { ++failed; });
    w.Frames(2);
    // The second load passed the same callback but succeeded, so the count stays at 1.
    EXPECT_EQ(failed, 1);
    EXPECT_NE(w.world().GetScene("Overlay"), nullptr);
}

TEST_F(SceneLoaderTest, HeldSceneChangesWaitAndThenTakeEffectInOrder) {
    ASSERT_TRUE(w.LoadJson(Scene({{"count", 1}}), "Good"));
    bool holding = true;
    // The condition reads the local flag by reference, so clearing the flag later releases the
    // queue without another call to the world.
    w.world().HoldSceneChangesWhile([&] { return holding; });
    int failed = 0;
    // The order of these four matters. If the unload ran last, Overlay would be missing at the
    // end, and if the failed load stopped the queue, the final load would never happen.
    w.world().LoadScene("Overlay", engine::LoadSceneMode::Additive);
    w.world().UnloadScene("Overlay");
    w.world().LoadScene("NoSuchScene", engine::LoadSceneMode::Single, [&] { ++failed; });
    w.world().LoadScene("Overlay", engine::LoadSceneMode::Additive);
    w.Frames(5);
    EXPECT_EQ(w.world().GetScene("Overlay"), nullptr);
    EXPECT_EQ(failed, 0);
    EXPECT_NE(w.Find("Good/Root"), nullptr) << "the live scene plays on";

    holding = false;
    // A single frame works through the whole queue.
    w.Frames(1);
    EXPECT_EQ(failed, 1);
    EXPECT_NE(w.world().GetScene("Overlay"), nullptr) << "loaded, unloaded, loaded again";
    EXPECT_EQ(w.world().ActiveScene()->name(), "Good");
}

TEST_F(SceneLoaderTest, ButtonRunsItsBoundActionsWithTheirArgument) {
    ASSERT_TRUE(w.LoadJson(
        {{"objects",
          {{{"name", "B"},
            {"components",
             {{{"type", "Button"},
               {"onClick",
                {{{"target", "P"}, {"component", "Probe"}, {"call", "Ping"}, {"arg", 7}}}}}}}},
           {{"name", "P"}, {"components", {{{"type", "Probe"}, {"label", "p"}}}}}}}}));
    // Drops the hooks noted while loading, so that only the tap's effect is left.
    TakeCalls();
    ASSERT_TRUE(w.Tap("B"));
    // The button on B calls an operation on another object, P, which stands after it in the file.
    // The argument 7 reaches Ping as an int and is noted as "Ping7".
    EXPECT_THAT(TakeCalls(), ::testing::ElementsAre("p.Ping7"));
    w.Get<engine::Button>("B")->interactable = false;
    // Tap returns false when the button does not accept the tap.
    EXPECT_FALSE(w.Tap("B"));
}

TEST_F(SceneLoaderTest, InstantiateRemapsLinksInsideTheCloneOnly) {
    ASSERT_TRUE(w.LoadJson(
        {{"objects",
          {{{"name", "Outside"}},
           {{"name", "Template"},
            {"components",
             {{{"type", "Holder"}, {"other", "Template/Kid"}, {"probe", "Template/Kid"}}}},
            {"children", {{{"name", "Kid"}, {"components", {{{"type", "Probe"}}}}}}}}}}}));
    // The second argument becomes the copy's parent. The copy keeps the name Template, so it is
    // found at "Outside/Template".
    engine::GameObject* copy = w.world().Instantiate(*w.Find("Template"), w.Find("Outside"));
    ASSERT_NE(copy, nullptr);
    const Holder* h = copy->GetComponent<Holder>();
    // The template's links point to its own Kid. In the copy they must point to the copy's Kid, or
    // changes made through them would reach the template.
    EXPECT_EQ(h->other.Get(), copy->Find("Kid"));
    EXPECT_EQ(h->probe.Get(), copy->Find("Kid")->GetComponent<Probe>());
    // Cloning leaves the template's own link as it was.
    EXPECT_EQ(w.Get<Holder>("Template")->other.Get(), w.Find("Template/Kid"));
    EXPECT_EQ(w.Find("Outside/Template/Kid"), copy->Find("Kid"));
}

TEST_F(SceneLoaderTest, AnimatorEndEventCallsTheOperationOnItsObjectOnce) {
    // The event's time equals the state's length of 0.5, so it is due at the very end of the
    // animation.
    ASSERT_TRUE(
        w.LoadJson({{"objects",
                     {{{"name", "A"},
                       {"components",
                        {{{"type", "Probe"}, {"label", "a"}},
                         {{"type", "Animator"},
                          {"controller",
                           {{"states",
                             {{{"name", "Idle"}},
                              {{"name", "Go"},
                               {"length", 0.5},
                               {"events", {{{"time", 0.5}, {"call", "Ping"}, {"arg", 1}}}}}}},
                            {"parameters", {{{"name", "Run"}, {"kind", "Trigger"}}}},
                            {"transitions",
                             {{{"from", "Idle"}, {"to", "Go"}, {"parameter", "Run"}}}}}}}}}}}}}));
    auto* animator = w.Get<engine::Animator>("A");
    w.Frames(2);
    // The two frames in Idle and the hooks from loading are dropped, so the counts below start at
    // the trigger.
    TakeCalls();
    animator->SetTrigger("Run");
    w.Seconds(0.4f);
    EXPECT_EQ(animator->CurrentState(), "Go");
    // Twelve updates in 0.4 seconds means 30 frames a second. The list must hold nothing else,
    // because the event is not due until 0.5.
    EXPECT_TRUE(TakeCalls() == std::vector<std::string>(12, "a.Update"));
    w.Seconds(1);
    const auto calls = TakeCalls();
    // By now 1.4 seconds have passed, well beyond the end, so an event that fired again on later
    // frames would be counted more than once.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "a.Ping1"), 1);
    EXPECT_FLOAT_EQ(animator->GetFloat("Run"), 0) << "the trigger was consumed";
}

// An animation event that no component of its object answers runs, does nothing, and says so
// once, naming the file the controller came from: here the splash's animation on an object
// without the splash.
TEST_F(SceneLoaderTest, AnAnimationEventNoComponentAnswersIsReportedWithItsFile) {
    // The controller is given as a file path here and not written out in the scene, so messages
    // can name that file. The object's only other component is a Probe, whose one operation is
    // Ping.
    ASSERT_TRUE(w.LoadJson({{"objects",
                             {{{"name", "A"},
                               {"components",
                                {{{"type", "Probe"}},
                                 {{"type", "Animator"}, {"controller", "anim/Splash.json"}}}}}}}}));
    w.Frames(2);
    // The file is named in two messages about its states, and only one of them is about OnEnd.
    EXPECT_EQ(w.Count("anim/Splash.json, state"), 2);
    EXPECT_EQ(w.Count("calls \"OnEnd\", which no component of the object offers"), 1);
}

// A scene that places a prefab: the scene built here, the prefab read from a folder of its own.
class PrefabInstanceTest : public SceneLoaderTest {
protected:
    void SetUp() override {
        // The base set-up comes first because it registers Holder and Probe, the types the prefab
        // uses.
        SceneLoaderTest::SetUp();
        std::filesystem::create_directories(root / "prefabs");
        // Top has two of a kind, which no override can tell apart.
        std::ofstream(root / "prefabs/Box.json") << Json{
            {"name", "Box"},
            {"components",
             {{{"type", "Holder"}, {"count", 1}, {"title", "box"}, {"other", "~/Lid"}}}},
            {"children",
             {{{"name", "Lid"}, {"components", {{{"type", "Probe"}, {"label", "lid"}}}}},
              {{"name", "Side"},
               {"children",
                {{{"name", "Label"}, {"components", {{{"type", "Holder"}, {"count", 2}}}}}}}},
              {{"name", "Top"}, {"components", {{{"type", "Probe"}}, {{"type", "Probe"}}}}}}}};
    }
    // Each test writes the prefab afresh, so nothing is left for the next one to find.
    void TearDown() override { std::filesystem::remove_all(root); }

    // Builds a scene from the given objects and makes it the running one, returning true only if
    // both steps succeed. A failed build gives a null scene, which is never adopted.
    // "scenes/Shop.json" is not written to disk: it serves as the name in messages, while prefab
    // paths are looked up under root.
    bool Load(const Json& objects) {
        engine::SceneLoader loader(w.world(), root);
        auto scene = loader.Build({{"objects", objects}}, "scenes/Shop.json", "Shop");
        return scene && w.world().AdoptScene(std::move(scene), engine::LoadSceneMode::Single);
    }
    // Lists the names in sibling order. The path must lead to an object, as the result of Find is
    // used unchecked.
    std::vector<std::string> ChildNames(const std::string& path) const {
        std::vector<std::string> names;
        for (const auto& child : w.Find(path)->Children()) names.push_back(child->name);
        return names;
    }

    // The process id keeps test processes that run at the same time from deleting each other's
    // files.
    const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) /
                                       ("prefab-instances-" + std::to_string(::getpid()));
};

TEST_F(PrefabInstanceTest, OverridesChangeOneInstanceAndItsChildrenGoWhereItSays) {
    // Override keys are paths in which "~" is the instance's own root, whatever the instance is
    // called. Red names a child to insert before and Plain does not, so the two show both
    // placements.
    ASSERT_TRUE(Load(
        {{{"prefab", "prefabs/Box.json"},
          {"name", "Red"},
          {"overrides",
           {{"~", {{"Holder", {{"title", "red"}, {"other", "~/Side"}}}}},
            {"~/Side/Label", {{"Holder", {{"count", 5}}}}},
            {"~/Lid", {{"active", false}, {"transform", {{"position", {1, 2}}}}}}}},
          {"children", {{{"name", "Sticker"}}, {{"name", "Tag"}}}},
          {"childrenBefore", "Top"}},
         {{"prefab", "prefabs/Box.json"}, {"name", "Plain"}, {"children", {{{"name", "Tag"}}}}}}));
    const Holder* red = w.Get<Holder>("Shop/Red");
    EXPECT_EQ(red->title, "red");
    EXPECT_EQ(red->count, 1) << "a field the instance leaves alone is the prefab's";
    EXPECT_EQ(red->other.Get(), w.Find("Shop/Red/Side")) << "\"~\" is the instance";
    EXPECT_EQ(w.Get<Holder>("Shop/Red/Side/Label")->count, 5);
    const engine::GameObject* lid = w.Find("Shop/Red/Lid");
    EXPECT_FALSE(lid->activeSelf());
    EXPECT_EQ(lid->transform.localPosition, (engine::Vec2{1, 2}));
    // The override gave only a position, so the scale must keep its default.
    EXPECT_EQ(lid->transform.localScale, (engine::Vec2{1, 1}));
    // The prefab's children are Lid, Side and Top. Red's own two go in before Top, in the order
    // they were written.
    EXPECT_THAT(ChildNames("Shop/Red"),
                ::testing::ElementsAre("Lid", "Side", "Sticker", "Tag", "Top"));

    // Plain is built from the same file after Red, so an override that altered shared prefab data
    // would show up here.
    const Holder* plain = w.Get<Holder>("Shop/Plain");
    EXPECT_EQ(plain->title, "box") << "one instance's overrides are its own";
    EXPECT_EQ(plain->other.Get(), w.Find("Shop/Plain/Lid"));
    EXPECT_EQ(w.Get<Holder>("Shop/Plain/Side/Label")->count, 2);
    EXPECT_TRUE(w.Find("Shop/Plain/Lid")->activeSelf());
    // With no "childrenBefore", the instance's child goes after those of the prefab.
    EXPECT_THAT(ChildNames("Shop/Plain"), ::testing::ElementsAre("Lid", "Side", "Top", "Tag"));
}

TEST_F(PrefabInstanceTest, AnOverrideOfNothingIsRefusedAtTheInstance) {
    // Each instance lacks its "prefab" key, which the loop adds. The pointers lead into the
    // scene's overrides and not into the prefab file. JSON Pointer writes "~" as "~0" and "/" as
    // "~1", so the key "~/Lid" appears as "~0~1Lid".
    const struct {
        const char* what;
        Json instance;
        const char* pointer;
        const char* problem;
    } cases[] = {
        {"path not in the prefab's notation",
         {{"overrides", {{"Lid", {{"active", false}}}}}},
         "/objects/0/overrides/Lid",
         "as \"~\" or \"~/Path/In/It\""},
        {"path to no object",
         {{"overrides", {{"~/Side/Lable", {{"active", false}}}}}},
         "/objects/0/overrides/~0~1Side~1Lable",
         "no object at \"~/Side/Lable\""},
        {"component the object lacks",
         {{"overrides", {{"~/Lid", {{"Holder", {{"count", 1}}}}}}}},
         "/objects/0/overrides/~0~1Lid/Holder",
         "\"~/Lid\" has no Holder"},
        {"unknown component type",
         {{"overrides", {{"~", {{"Nope", Json::object()}}}}}},
         "/objects/0/overrides/~0/Nope",
         "unknown component type \"Nope\""},
        {"unknown field",
         {{"overrides", {{"~", {{"Holder", {{"cuont", 1}}}}}}}},
         "/objects/0/overrides/~0/Holder/cuont",
         "unknown field \"cuont\" of Holder"},
        {"value of the wrong type",
         {{"overrides", {{"~", {{"Holder", {{"count", "x"}}}}}}}},
         "/objects/0/overrides/~0/Holder/count",
         "expected an integer"},
        {"one of two alike",
         {{"overrides", {{"~/Top", {{"Probe", {{"label", "t"}}}}}}}},
         "/objects/0/overrides/~0~1Top/Probe",
         "more than one Probe"},
        {"a rename",
         {{"overrides", {{"~/Lid", {{"name", "Cap"}}}}}},
         "/objects/0/overrides/~0~1Lid/name",
         "not its name"},
        {"unknown part of a transform",
         {{"overrides", {{"~/Lid", {{"transform", {{"size", 1}}}}}}}},
         "/objects/0/overrides/~0~1Lid/transform/size",
         "unknown field \"size\""},
        {"children before no child",
         {{"children", {{{"name", "X"}}}}, {"childrenBefore", "Bottom"}},
         "/objects/0/childrenBefore",
         "the prefab has no child \"Bottom\""},
        {"components of the instance's own",
         {{"components", {{{"type", "Probe"}}}}},
         "/objects/0/components",
         "adds no components"},
        {"bad child of the instance",
         {{"children", {{{"name", "X"}, {"components", {{{"type", "Holder"}, {"count", "x"}}}}}}}},
         "/objects/0/children/0/components/0/count",
         "expected an integer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Log::ClearCaptured();
        // The case is const, so the prefab is added to a copy.
        Json instance = c.instance;
        instance["prefab"] = "prefabs/Box.json";
        // The instance is the scene's only object, which is why the expected pointers begin with
        // /objects/0.
        EXPECT_FALSE(Load(Json::array({instance})));
        ASSERT_EQ(w.ErrorLines(), 1);
        const std::string& line = engine::Log::Captured().back().text;
        // File, pointer and colon are matched as one piece, so the pointer has to be exact at both
        // ends.
        EXPECT_THAT(line,
                    ::testing::HasSubstr(std::string("scenes/Shop.json at ") + c.pointer + ": "));
        EXPECT_THAT(line, ::testing::HasSubstr(c.problem));
    }
}

}  // namespace
