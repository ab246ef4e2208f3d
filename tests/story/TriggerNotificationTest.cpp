// The event manager's notifications: subscribers indexed by the names they wait for, told in
// subscription order whichever way they subscribed, and safe to change during a raise.

#include "story/TriggerNotification.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using GameEvents::TriggerNotification;

// The handlers append to one shared list, so comparing it whole checks who was told, how often and
// in what order across subscribers.
class TriggerNotificationTest : public ::testing::Test {
protected:
    // A subscriber that records "label:event".
    TriggerNotification::Handler Record(const std::string& label) {
        // The label is captured by value because the handler is called long after the reference
        // parameter has gone.
        return
            [this, label](const std::string& name, bool) { heard.push_back(label + ":" + name); };
    }

    TriggerNotification n;
    engine::Object owner;
    std::vector<std::string> heard;
};

TEST_F(TriggerNotificationTest, NamedSubscribersHearOnlyTheirNamesInSubscriptionOrder) {
    n.Add(Record("every1"));
    n.Add(owner, {"door", "bell"}, Record("doorOrBell"));
    n.Add(owner, Record("every2"));
    n.Add(owner, {"door", "door", ""}, Record("doorTwice"));
    n.Add(owner, {"bell"}, Record("bell"));
    // Empty names are dropped, yet a list of nothing else does not turn into a subscription to
    // everything: this one stays silent even when the empty name is raised.
    n.Add(owner, {"", ""}, Record("onlyEmpty"));

    const struct {
        std::string event;
        std::vector<std::string> heard;
    } cases[] = {
        {"door", {"every1:door", "doorOrBell:door", "every2:door", "doorTwice:door"}},
        {"bell", {"every1:bell", "doorOrBell:bell", "every2:bell", "bell:bell"}},
        {"car", {"every1:car", "every2:car"}},
        {"", {"every1:", "every2:"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        heard.clear();
        n.Raise(c.event, false);
        EXPECT_EQ(heard, c.heard);
    }
}

TEST_F(TriggerNotificationTest, ChangesDuringARaise) {
    // Declared ahead and captured by reference, since the handler needs tokens that are assigned
    // only after it has been created.
    engine::EventToken later = 0;
    engine::EventToken self = 0;
    self = n.Add(owner, {"door"}, [&](const std::string& name, bool) {
        heard.push_back("first:" + name);
        n.Remove(later);
        n.Remove(self);
        n.Add(owner, {"door"}, Record("added"));
        n.Raise("bell", true);  // nested: told before this raise goes on
    });
    later = n.Add(owner, {"door"}, Record("removed"));
    n.Add(owner, Record("every"));
    n.Add(owner, {"bell"}, Record("bell"));

    // The first handler removes "removed" before its turn, so it is never told. "added" joins too
    // late for this raise, and the nested "bell" is finished before "every" hears "door".
    n.Raise("door", false);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"first:door", "every:bell", "bell:bell", "every:door"}));
    heard.clear();
    n.Raise("door", false);
    // "added" comes after "every" because it subscribed later.
    EXPECT_EQ(heard, (std::vector<std::string>{"every:door", "added:door"}));
}

TEST_F(TriggerNotificationTest, AGoneOwnersSubscriptionsAreDroppedAndClearEmptiesAll) {
    auto gone = std::make_unique<engine::Object>();
    n.Add(*gone, {"door"}, Record("named"));
    n.Add(*gone, Record("every"));
    // The owner goes without any Remove call; both its named and its general subscription must
    // vanish.
    gone.reset();
    n.Raise("door", false);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(n.Empty());

    n.Add(Record("kept"));
    EXPECT_FALSE(n.Empty());
    n.Clear();
    n.Raise("door", false);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(n.Empty());
}

}  // namespace
