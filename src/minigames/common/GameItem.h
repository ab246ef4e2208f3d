#pragma once

#include <cstdint>

#include "minigames/common/Items.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflect.h"

// A carried object (a parcel, a garment). Switched off, it goes back to its home place.
class GameItem : public engine::Component {
public:
    engine::Vec2 firstPos{};  // home place, world units
    ItemType type = ItemType::none;
    std::int32_t coinAmount = 0;  // what delivering it pays

    ItemType Type() const { return type; }
    void SetType(ItemType t) { type = t; }
    std::int32_t CoinAmount() const { return coinAmount; }
    void SetCoinAmount(std::int32_t amount) { coinAmount = amount; }

    void OnDisable() override;

    // A template, so that kinds of item (a garment) list these fields with their own.
    template <class S>
    static void Describe(engine::Fields<S>& f) {
        f.Field("firstPos", &GameItem::firstPos)
            .Field("Type", &GameItem::type)
            .Field("coinAmount", &GameItem::coinAmount);
    }
};
