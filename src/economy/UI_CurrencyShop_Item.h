#pragma once

#include <cstdint>

#include "economy/CurrencyDB.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/Text.h"

// One offer of the shop's chest page: its name, its price and the icon of the currency it is
// priced in. A bought chest pays its coins.
class UI_CurrencyShop_Item : public engine::Component {
public:
    engine::Ref<engine::Text> AmountText;
    engine::Ref<engine::Text> PriceText;
    engine::Ref<engine::Text> RewardText;  // the coins inside; optional
    engine::Ref<engine::GameObject> GemValueObj;
    engine::Ref<engine::GameObject> CoinValueObj;

    void Init(int type, int index, const CurrencyDB::CurrencyBuyPack& pack);
    void OnClick();

    int type() const { return _type; }
    int index() const { return _index; }

    static void Describe(engine::Fields<UI_CurrencyShop_Item>& f) {
        f.Field("AmountText", &UI_CurrencyShop_Item::AmountText)
            .Field("PriceText", &UI_CurrencyShop_Item::PriceText)
            .Field("RewardText", &UI_CurrencyShop_Item::RewardText)
            .Field("GemValueObj", &UI_CurrencyShop_Item::GemValueObj)
            .Field("CoinValueObj", &UI_CurrencyShop_Item::CoinValueObj)
            .Action("OnClick", &UI_CurrencyShop_Item::OnClick);
    }

private:
    int _type = CurrencyDB::kChestType;
    int _index = -1;
};
