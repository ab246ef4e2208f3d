#include "economy/EconomyComponents.h"

#include "economy/CoinSystem.h"
#include "economy/CoinSystem_AddNumber.h"
#include "economy/PlayerWallet.h"
#include "platform/engine/ComponentRegistry.h"

void RegisterEconomyComponents() {
    engine::ComponentRegistry& r = engine::ComponentRegistry::Global();
    r.Register<CoinSystem>("CoinSystem");
    r.Register<CoinSystem_AddNumber>("CoinSystem_AddNumber");
    r.Register<CoinText>("CoinText");
    r.Register<PlayerWallet>("PlayerWallet");
}
