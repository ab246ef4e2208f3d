/*
 * Calls the registration function of the engine layer and then of each game module, so that a
 * single call makes their component types known. It keeps no state and no flag of its own, so what
 * a second call does rests with the functions it calls.
 */
#include "app/GameComponents.h"

#include "addons/AddonsComponents.h"
#include "ads/AdsComponents.h"
#include "core/CoreComponents.h"
#include "device/DeviceComponents.h"
#include "dialogue/DialogueComponents.h"
#include "economy/EconomyComponents.h"
#include "interaction/InteractionComponents.h"
#include "menus/MenusComponents.h"
#include "minigames/MinigamesComponents.h"
#include "online/OnlineComponents.h"
#include "platform/PlatformComponents.h"
#include "platform/engine/ComponentRegistry.h"
#include "promotion/PromotionComponents.h"
#include "story/StoryComponents.h"
#include "street/StreetComponents.h"
#include "text/TextComponents.h"

void RegisterGameComponents() {
    engine::RegisterPlatformComponents();
    RegisterCoreComponents();
    RegisterDeviceComponents();
    RegisterDialogueComponents();
    RegisterEconomyComponents();
    RegisterInteractionComponents();
    RegisterAddonsComponents();
    RegisterAdsComponents();
    RegisterMenusComponents();
    RegisterMinigamesComponents();
    RegisterOnlineComponents();
    RegisterPromotionComponents();
    RegisterStoryComponents();
    RegisterStreetComponents();
    // This module takes the registry to fill as an argument, so the global one is passed by name.
    RegisterTextComponents(engine::ComponentRegistry::Global());
}
