#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/CurrencyType.h"
#include "core/Registered.h"
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

// The game's front to the analytics service: turns checkpoints reached and currency gained or
// spent into the service's progression and resource events. The operations are static so that
// a report never depends on the component being loaded; they go to
// services::Analytics::Client().
class EventCollector : public engine::Component, public Registered<EventCollector> {
public:
    // Item kinds, sent to the service by name.
    enum class ResourceItem : std::int32_t {
        TryAgain = 0,
        Car = 1,
        Sticker = 2,
        Hood = 3,
        Spoiler = 4,
        CarColor = 5,
        Music = 6,
        Horn = 7,
        SpecialItem = 8,
        Driver = 9,
        StartGamePowerUp = 10,
        Reward = 11,
        Consumable = 12,
        SkipQuest = 13,
        TrafficPenalty = 14,
        LootBoxSlut = 15,
        LootBoxChest = 16,
        Purchase = 17,
    };

    void Awake() override;
    void OnDestroy() override;

    // Progression start with levels episode and checkpoint, in decimal.
    static void ReachCheckPoint(int32_t episode, int32_t checkpoint);
    // Resource event, flow source (a gain) or sink (a spending). Nothing is sent for a currency
    // other than Coin and Gem.
    static void AddCurrency(CurrencyType type, ResourceItem cuz, int32_t value,
                            std::string_view cuzItemID);
    static void UseCurrency(CurrencyType type, ResourceItem cuz, int32_t value,
                            std::string_view cuzItemID);
    // Progression start with three levels.
    static void StartLevel(std::string_view levelName, std::string_view weather,
                           std::string_view carName);
    // Progression fail with levels exitType, gameTime and coin.
    static void EndLevel(std::string_view exitType, int32_t gameTime, int32_t coin);
    // Design event "TryAgain:" + type.
    static void TryAgain(std::string_view typeOfTryAgain);
    // Ad events: a request, and the outcome of a show. `resul` is the ad manager's result
    // (Failed 0, CancelledByUser 1, Showed 2, Installed 3, ReachLimit 4).
    static void RequestForWatchAd(std::string_view companyName, std::string_view place,
                                  bool WithReward);
    static void WatchedAd(std::string_view companyName, std::string_view place, bool WithReward,
                          std::int32_t resul);

    static std::string_view ResourceItemName(ResourceItem item);

    static void Describe(engine::Fields<EventCollector>& /*f*/) {}
};

template <>
struct engine::EnumNames<EventCollector::ResourceItem> {
    static constexpr std::array<std::string_view, 18> names{
        "TryAgain",   "Car",       "Sticker",        "Hood",        "Spoiler",          "CarColor",
        "Music",      "Horn",      "SpecialItem",    "Driver",      "StartGamePowerUp", "Reward",
        "Consumable", "SkipQuest", "TrafficPenalty", "LootBoxSlut", "LootBoxChest",     "Purchase"};
};
