/*
 * Enters three device components in the global component registry, each under its class name as
 * text.
 */
#include "device/DeviceComponents.h"

#include "device/AndroidBridge.h"
#include "device/FootBoys.h"
#include "device/OfflineWorker.h"
#include "platform/engine/ComponentRegistry.h"

void RegisterDeviceComponents() {
    engine::ComponentRegistry& r = engine::ComponentRegistry::Global();
    r.Register<AndroidBridge>("AndroidBridge");
    r.Register<OfflineWorker>("OfflineWorker");
    r.Register<FootBoys>("FootBoys");
}
