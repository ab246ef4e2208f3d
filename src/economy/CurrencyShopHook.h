#pragma once

#include <functional>

#include "economy/CurrencyDB.h"
#include "platform/engine/Component.h"

// The way into the currency shop for code that must not depend on the shop itself: the shop
// registers its page opener while it is loaded, and callers find nothing to open otherwise.
class CurrencyShopHook {
public:
    using ShowTabFn = std::function<void(CurrencyDB::CurrencyType page)>;

    // One shop at a time; a later registration replaces an earlier one. The opener is dropped
    // when `shop` is destroyed.
    static void Register(engine::Component& shop, ShowTabFn showTab);
    static void Unregister(const engine::Component& shop);
    // Opens the shop on the page of `page`; false, doing nothing, when no shop is loaded.
    static bool ShowTab(CurrencyDB::CurrencyType page);
    static bool HasShop();
    static void Reset();
};
