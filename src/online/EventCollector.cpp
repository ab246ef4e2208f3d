/*
 * Turns game moments into analytics events. Each report fills one progression, resource, design or
 * ad event on the spot and hands it to the shared client; nothing is kept or batched here. Gains
 * and spendings share SendResource and differ in the flow passed in, while ad requests and ad
 * outcomes share SendAd and differ in the action.
 */
#include "online/EventCollector.h"

#include <string>

#include "platform/services/AnalyticsClient.h"

namespace {

// The currency's name, or empty for a value outside the enumeration (a cast from a bad int).
std::string_view CurrencyName(CurrencyType type) {
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when a currency is added. Until the new one has a name, SendResource drops its events.
    switch (type) {
        case CurrencyType::Coin:
            return "Coin";
        case CurrencyType::Gem:
            return "Gem";
    }
    return {};
}

void SendResource(services::ResourceFlow flow, CurrencyType type, EventCollector::ResourceItem cuz,
                  int32_t value, std::string_view cuzItemID) {
    const std::string_view currency = CurrencyName(type);
    if (currency.empty()) return;
    services::ResourceEvent e;
    e.flow = flow;
    e.currency = std::string(currency);
    // The amount goes out exactly as passed in and the direction lies in flow alone: a spending
    // reported as 500 is sent as Sink with 500.
    e.amount = value;
    e.itemType = std::string(EventCollector::ResourceItemName(cuz));
    e.itemId = std::string(cuzItemID);
    services::Analytics::Client().AddResourceEvent(e);
}

}  // namespace

void EventCollector::Awake() {
    // Paired with Unregister in OnDestroy, so that the registration ends with the component.
    Register(*this);
}

void EventCollector::OnDestroy() {
    Unregister(*this);
}

std::string_view EventCollector::ResourceItemName(ResourceItem item) {
    const auto& names = engine::EnumNames<ResourceItem>::names;
    // A negative value becomes a huge index, so one test covers both ends: 14 gives
    // TrafficPenalty, while 18 and -1 give Undefined.
    const auto i = static_cast<std::size_t>(item);
    return i < names.size() ? names[i] : std::string_view("Undefined");
}

void EventCollector::ReachCheckPoint(int32_t episode, int32_t checkpoint) {
    services::ProgressionEvent e;
    e.status = services::ProgressionStatus::Start;
    e.levels = {std::to_string(episode), std::to_string(checkpoint)};
    services::Analytics::Client().AddProgressionEvent(e);
}

void EventCollector::AddCurrency(CurrencyType type, ResourceItem cuz, int32_t value,
                                 std::string_view cuzItemID) {
    SendResource(services::ResourceFlow::Source, type, cuz, value, cuzItemID);
}

void EventCollector::UseCurrency(CurrencyType type, ResourceItem cuz, int32_t value,
                                 std::string_view cuzItemID) {
    SendResource(services::ResourceFlow::Sink, type, cuz, value, cuzItemID);
}

void EventCollector::StartLevel(std::string_view levelName, std::string_view weather,
                                std::string_view carName) {
    services::ProgressionEvent e;
    e.status = services::ProgressionStatus::Start;
    e.levels = {std::string(levelName), std::string(weather), std::string(carName)};
    services::Analytics::Client().AddProgressionEvent(e);
}

void EventCollector::EndLevel(std::string_view exitType, int32_t gameTime, int32_t coin) {
    services::ProgressionEvent e;
    // The status is Fail whatever the exit type; the first level is what tells one ending from
    // another.
    e.status = services::ProgressionStatus::Fail;
    e.levels = {std::string(exitType), std::to_string(gameTime), std::to_string(coin)};
    services::Analytics::Client().AddProgressionEvent(e);
}

void EventCollector::TryAgain(std::string_view typeOfTryAgain) {
    services::Analytics::Client().AddDesignEvent({"TryAgain:" + std::string(typeOfTryAgain)});
}

namespace {

void SendAd(services::AdAction action, std::string_view companyName, std::string_view place,
            bool withReward) {
    services::AdEvent e;
    e.action = action;
    e.type = withReward ? services::AdType::RewardedVideo : services::AdType::Interstitial;
    e.network = std::string(companyName);
    e.placement = std::string(place);
    services::Analytics::Client().AddAdEvent(e);
}

}  // namespace

void EventCollector::RequestForWatchAd(std::string_view companyName, std::string_view place,
                                       bool WithReward) {
    SendAd(services::AdAction::Request, companyName, place, WithReward);
}

void EventCollector::WatchedAd(std::string_view companyName, std::string_view place,
                               bool WithReward, std::int32_t resul) {
    // Results outside 0 to 3 keep Undefined and are still sent: 1 goes out as FailedShow, 2 as
    // RewardReceived, 4 as Undefined.
    services::AdAction action = services::AdAction::Undefined;
    if (resul == 0 || resul == 1) action = services::AdAction::FailedShow;
    if (resul == 2 || resul == 3) action = services::AdAction::RewardReceived;
    SendAd(action, companyName, place, WithReward);
}
