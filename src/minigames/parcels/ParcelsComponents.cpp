/*
 * Enters six component classes in the registry reached through ComponentRegistry::Global(), each
 * under a string equal to its class name; the strings are separate literals and do not follow a
 * class rename.
 */
#include "minigames/parcels/ParcelsComponents.h"

#include "minigames/parcels/ItemCheckers.h"
#include "minigames/parcels/Order.h"
#include "minigames/parcels/Passengers.h"
#include "platform/engine/ComponentRegistry.h"

void RegisterParcelsComponents() {
    engine::ComponentRegistry& r = engine::ComponentRegistry::Global();
    r.Register<Order>("Order");
    r.Register<Passenger>("Passenger");
    r.Register<PassengerPool>("PassengerPool");
    r.Register<PassengerActivator>("PassengerActivator");
    r.Register<UnknownItemChecker>("UnknownItemChecker");
    r.Register<SuspiciousItemChecker>("SuspiciousItemChecker");
}
