/*
 * Gathers the component registration of the platform and the game's modules into one call; a new
 * module's register function is added here.
 */
#include "core/GameComponents.h"

#include "core/CoreComponents.h"
#include "economy/EconomyComponents.h"
#include "menus/MenusComponents.h"
#include "online/OnlineComponents.h"
#include "platform/PlatformComponents.h"
#include "story/StoryComponents.h"

void RegisterGameComponents() {
    engine::RegisterPlatformComponents();
    RegisterCoreComponents();
    RegisterEconomyComponents();
    RegisterMenusComponents();
    RegisterOnlineComponents();
    RegisterStoryComponents();
}
