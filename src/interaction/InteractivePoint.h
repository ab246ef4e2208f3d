#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/SceneEnum.h"
#include "interaction/ConversationLink.h"
#include "platform/engine/BoundAction.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

class Story_IPVisual;
class Story_NPC;

// A zone of the street that the player taps (through a marker) or walks into (a trigger),
// holding an ordered chain of jobs that run one after another through callbacks. After the
// last job the point may reach the next checkpoint and refresh the street behind the loading
// overlay, then hands the character back to the street controller.
class InteractivePoint : public engine::Component {
public:
    enum class JobType : std::int32_t {
        Conversation = 0,
        GoMarketGamePlay = 1,
        Buy = 2,
        Custom = 3,
        ShowAdditive = 4
    };

    struct BuyItem {
        std::string Name;
        std::string Icon;       // sprite asset path
        std::string FarsiName;  // "$" is a line break on the shop page
        std::int32_t CoinPrice = 0;
        interaction::ConversationAsset StartConversation;  // carried, never played
        interaction::ConversationAsset SuccessConversation;
        interaction::ConversationAsset FailConversation;
        engine::Ref<Story_NPC> Npc;

        static void Describe(engine::Fields<BuyItem>& f);
    };

    struct Job {
        std::string Name;
        JobType Type = JobType::Conversation;
        std::string EndTrigger;
        // Both read on the last job only.
        bool RefreshEnvAfterEndTrigger = false;
        bool ReachCheckPoint = false;
        interaction::ConversationAsset Conversation;
        engine::Ref<Story_NPC> Npc;
        BuyItem Item;
        std::vector<engine::BoundAction> SuccesfullEndEvent;
        std::string AdditiveScene;
        std::string BlackLoadingStartCustomText;
        std::string BlackLoadingEndCustomText;
        // GoMarketGamePlay: the workplace the story sends the player to; without one, a
        // workplace is drawn at random like the street's work button does.
        std::optional<SceneEnum> WorkScene;

        static void Describe(engine::Fields<Job>& f);
    };

    bool IsTrigger = false;
    bool ForceToWalkNear = false;
    engine::Vec2 NearPos{1, 0};  // only |x| is used: the half-width of the near band
    bool IsSelected = false;
    bool DontStopWhenEnterTrigger = false;
    std::vector<Job> Jobs;  // never empty: refused at load
    // What the point is drawn as in the street (a door, the van): tapping it does what tapping
    // the marker does. Without one, the character of the point's first job that names one.
    engine::Ref<engine::GameObject> Body;
    engine::Vec2 MarkerOffset{};  // where the marker floats, from the point's position
    engine::Event<> OnStart;      // declared; nothing raises it
    engine::Event<> OnEnd;
    engine::Ref<Story_IPVisual> Visual;
    int counter = 0;

    // The yes/no question of a market job and of the street's work button ("do you want to
    // go to work?"), stored shaped in visual order.
    static constexpr std::string_view kMarketQuestion =
        "؟ﺭﺎﮐ ﺮﺳ ﯼﺮﺑ ﯼﺍﻮﺧ‌ﯽﻣ";

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    void DoYourJob(int index);
    void DoneJob(int index, bool missionComplete);
    void addEndEvent(int index, std::function<void()> done);
    void _doneJobStaff(int index, bool missionComplete);

    engine::Vec2 GetPos() const;
    engine::Vec2 GetMarkerPos() const { return GetPos() + MarkerOffset; }
    // What a tap in the street runs this point by (see Body); null when nothing is drawn.
    engine::GameObject* TappableBody() const;
    engine::Vec2 GetNearPos(engine::Vec2 pos) const;
    void OnClick();
    // A collider tagged `tag` entered the point's trigger.
    void EnterTrigger(const std::string& tag);

    static void Describe(engine::Fields<InteractivePoint>& f);

private:
    void DoConversationJob(int index);
    void DoMarketJob(int index);
    void DoBuyJob(int index);
    void DoCustomJob(int index);
    void DoAdditiveJob(int index);
    // The saved flag of job `index`'s purchase at the current story position; empty without a
    // story.
    std::string PurchaseRecord(int index) const;
    void Release(int index);

    bool waitingForConversation_ = false;
};

template <>
struct engine::EnumNames<InteractivePoint::JobType> {
    static constexpr std::array<std::string_view, 5> names{"Conversation", "GoMarketGamePlay",
                                                           "Buy", "Custom", "ShowAdditive"};
};

// A point's job list: a point without jobs could never be run, so it stops the scene load.
template <>
struct engine::FieldCodec<std::vector<InteractivePoint::Job>> {
    static void Read(const Json& j, std::vector<InteractivePoint::Job>& v, LoadContext& c,
                     const std::string& p) {
        if (!j.is_array()) return c.Fail(p, "expected an array");
        if (j.empty()) return c.Fail(p, "an interactive point needs at least one job");
        v.assign(j.size(), InteractivePoint::Job{});
        for (std::size_t i = 0; i < j.size(); ++i) {
            FieldCodec<InteractivePoint::Job>::Read(j[i], v[i], c, p + "/" + std::to_string(i));
        }
    }
    static void Visit(std::vector<InteractivePoint::Job>& v, RefVisitor& r) {
        for (InteractivePoint::Job& e : v) FieldCodec<InteractivePoint::Job>::Visit(e, r);
    }
};
