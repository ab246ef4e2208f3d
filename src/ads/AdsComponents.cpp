/*
 * Binds the advertising component types to the names that scene files use for them; a name changed
 * here no longer matches scenes that were saved with the old one.
 */
#include "ads/AdsComponents.h"

#include "ads/AdListenerAdapter.h"
#include "ads/AdObjectAdapter.h"
#include "ads/AdTiming.h"
#include "ads/HouseAdNetwork.h"
#include "ads/InterestialAdManager.h"
#include "ads/MenuNativeAd.h"
#include "platform/engine/ComponentRegistry.h"

void RegisterAdsComponents() {
    engine::ComponentRegistry& r = engine::ComponentRegistry::Global();
    r.Register<InterestialAdManager>("InterestialAdManager");
    r.Register<AdTiming>("AdTiming");
    r.Register<AdObjectAdapter>("AdObjectAdapter");
    r.Register<AdListenerAdapter>("AdListenerAdapter");
    r.Register<MenuNativeAd>("MenuNativeAd");
    r.Register<HouseAdNetwork>("HouseAdNetwork");
}
