/*
 * Binds each economy component type to a name in the engine's global registry. CoinText is
 * declared in PlayerWallet.h and CurrencyShop_TabButton comes in through CurrencyShop.h, which is
 * why neither has an include of its own.
 */
#include "economy/EconomyComponents.h"

#include "economy/Coin.h"
#include "economy/CoinCircleRotator.h"
#include "economy/CoinPool.h"
#include "economy/CoinSystem.h"
#include "economy/CoinSystem_AddNumber.h"
#include "economy/CoinVisualizer.h"
#include "economy/CoinVisualizer_Coin.h"
#include "economy/CurrencyShop.h"
#include "economy/CurrencyShop_FreeTab.h"
#include "economy/PlayerWallet.h"
#include "economy/TestCoin.h"
#include "economy/UI_CurrencyShop_Item.h"
#include "platform/engine/ComponentRegistry.h"

void RegisterEconomyComponents() {
    engine::ComponentRegistry& r = engine::ComponentRegistry::Global();
    // Each string repeats its class name exactly. A new component needs its own line here, and
    // renaming a class leaves its string unchanged unless both are edited.
    r.Register<CoinSystem>("CoinSystem");
    r.Register<CoinSystem_AddNumber>("CoinSystem_AddNumber");
    r.Register<CoinText>("CoinText");
    r.Register<CoinVisualizer>("CoinVisualizer");
    r.Register<CoinVisualizer_Coin>("CoinVisualizer_Coin");
    r.Register<Coin>("Coin");
    r.Register<CoinPool>("CoinPool");
    r.Register<CoinCircleRotator>("CoinCircleRotator");
    r.Register<TestCoin>("TestCoin");
    r.Register<PlayerWallet>("PlayerWallet");
    r.Register<CurrencyShop>("CurrencyShop");
    r.Register<CurrencyShop_TabButton>("CurrencyShop_TabButton");
    r.Register<UI_CurrencyShop_Item>("UI_CurrencyShop_Item");
    r.Register<CurrencyShop_FreeTab>("CurrencyShop_FreeTab");
}
