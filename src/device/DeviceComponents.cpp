#include "device/DeviceComponents.h"

#include "device/AndroidBridge.h"
#include "platform/engine/ComponentRegistry.h"

void RegisterDeviceComponents() {
    engine::ComponentRegistry& r = engine::ComponentRegistry::Global();
    r.Register<AndroidBridge>("AndroidBridge");
}
