#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/Registered.h"
#include "economy/CurrencyShop_TabButton.h"
#include "economy/UI_CurrencyShop_Item.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/Text.h"

// The currency shop: one window with a row of tab buttons and one page per tab, hidden until
// a page is asked for. It lives with the core objects, so every scene that runs short of
// coins or gems reaches it through CurrencyShopHook.
class CurrencyShop : public engine::Component, public Registered<CurrencyShop> {
public:
    using Tab = CurrencyShopTab;

    engine::Ref<engine::GameObject> _window;
    engine::Ref<engine::GameObject> CoinTab;
    engine::Ref<engine::GameObject> GemTab;
    engine::Ref<engine::GameObject> ChestTab;
    engine::Ref<engine::GameObject> FreeTab;
    std::vector<engine::Ref<CurrencyShop_TabButton>> TabButtons;
    // One entry per chest; the table must hold at least as many chests.
    std::vector<engine::Ref<UI_CurrencyShop_Item>> ChestTab_ItemButtons;
    // The balances in the window's header, kept current while it is open; optional.
    engine::Ref<engine::Text> CoinBalanceText;
    engine::Ref<engine::Text> GemBalanceText;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ShowTab(Tab tab);
    Tab CurrentTab() const { return _currentTab; }
    void SetCurrentTab(Tab tab);
    void RefreshButtons(Tab tab);
    void RefreshChestItems();
    void OnCloseClick();
    bool IsOpen() const;

    // For buttons inside the pages: the page by its number (Coin 0, Gem 1, Chest 2, Free 3).
    void OpenTab(std::int32_t tab);

    static void Describe(engine::Fields<CurrencyShop>& f) {
        f.Field("_window", &CurrencyShop::_window)
            .Field("CoinTab", &CurrencyShop::CoinTab)
            .Field("GemTab", &CurrencyShop::GemTab)
            .Field("ChestTab", &CurrencyShop::ChestTab)
            .Field("FreeTab", &CurrencyShop::FreeTab)
            .Field("TabButtons", &CurrencyShop::TabButtons)
            .Field("ChestTab_ItemButtons", &CurrencyShop::ChestTab_ItemButtons)
            .Field("CoinBalanceText", &CurrencyShop::CoinBalanceText)
            .Field("GemBalanceText", &CurrencyShop::GemBalanceText)
            .Action("OnCloseClick", &CurrencyShop::OnCloseClick)
            .Action("OpenTab", &CurrencyShop::OpenTab);
    }

private:
    engine::GameObject* Page(Tab tab) const;

    Tab _currentTab = Tab::Coin;
};
