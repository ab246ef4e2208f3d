/*
 * Ties the string names of the online components to their C++ types in the engine's global
 * registry, through one call to RegisterOnlineComponents.
 */
#include "online/OnlineComponents.h"

#include "online/ConnectionServerScene.h"
#include "online/EventCollector.h"
#include "online/Gifts.h"
#include "online/Nowruz.h"
#include "online/ServerSystem.h"
#include "online/ServerTime.h"
#include "platform/engine/ComponentRegistry.h"

void RegisterOnlineComponents() {
    engine::ComponentRegistry& r = engine::ComponentRegistry::Global();
    r.Register<EventCollector>("EventCollector");
    r.Register<ServerSystem>("ServerSystem");
    r.Register<ServerTime>("ServerTime");
    r.Register<Nowruz>("Nowruz");
    r.Register<ConnectionServerScene>("ConnectionServerScene");
    // Types from the NorvaGames namespace carry it in their name, joined by a dot; the global ones
    // above use the bare class name.
    r.Register<NorvaGames::FetchGifts>("NorvaGames.FetchGifts");
    r.Register<NorvaGames::Phone>("NorvaGames.Phone");
    r.Register<NorvaGames::GiftsWindow>("NorvaGames.GiftsWindow");
    r.Register<NorvaGames::GiftSection>("NorvaGames.GiftSection");
    r.Register<NorvaGames::GiftGrants>("NorvaGames.GiftGrants");
}
