/*
 * Puts EventCollector into the global component registry under its own class name.
 */
#include "online/OnlineComponents.h"

#include "online/EventCollector.h"
#include "platform/engine/ComponentRegistry.h"

void RegisterOnlineComponents() {
    engine::ComponentRegistry& r = engine::ComponentRegistry::Global();
    r.Register<EventCollector>("EventCollector");
}
