/*
 * Drives the shop window. Requests from the hook and from page buttons go through ShowTab, which
 * activates the window and then hands over to SetCurrentTab; the tab buttons call SetCurrentTab
 * directly. That method swaps the pages, repaints the tab row and, for the chest page, refills the
 * chest entries from CurrencyDB.
 */
#include "economy/CurrencyShop.h"

#include "core/MainMusic.h"
#include "core/MathHelper.h"
#include "economy/CoinSystem.h"
#include "economy/CurrencyShopHook.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

void CurrencyShop::Awake() {
    Register(*this);
    // Gem opens the gem page and any other currency falls to the coin page.
    CurrencyShopHook::Register(*this, [this](CurrencyDB::CurrencyType page) {
        ShowTab(page == CurrencyDB::CurrencyType::Gem ? Tab::Gem : Tab::Coin);
    });
}

void CurrencyShop::Start() {
    if (_window) _window->SetActive(false);
}

void CurrencyShop::OnDestroy() {
    CurrencyShopHook::Unregister(*this);
    Unregister(*this);
}

bool CurrencyShop::IsOpen() const {
    // Tests the whole hierarchy, so a window under an inactive parent counts as closed.
    return _window && _window->activeInHierarchy();
}

void CurrencyShop::Update() {
    if (!IsOpen()) return;
    if (CoinBalanceText) CoinBalanceText->text = MathHelper::GetStringWithComma(CoinSystem::Coin());
    if (GemBalanceText) GemBalanceText->text = MathHelper::GetStringWithComma(CoinSystem::Gem());
}

void CurrencyShop::ShowTab(Tab tab) {
    if (_window) _window->SetActive(true);
    SetCurrentTab(tab);
}

void CurrencyShop::OpenTab(std::int32_t tab) {
    // Checked before the cast, so ShowTab gets one of the four pages: 4 is logged and leaves the
    // window as it was. The bound relies on Free being the last value.
    if (tab < 0 || tab > static_cast<std::int32_t>(Tab::Free)) {
        engine::Log::Error("CurrencyShop: no page " + std::to_string(tab));
        return;
    }
    ShowTab(static_cast<Tab>(tab));
}

engine::GameObject* CurrencyShop::Page(Tab tab) const {
    switch (tab) {
        case Tab::Coin:
            return CoinTab.Get();
        case Tab::Gem:
            return GemTab.Get();
        case Tab::Chest:
            return ChestTab.Get();
        case Tab::Free:
            return FreeTab.Get();
    }
    return nullptr;
}

void CurrencyShop::SetCurrentTab(Tab tab) {
    // Compared before _currentTab is overwritten, so choosing the current tab again makes no
    // click.
    if (tab != _currentTab)
        if (MainMusic* music = MainMusic::Instance()) music->Click();
    _currentTab = tab;
    RefreshButtons(tab);
    for (const Tab each : {Tab::Coin, Tab::Gem, Tab::Chest, Tab::Free})
        if (engine::GameObject* page = Page(each); page && each != tab) page->SetActive(false);
    if (engine::GameObject* page = Page(tab)) page->SetActive(true);
    // Refilled on each selection, even when the chest page is already current.
    if (tab == Tab::Chest) RefreshChestItems();
}

void CurrencyShop::RefreshButtons(Tab tab) {
    for (const auto& button : TabButtons)
        if (button) button->Refresh(tab);
}

void CurrencyShop::RefreshChestItems() {
    const auto& chests = CurrencyDB::Instance().Chests;
    for (std::size_t i = 0; i < ChestTab_ItemButtons.size(); ++i) {
        UI_CurrencyShop_Item* item = ChestTab_ItemButtons[i].Get();
        if (!item) continue;
        // An entry without a chest of its own would sell what the table does not hold.
        if (i >= chests.size()) {
            engine::Log::Error("CurrencyShop: entry " + std::to_string(i) +
                               " has no chest in the table; it is hidden");
            item->gameObject().SetActive(false);
            continue;
        }
        // An earlier pass may have hidden this entry.
        item->gameObject().SetActive(true);
        item->Init(CurrencyDB::kChestType, static_cast<int>(i), chests[i]);
    }
}

void CurrencyShop::OnCloseClick() {
    if (_window) _window->SetActive(false);
}
