#pragma once

#include <cstdint>
#include <vector>

#include "interaction/ConversationLink.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

// The offline worker on the street: shows the current worker's figure and, while earnings
// wait, a tap target beside him (a screen-space button kept over the figure). Collecting plays one
// of his pay conversations (the long-time one when the cap was reached), offers to double the pay
// for a rewarded advertisement when one can be shown, and pays. The pay and the new start of the
// count are kept in one transaction, so a kill at any instant pays once.
class FootBoys : public engine::Component {
public:
    struct ConPack {
        std::vector<interaction::ConversationAsset> NormalPay;
        std::vector<interaction::ConversationAsset> LongTimePay;

        static void Describe(engine::Fields<ConPack>& f) {
            f.Field("NormalPay", &ConPack::NormalPay).Field("LongTimePay", &ConPack::LongTimePay);
        }
    };

    // By worker index.
    std::vector<engine::Ref<engine::GameObject>> Workers;
    std::vector<engine::Ref<engine::GameObject>> GiveCoinInteract;
    std::vector<ConPack> ConPacks;
    // Where the tap target stands, in world units from the worker figure's position.
    engine::Vec2 TargetOffset{0, 2.6f};

    void Start() override;
    void LateUpdate() override;

    void Refresh();
    void OnGetCoinClick();

    std::int32_t Ratio() const { return ratio; }

    static void Describe(engine::Fields<FootBoys>& f) {
        f.Field("Workers", &FootBoys::Workers)
            .Field("GiveCoinInteract", &FootBoys::GiveCoinInteract)
            .Field("ConPacks", &FootBoys::ConPacks)
            .Field("TargetOffset", &FootBoys::TargetOffset)
            .Action("Refresh", &FootBoys::Refresh)
            .Action("OnGetCoinClick", &FootBoys::OnGetCoinClick);
    }

private:
    void AfterConversation();
    void Pay();

    std::int32_t ratio = 1;
    bool collecting_ = false;
};
