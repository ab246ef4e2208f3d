// The event list, its two comparisons and its notifications, and the three trigger kinds.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StoryScene.h"
#include "TestWorld.h"
#include "story/EventManager.h"
#include "story/EventTriggerBetween.h"
#include "story/StoryData.h"

namespace {

using namespace storytest;
using GameEvents::EventManager;

json Object(const std::string& name, std::vector<json> components = {},
            std::vector<json> children = {}, bool active = true) {
    json o = {{"name", name}, {"active", active}};
    if (!components.empty()) o["components"] = components;
    if (!children.empty()) o["children"] = children;
    return o;
}

// Round brackets matter here: with braces the JSON library may wrap the list in a second array.
json Group(const std::vector<std::string>& paths) {
    return json(paths);
}

class EventTriggerTest : public ::testing::Test {
protected:
    // An event manager (no story data: nothing is replayed) and the given objects, started.
    void Load(std::vector<json> objects, const std::vector<std::string>& before = {}) {
        // The manager goes first so that it is there before the triggers that depend on it start.
        objects.insert(objects.begin(), Object("Events", {{{"type", "EventManager"}}}));
        ASSERT_TRUE(w.LoadJson({{"objects", objects}}, "Street"));
        // Added before the first frame, these count as already happened when the triggers start,
        // so they test the starting state and not a notification.
        for (const std::string& e : before) Events().AddEvent(e, false);
        w.Frames(1);
    }
    static EventManager& Events() { return *EventManager::Instance(); }
    static void Add(const std::string& e) { Events().AddEvent(e, false); }
    // Reads the object's own flag, without its parents, so a child can be checked whatever the
    // state of the object above it. A path that is not found fails the test and counts as
    // inactive.
    bool Active(const std::string& path) const {
        const engine::GameObject* o = w.Find("Street/" + path);
        EXPECT_NE(o, nullptr) << path;
        return o && o->activeSelf();
    }

    TestWorld w;
};

// The whole name has to match once trimmed and with case ignored: "door" does not match "Door
// Opened ". Trimming covers tabs and the no-break space too, and an empty or blank name matches
// nothing.
TEST_F(EventTriggerTest, IsExistEventComparesTrimmedAndWithoutCase) {
    Load({});
    Add("Door Opened ");
    Add("\u00a0در باز شد\u00a0");  // Persian, with the no-break spaces editors leave
    struct Case {
        const char* name;
        bool exists;
    };
    const Case cases[] = {{"Door Opened ", true},
                          {"door opened", true},
                          {"  DOOR OPENED\t", true},
                          {"door", false},
                          {"door opened x", false},
                          {"در باز شد", true},
                          {"", false},
                          {"   ", false}};
    for (const Case& c : cases) EXPECT_EQ(Events().IsExistEvent(c.name), c.exists) << c.name;
}

// AddEvent looks for exactly the same text to choose between a new entry and an update, so "door
// opened" is listed beside "Door Opened ". Listeners get the trimmed lower-case name, which is why
// both are heard as "door opened", while the list keeps the text as given.
TEST_F(EventTriggerTest, AddEventUsesExactMatchAndAnnouncesTheComparedName) {
    Load({});
    std::vector<std::string> heard;
    // A new entry is announced here when the flag is false and through OnStartTriggerEvent when it
    // is true. A repeated one goes to OnUpdateTriggerEvent either way, with the flag passed on.
    Events().OnAddNewTriggerEvent.Add(
        [&](const std::string& n, bool a) { heard.push_back("new:" + n + (a ? ":auto" : "")); });
    Events().OnStartTriggerEvent.Add(
        [&](const std::string& n, bool a) { heard.push_back("start:" + n + (a ? ":auto" : "")); });
    Events().OnUpdateTriggerEvent.Add(
        [&](const std::string& n, bool a) { heard.push_back("update:" + n + (a ? ":auto" : "")); });

    Events().AddEvent("Door Opened ", false);
    Events().AddEvent("door opened", false);   // a name match only: a second entry, and new
    Events().AddEvent("Door Opened ", false);  // exact: only the update
    Events().AddEvent("Door Opened ", true);
    Events().AddEvent("Replayed", true);

    EXPECT_EQ(Events().Events(),
              (std::vector<std::string>{"Door Opened ", "door opened", "Replayed"}));
    EXPECT_EQ(heard,
              (std::vector<std::string>{"new:door opened", "new:door opened", "update:door opened",
                                        "update:door opened:auto", "start:replayed:auto"}));
}

TEST_F(EventTriggerTest, UpdateNotificationsReachOnlyEvenInUpdateEntries) {
    // Both entries wait for the same name and differ in EvenInUpdate. Their objects are loaded
    // active and get hidden when the trigger starts, because the event has not happened yet.
    Load({Object("Bell",
                 {{{"type", "EventTrigger"},
                   {"Events",
                    {{{"Name", "Bell Rang"}, {"Objects", Group({"Bell/Once"})}, {"GoActive", true}},
                     {{"Name", "bell rang"},
                      {"EvenInUpdate", true},
                      {"Objects", Group({"Bell/Every"})},
                      {"GoActive", true}}}}}},
                 {Object("Once"), Object("Every")})});
    EXPECT_FALSE(Active("Bell/Once"));
    EXPECT_FALSE(Active("Bell/Every"));
    Add("Bell Rang");
    EXPECT_TRUE(Active("Bell/Once"));
    EXPECT_TRUE(Active("Bell/Every"));

    // Hidden by hand so that the second Add can show which entry acts: the event is already
    // listed, so it is announced as an update.
    w.Find("Street/Bell/Once")->SetActive(false);
    w.Find("Street/Bell/Every")->SetActive(false);
    Add("Bell Rang");  // already listed
    EXPECT_FALSE(Active("Bell/Once"));
    EXPECT_TRUE(Active("Bell/Every"));
}

TEST_F(EventTriggerTest, InitialStateOfEntriesAtStart) {
    // Entry objects are shown or hidden at start: positive when the event exists, negative
    // (the opposite of GoActive) when it has not happened.
    Load(
        {Object("T",
                {{{"type", "EventTrigger"},
                  {"Events",
                   {{{"Name", "not yet"}, {"Objects", Group({"T/ShowLater"})}, {"GoActive", true}},
                    {{"Name", "not yet"}, {"Objects", Group({"T/HideLater"})}, {"GoActive", false}},
                    {{"Name", "Happened"}, {"Objects", Group({"T/Shown"})}, {"GoActive", true}},
                    {{"Name", "not yet"},
                     {"Type", "CustomEvent"},
                     {"Objects", Group({"T/Untouched"})},
                     {"GoActive", true}}}}}},
                {Object("ShowLater"), Object("HideLater", {}, {}, false),
                 Object("Shown", {}, {}, false), Object("Untouched")})},
        {"happened"});
    // The first three objects are loaded in the opposite state to the one expected, so each check
    // proves that the trigger acted. The listed "happened" matches the entry's "Happened" because
    // case is ignored.
    EXPECT_FALSE(Active("T/ShowLater"));
    EXPECT_TRUE(Active("T/HideLater"));
    EXPECT_TRUE(Active("T/Shown"));
    EXPECT_TRUE(Active("T/Untouched"));  // only ActivateObjects entries take the negative state
}

TEST_F(EventTriggerTest, CustomEventRunsItsBoundActions) {
    SavePosition(0, 0);
    json story = StoryScene(json::array({EpisodeEntry("E0", 3, CheckPointAsset("E0", {}))}));
    // The bound action calls ReachCheckPoint with false on the StoryData of the object "Story", so
    // the sign that it ran is the saved position moving from (0,0) to (0,1).
    story["objects"].push_back(Object("Job", {{{"type", "EventTrigger"},
                                               {"Events",
                                                {{{"Name", "job done"},
                                                  {"Type", "CustomEvent"},
                                                  {"CustomEvent",
                                                   {{{"target", "Story"},
                                                     {"component", "StoryData"},
                                                     {"call", "ReachCheckPoint"},
                                                     {"arg", false}}}}}}}}}));
    ASSERT_TRUE(w.LoadJson(story, "Street"));
    w.Frames(1);
    Add("Job Done");
    EXPECT_EQ(SavedPosition(), (std::pair<std::int32_t, std::int32_t>(0, 1)));
}

TEST_F(EventTriggerTest, BetweenTriggerFollowsStartAndEnd) {
    struct Case {
        const char* what;
        std::vector<std::string> before;  // events listed when it is enabled
        std::vector<std::string> played;
        bool shown;
    };
    // The group is shown when the start is listed and the end is not, whatever their order: after
    // "closed" a later "open" no longer shows it. The same rule gives the state on enabling, from
    // what the list already holds.
    const Case cases[] = {
        {"start", {}, {"Open"}, true},
        {"start then end", {}, {"Open", "closed"}, false},
        {"start again after end", {}, {"Open", "closed", "Open"}, false},
        {"start once end exists", {}, {"closed", "open"}, false},
        {"start on enabling", {"open"}, {}, true},
        {"end on enabling ignores start", {"closed"}, {"open"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Gate is loaded inactive, so its trigger does nothing until it is switched on below,
        // which lets a case list events beforehand. Each load also brings a new manager with an
        // empty list, so the cases do not affect each other.
        Load({Object("Gate",
                     {{{"type", "EventTriggerBetween"},
                       {"Event",
                        {{"StartName", " OPEN"},
                         {"EndName", "Closed"},
                         {"Objects", Group({"Gate/Bar"})},
                         {"GoActive", true}}}}},
                     {Object("Bar", {}, {}, false)}, false)});
        for (const std::string& e : c.before) Add(e);
        w.Find("Street/Gate")->SetActive(true);  // enabled now: evaluates and subscribes
        for (const std::string& e : c.played) Add(e);
        EXPECT_EQ(Active("Gate/Bar"), c.shown);
    }
}

TEST_F(EventTriggerTest, DisabledBetweenTriggerIgnoresEventsAndReevaluatesWhenEnabled) {
    Load({Object("Gate", {{{"type", "EventTriggerBetween"},
                           {"Event",
                            {{"StartName", "open"},
                             {"EndName", "closed"},
                             {"Objects", Group({"Bar"})},
                             {"GoActive", true}}}}}),
          Object("Bar")});
    EXPECT_FALSE(Active("Bar"));
    // Switches off the component alone; its object stays active. The missed "open" is in the list
    // all the same, and enabling reads the list again, so Bar is shown without a new event.
    w.Find("Street/Gate")->GetComponent<GameEvents::EventTriggerBetween>()->SetEnabled(false);
    Add("open");
    EXPECT_FALSE(Active("Bar"));
    w.Find("Street/Gate")->GetComponent<GameEvents::EventTriggerBetween>()->SetEnabled(true);
    EXPECT_TRUE(Active("Bar"));
}

TEST_F(EventTriggerTest, MultiTriggerNeedsAllStartsAndNotAllEnds) {
    struct Case {
        const char* what;
        json start;
        json end;
        std::vector<std::string> played;
        std::vector<bool> shownAfterEach;
    };
    // The group is shown while all starts are listed and not all ends are. In the second case a is
    // one start of two, b completes them, c is one end of two and changes nothing, and d completes
    // the ends and hides the group. An empty end list counts as complete from the outset, so that
    // group stays hidden.
    const Case cases[] = {
        {"empty end list stays negative", {"a"}, json::array(), {"a", "b"}, {false, false}},
        {"two starts", {"a", "B"}, {"c", "d"}, {"a", "b", "c", "d"}, {false, true, true, false}},
        {"a repeated start changes nothing",
         {"a"},
         {"c"},
         {"a", "a", "c", "a"},
         {true, true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load({Object("Car",
                     {{{"type", "EventTrigger_Multi"},
                       {"Event",
                        {{"StartName", c.start},
                         {"EndName", c.end},
                         {"Objects", Group({"Car/Body"})},
                         {"GoActive", true}}}}},
                     {Object("Body")})});
        EXPECT_FALSE(Active("Car/Body"));
        for (std::size_t i = 0; i < c.played.size(); ++i) {
            Add(c.played[i]);
            EXPECT_EQ(Active("Car/Body"), c.shownAfterEach[i]) << "after " << c.played[i];
        }
    }
}

TEST_F(EventTriggerTest, MultiTriggerIsToldOnlyOfItsNamesAndSeesEventsNotToldToIt) {
    Load({Object("Car",
                 {{{"type", "EventTrigger_Multi"},
                   {"Event",
                    {{"StartName", {"a", "b"}},
                     {"EndName", {"z"}},
                     {"Objects", Group({"Car/Body"})},
                     {"GoActive", true}}}}},
                 {Object("Body")})});
    ASSERT_FALSE(Active("Car/Body"));
    // Set by hand to a state the trigger would not choose, so a change back reveals that it ran.
    w.Find("Street/Car/Body")->SetActive(true);
    Add("unrelated");
    EXPECT_TRUE(Active("Car/Body")) << "an event it does not wait for leaves its group alone";
    Add("b");
    EXPECT_FALSE(Active("Car/Body")) << "one of its names applies its state again";

    // Goes into the list but is not announced as a new event, so the group stays hidden though
    // both starts are now there.
    Events().AddEvent("A", true);  // replayed: the multi-trigger is not told
    EXPECT_FALSE(Active("Car/Body"));
    // "b" is already listed, so this is announced as an update, and the multi-trigger acts on that
    // too.
    Add("b");
    EXPECT_TRUE(Active("Car/Body")) << "the next of its events finds the replayed start";

    // The list is emptied, so "b" is missing again and the next "a" hides the group.
    Events().ResetEvents();
    Add("a");
    EXPECT_FALSE(Active("Car/Body")) << "the new list has only one of the starts";
}

TEST_F(EventTriggerTest, EventAddedInsideANotificationIsAnnouncedBeforeTheOuterOneGoesOn) {
    Load({Object(
        "T",
        {{{"type", "EventTrigger"},
          {"Events", {{{"Name", "second"}, {"Objects", Group({"T/Flag"})}, {"GoActive", true}}}}}},
        {Object("Flag")})});
    std::vector<std::string> heard;
    // The trigger on T subscribed during Load, then comes this listener, then the one below.
    // Adding "Second" here runs a full round of notifications inside the outer one, so the
    // listener below hears "second" before "first" and finds the flag already shown.
    Events().OnAddNewTriggerEvent.Add([&](const std::string& n, bool) {
        if (n == "first") {
            // The list already holds the outer event.
            EXPECT_TRUE(Events().IsExistEvent("first"));
            Add("Second");
        }
    });
    Events().OnAddNewTriggerEvent.Add([&](const std::string& n, bool) {
        heard.push_back(n);
        if (n == "first") {
            EXPECT_TRUE(Active("T/Flag"));
        }
    });
    Add("First");
    EXPECT_EQ(heard, (std::vector<std::string>{"second", "first"}));
    // The list order is the reverse of the order heard, because an event is listed before it is
    // announced.
    EXPECT_EQ(Events().Events(), (std::vector<std::string>{"First", "Second"}));
}

TEST_F(EventTriggerTest, TriggersOfEveryKindAreToldInTheOrderTheyStarted) {
    // Two triggers over one flag, both waiting for "raise": one that shows the flag, and a
    // multi-trigger that hides it (its end is its start). The later one wins.
    const json byName = {
        {"type", "EventTrigger"},
        {"Events", {{{"Name", "Raise"}, {"Objects", Group({"Flag"})}, {"GoActive", true}}}}};
    // Once "raise" is listed, the starts and the ends are complete together, and complete ends
    // win, so the flag is hidden.
    const json everyEvent = {{"type", "EventTrigger_Multi"},
                             {"Event",
                              {{"StartName", {"raise"}},
                               {"EndName", {"raise"}},
                               {"Objects", Group({"Flag"})},
                               {"GoActive", true}}}};
    const struct {
        json first, second;
        bool shown;
    } cases[] = {{byName, everyEvent, false}, {everyEvent, byName, true}};
    for (const auto& c : cases) {
        // Objects start in the order given, so First is told before Second, and what Second does
        // to the flag remains.
        Load({Object("First", {c.first}), Object("Second", {c.second}), Object("Flag")});
        Add("raise");
        EXPECT_EQ(Active("Flag"), c.shown);
    }
}

TEST_F(EventTriggerTest, DestroyedTriggerStopsListening) {
    const auto showing = [](const std::string& flag) {
        return json{
            {"type", "EventTrigger"},
            {"Events", {{{"Name", "show"}, {"Objects", Group({flag})}, {"GoActive", true}}}}};
    };
    // Both flags lie outside the triggers' objects, so destroying T leaves Flag in place to be
    // checked. Kept is the control: it proves that the event itself was still announced.
    Load({Object("T", {showing("Flag")}), Object("Kept", {showing("Other")}), Object("Flag"),
          Object("Other")});
    ASSERT_FALSE(Active("Flag"));
    ASSERT_FALSE(Active("Other"));
    w.world().Destroy(*w.Find("Street/T"));
    // Gives the destruction a frame to finish before the event is added.
    w.Frames(1);
    Add("show");
    EXPECT_FALSE(Active("Flag"));
    EXPECT_TRUE(Active("Other")) << "the trigger left in place still hears the event";
}

}  // namespace
