/*
 * Ties each promotion component class to a dotted type name in the engine's global registry.
 */
#include "promotion/PromotionComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "promotion/PromoteSystem.h"

// Registration happens in this call, not during static initialisation, so it must precede any
// lookup by these names.
void RegisterPromotionComponents() {
    engine::ComponentRegistry& r = engine::ComponentRegistry::Global();
    r.Register<TaveliPT::PromoteSystem>("TaveliPT.PromoteSystem");
    r.Register<TaveliPT::PromoteBridge>("TaveliPT.PromoteBridge");
    r.Register<TaveliPT::PromoteBanner>("TaveliPT.PromoteBanner");
    r.Register<TaveliPT::PromoteStore>("TaveliPT.PromoteStore");
    r.Register<TaveliPT::PromoteStoreButton>("TaveliPT.PromoteStoreButton");
    r.Register<TaveliPT::PromoteMenuButton>("TaveliPT.PromoteMenuButton");
}
