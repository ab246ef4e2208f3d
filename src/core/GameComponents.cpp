#include "core/GameComponents.h"

#include "core/CoreComponents.h"
#include "online/OnlineComponents.h"
#include "platform/PlatformComponents.h"

void RegisterGameComponents() {
    engine::RegisterPlatformComponents();
    RegisterCoreComponents();
    RegisterOnlineComponents();
}
