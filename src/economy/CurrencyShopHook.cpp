/*
 * Holds one shop and its page opener in a static slot, which ShowTab checks before calling.
 */
#include "economy/CurrencyShopHook.h"

#include <utility>

#include "platform/engine/Ref.h"

namespace {

struct Registered {
    engine::Ref<engine::Component> shop;
    CurrencyShopHook::ShowTabFn showTab;
};

Registered& State() {
    static Registered state;
    return state;
}

}  // namespace

void CurrencyShopHook::Register(engine::Component& shop, ShowTabFn showTab) {
    State() = {engine::Ref<engine::Component>(shop), std::move(showTab)};
}

void CurrencyShopHook::Unregister(const engine::Component& shop) {
    // Only the registered shop can clear the slot, so an older shop unloading late leaves its
    // replacement in place.
    if (State().shop.Get() == &shop) Reset();
}

bool CurrencyShopHook::HasShop() {
    // Both are needed: the reference empties when the shop is destroyed, and calling an empty
    // opener would throw.
    return State().shop && State().showTab;
}

bool CurrencyShopHook::ShowTab(CurrencyDB::CurrencyType page) {
    if (!HasShop()) return false;
    // A copy, so a shop that unregisters while opening does not destroy the running opener.
    const ShowTabFn showTab = State().showTab;
    showTab(page);
    return true;
}

void CurrencyShopHook::Reset() {
    State() = {};
}
