/*
 * Stands in for the street controller and the conversation player, so that interactive points can
 * be tested without a real street. A point asks its host for shops, visits, loading overlays and
 * releases; the host writes each request into one ordered list and either answers at once or keeps
 * the callback for the test to call. Conversations go through a separate fake that is installed as
 * the player and can accept, refuse or hold them. The JSON builders at the end make the points and
 * jobs to load. RegisterFakes has to run before a scene that names the host is loaded.
 */
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "interaction/ConversationLink.h"
#include "interaction/InteractivePoint.h"
#include "interaction/Story_IPVisual.h"
#include "interaction/StreetHost.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"

namespace interactiontest {

using nlohmann::json;

// A street controller that records what the points ask of it and answers at once (the
// loading overlay) or when the test says (the shop page, a visit).
class StreetFake : public engine::Component, public StreetHost {
public:
    std::vector<std::string> calls;
    engine::Vec2 player{0, 0};
    bool free = true;
    bool inCamera = true;
    std::function<void(bool)> shopEnd;
    std::function<void()> additiveEnd;

    // The host is registered just as long as the component lives, so points do not reach one that
    // is destroyed.
    void Awake() override { Register(*this); }
    void OnDestroy() override { Unregister(*this); }

    // Starting the job has to come last. With conversations that end at once, a job may finish and
    // release the zone inside DoYourJob; selecting or opening the zone after that would undo the
    // release.
    void SetCurrentZone(InteractivePoint& zone, bool automatic) override {
        calls.push_back(std::string("zone:") + zone.gameObject().name + (automatic ? ":auto" : ""));
        zone.IsSelected = true;
        // A zone entered automatically leaves the character free; only a chosen one holds it.
        if (!automatic) free = false;
        if (zone.Visual) zone.Visual->SetOpen(true);
        zone.DoYourJob(0);
    }
    void WalkTo(engine::Vec2 to) override {
        // The cast drops the fraction, so a walk to x = 2.7 is recorded as "walk:2".
        calls.push_back("walk:" + std::to_string(static_cast<int>(to.x)));
    }
    // Undoes what SetCurrentZone set: the selection, the hold on the character and the open
    // visual. The index in the record tells which job the release came from.
    void ActiveZoneJobIsDone(InteractivePoint& zone, int indexOfJob) override {
        calls.push_back("released:" + std::to_string(indexOfJob));
        zone.IsSelected = false;
        free = true;
        if (zone.Visual) zone.Visual->SetOpen(false);
    }
    void ShowShop(const InteractivePoint::BuyItem& item, const std::string&,
                  std::function<void(bool)> end) override {
        calls.push_back("shop:" + item.Name);
        // Kept for the test to answer with true or false. There is one slot, so a second request
        // replaces the callback of the first.
        shopEnd = std::move(end);
    }
    void PlayAdditive(const std::string& name, const std::string&, const std::string&,
                      std::function<void()> end) override {
        calls.push_back("additive:" + name);
        additiveEnd = std::move(end);
    }
    void RefreshEnv() override { calls.push_back("refresh"); }
    void ShowBlackLoading(const std::string&, std::function<void()> end) override {
        calls.push_back("loading:show");
        // Called after the record is made, so anything the callback itself requests stands after
        // "loading:show" in `calls`.
        if (end) end();
    }
    void HideBlackLoading(std::function<void()> end) override {
        calls.push_back("loading:hide");
        if (end) end();
    }
    engine::Vec2 PlayerPosition() const override { return player; }
    bool IsInCamera(engine::Vec2) const override { return inCamera; }
    // One world unit is 100 canvas units: (3, 0) becomes (300, 0).
    engine::Vec2 WorldToCanvas(engine::Vec2 p) const override { return p * 100.0f; }
    bool IsCharacterFree() const override { return free; }
    void PlayAmbience(int type) override { calls.push_back("ambience:" + std::to_string(type)); }

    static void Describe(engine::Fields<StreetFake>&) {}
};

inline void RegisterFakes() {
    engine::ComponentRegistry::Global().Register<StreetFake>("StreetFake");
}

// A conversation player that records each conversation by name and ends it with true, or
// refuses those named in `refused`; with `hold` the test ends it through `pending`.
struct ConversationFake {
    std::vector<std::string> played;
    std::vector<std::string> refused;
    bool hold = false;
    std::vector<std::function<void(bool)>> pending;

    // The registered player points back at this object, so the fake must live as long as
    // conversations can still be started.
    void Install() {
        interaction::Conversations::Register(
            [this](const interaction::ConversationAsset& c, std::function<void(bool)> onEnd) {
                const std::string name = c.Name();
                for (const std::string& r : refused) {
                    if (r == name) {
                        // A refusal is answered inside the call and leaves no trace in `played` or
                        // `pending`.
                        onEnd(false);
                        return;
                    }
                }
                // Recorded before the ending is reported, because onEnd may start the next
                // conversation straight away and the names would then be stored in reverse order.
                played.push_back(name);
                if (hold) {
                    pending.push_back(std::move(onEnd));
                } else {
                    onEnd(true);
                }
            });
    }
    // Ends the oldest held conversation with true. At least one must be pending, since front() of
    // an empty vector is undefined. The callback is taken out of the list before it runs, as it
    // may start another conversation that is pushed onto the same vector.
    void EndNext() {
        auto end = std::move(pending.front());
        pending.erase(pending.begin());
        end(true);
    }
};

inline json Conversation(const std::string& name) {
    return {{"Name", name}};
}

// The conversation gets the job's own name, so `played` can be compared with job names. `last`
// makes the job reach the checkpoint.
inline json ConversationJob(const std::string& name, const std::string& endTrigger,
                            bool last = false) {
    return {{"Name", name},
            {"Type", "Conversation"},
            {"EndTrigger", endTrigger},
            {"ReachCheckPoint", last},
            {"Conversation", Conversation(name)}};
}

// For the item "Lock" this gives the job "buy Lock", the trigger "Buy_Lock" and the conversations
// "Lock_Thanks" and "Lock_NoMoney". Without conversations the two keys are left out altogether.
inline json BuyJob(const std::string& item, int price, bool last = false, bool refresh = false,
                   bool withConversations = true) {
    json buy = {{"Name", item}, {"FarsiName", "قفل نو"}, {"CoinPrice", price}};
    if (withConversations) {
        buy["SuccessConversation"] = Conversation(item + "_Thanks");
        buy["FailConversation"] = Conversation(item + "_NoMoney");
    }
    return {{"Name", "buy " + item},
            {"Type", "Buy"},
            {"EndTrigger", "Buy_" + item},
            {"ReachCheckPoint", last},
            {"RefreshEnvAfterEndTrigger", refresh},
            {"Item", buy}};
}

inline json Point(const std::string& name, json jobs, float x = 0, bool trigger = false) {
    return {
        {"name", name},
        {"transform", {{"position", {x, 0}}}},
        {"components", {{{"type", "InteractivePoint"}, {"IsTrigger", trigger}, {"Jobs", jobs}}}}};
}

}  // namespace interactiontest
