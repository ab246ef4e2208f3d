/*
 * Shows one pack of the shop and sells it. Init fills the entry and remembers its type and index;
 * OnClick passes these to CurrencyDB::Buy, whose callback either credits the chest's coins or
 * opens the gem page.
 */
#include "economy/UI_CurrencyShop_Item.h"

#include <algorithm>
#include <cstdint>

#include "core/MathHelper.h"
#include "economy/Amounts.h"
#include "economy/CoinSystem.h"
#include "economy/CurrencyShop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

void UI_CurrencyShop_Item::Init(int type, int index, const CurrencyDB::CurrencyBuyPack& pack) {
    _type = type;
    _index = index;
    if (AmountText) AmountText->text = pack.FarsiName;
    if (PriceText) PriceText->text = MathHelper::GetStringWithComma(pack.Price);
    if (RewardText) RewardText->text = MathHelper::GetStringWithComma(pack.Coins);
    // Both icons go off first, since Init runs again on each refill and the currency may differ.
    if (GemValueObj) GemValueObj->SetActive(false);
    if (CoinValueObj) CoinValueObj->SetActive(false);
    const bool gem = pack.BuyWithCurrency == CurrencyDB::CurrencyType::Gem;
    if (const auto& icon = gem ? GemValueObj : CoinValueObj) icon->SetActive(true);
}

void UI_CurrencyShop_Item::OnClick() {
    const CurrencyDB& table = CurrencyDB::Instance();
    // Copied so that the callback does not depend on this entry still existing.
    const int index = _index;
    table.Buy(_type, index, [index](bool paid) {
        if (!paid) {
            // An unpaid purchase leads to the gem page, whatever currency the pack asks for.
            if (CurrencyShop* shop = CurrencyShop::Instance())
                shop->ShowTab(CurrencyShop::Tab::Gem);
            return;
        }
        const auto& chests = CurrencyDB::Instance().Chests;
        // The table is looked up again here, so the index is checked before use.
        if (index < 0 || static_cast<std::size_t>(index) >= chests.size()) return;
        const std::int32_t coins = chests[static_cast<std::size_t>(index)].Coins;
        if (coins <= 0) return;
        if (CoinSystem* system = CoinSystem::Instance()) {
            system->AddCoin(coins, false);
        } else {
            engine::Log::Error(
                "UI_CurrencyShop_Item: no coin system; the chest's coins go "
                "straight to the balance");
            CoinSystem::SetCoin(economy::SaturatingAdd(CoinSystem::Coin(), coins));
        }
    });
}
