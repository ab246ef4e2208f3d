/*
 * Enters the laundry's component classes in the global registry, each under a string name. The
 * strings stand apart from the C++ names, so renaming a class leaves its registered name as it
 * was.
 */
#include "minigames/laundry/LaundryComponents.h"

#include "minigames/laundry/LaundryGameItem.h"
#include "minigames/laundry/LaundryItemActor.h"
#include "minigames/laundry/LaundryOrder.h"
#include "minigames/laundry/LaundryPlayer.h"
#include "minigames/laundry/OrderSprite.h"
#include "platform/engine/ComponentRegistry.h"

void RegisterLaundryComponents() {
    engine::ComponentRegistry& r = engine::ComponentRegistry::Global();
    r.Register<LaundryOrder>("LaundryOrder");
    r.Register<LaundryItemActor>("LaundryItemActor");
    r.Register<LaundryGameItem>("LaundryGameItem");
    r.Register<LaundryPlayer>("LaundryPlayer");
    r.Register<OrderSprite>("OrderSprite");
    r.Register<DialougePanel>("DialougePanel");
}
