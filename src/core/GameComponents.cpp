#include "core/GameComponents.h"

#include "core/CoreComponents.h"
#include "platform/PlatformComponents.h"

void RegisterGameComponents() {
    engine::RegisterPlatformComponents();
    RegisterCoreComponents();
}
