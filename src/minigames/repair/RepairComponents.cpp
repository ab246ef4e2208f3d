/*
 * Ties the component names used by scene data to the repair game's classes, so each string must
 * match that data; RepairButton comes in through RepairMan.h, which declares it.
 */
#include "minigames/repair/RepairComponents.h"

#include "minigames/repair/Meter.h"
#include "minigames/repair/Pipe.h"
#include "minigames/repair/RepairItem.h"
#include "minigames/repair/RepairMan.h"
#include "minigames/repair/Tank.h"
#include "platform/engine/ComponentRegistry.h"

void RegisterRepairComponents() {
    engine::ComponentRegistry& r = engine::ComponentRegistry::Global();
    r.Register<RepairItem>("RepairItem");
    r.Register<Pipe>("Pipe");
    r.Register<Tank>("Tank");
    r.Register<Meter>("Meter");
    r.Register<RepairMan>("RepairMan");
    r.Register<RepairButton>("RepairButton");
}
