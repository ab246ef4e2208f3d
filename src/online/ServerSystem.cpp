/*
 * Connects the game to its backend in timed steps: Connect waits, CheckReachability finds the
 * title, Login signs the device in, and Succeeded or Failed ends the attempt through the stored
 * callbacks. CurrentState gates this, so one attempt runs at a time and title data is requested
 * only when Online. Awake starts an attempt whose success raises OnConnectEvent, then asks for the
 * seasonal flags and the time.
 */
#include "online/ServerSystem.h"

#include "core/SavedKeys.h"
#include "online/ServerUpdate.h"
#include "platform/device/DeviceInfo.h"
#include "platform/engine/Log.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/store/Preferences.h"

namespace {

constexpr float kReachabilityWait = 1;
constexpr float kRemoteConfigWait = 4;

// The digit may stand anywhere in the value, so "12" is on for both '1' and '2'; a missing key is
// off.
bool On(const services::StringMap& data, std::string_view key, char digit) {
    const auto it = data.find(key);
    return it != data.end() && it->second.find(digit) != std::string::npos;
}

}  // namespace

std::string ServerSystem::playfabTitleID() {
    return store::Preferences::Plain().GetString(SavedKeys::playfabTitleID, "");
}

void ServerSystem::SetPlayfabTitleID(std::string_view id) {
    store::Preferences::Plain().SetString(SavedKeys::playfabTitleID, id);
}

std::string_view ServerSystem::ErrorName(Error error) {
    return error == Error::NoInternet ? "NoInternet" : "FailedToConnect";
}

void ServerSystem::Awake() {
    if (Registered<ServerSystem>::Register(*this)) {
        PlayerIdentity::Register(*this);
    }
    Connect(
        [this] {
            OnConnectEvent.Raise();
            CheckForGifts_Playfab();
            ConnectToTimeService();
        },
        [](Error error) {
            engine::Log::Info("Connection Failed... : " + std::string(ErrorName(error)));
        });
}

void ServerSystem::OnDestroy() {
    PlayerIdentity::Unregister(*this);
    Registered<ServerSystem>::Unregister(*this);
}

// During an attempt the first caller's callbacks stay and the new pair is dropped. When already
// Online, onSucces runs before this call returns. Either callback may be null.
void ServerSystem::Connect(std::function<void()> onSucces, std::function<void(Error)> onError) {
    if (CurrentState == State::Connecting) return;
    if (CurrentState == State::Online) {
        if (onSucces) onSucces();
        return;
    }
    CurrentState = State::Connecting;
    connect_onSucces = std::move(onSucces);
    connect_onError = std::move(onError);
    Invoke(kReachabilityWait, [this] { CheckReachability(); });
}

void ServerSystem::CheckReachability() {
    if (!device::DeviceInfo::InternetReachable() || !services::GameBackend::Current()) {
        Failed(Error::NoInternet);
        return;
    }
    // The analytics service knows the game by its default title.
    services::Analytics::Client().Initialize({BackUpTitleID, ""});
    const std::string titleId = playfabTitleID();
    if (!titleId.empty()) {
        Login(titleId);
    } else {
        Invoke(kRemoteConfigWait, [this] { GetRemoteConfig(); });
    }
}

void ServerSystem::GetRemoteConfig() {
    // The state can change during the wait, so a title is stored and used only while the attempt
    // is still Connecting.
    if (CurrentState != State::Connecting) return;
    std::string titleId =
        services::Analytics::Client().GetRemoteConfigsValueAsString("CServer", "");
    if (titleId.empty()) titleId = BackUpTitleID;
    // The fallback title is stored too, so a later attempt goes straight from CheckReachability to
    // Login, without the remote configuration or its wait.
    SetPlayfabTitleID(titleId);
    Login(titleId);
}

void ServerSystem::Login(const std::string& titleId) {
    engine::Log::Info("Playfab title id: " + titleId);
    services::GameBackend* backend = services::GameBackend::Current();
    if (!backend) return Failed(Error::NoInternet);
    backend->SetTitleId(titleId);
    backend->LoginWithCustomID(
        *this, device::DeviceInfo::UniqueIdentifier(),
        [this](const std::string& playerId) {
            PlayfabID = playerId;
            Succeeded();
        },
        [this](const std::string& message) {
            engine::Log::Error("HTTP Error: login: " + message);
            Failed(Error::FailedToConnect);
        });
}

void ServerSystem::Succeeded() {
    CurrentState = State::Online;
    // Both members are cleared before the callback runs; cleared afterwards, they would wipe the
    // pair of a callback that calls Connect again. The state is set first because
    // CheckForGifts_Playfab, called from Awake's callback, needs Online.
    auto done = std::move(connect_onSucces);
    connect_onSucces = nullptr;
    connect_onError = nullptr;
    if (done) done();
}

void ServerSystem::Failed(Error error) {
    // Set before the callback so that it can retry at once: Connect ignores calls while the state
    // is Connecting.
    CurrentState = State::Offline;
    LastError = error;
    auto done = std::move(connect_onError);
    connect_onSucces = nullptr;
    connect_onError = nullptr;
    if (done) done(error);
}

std::vector<std::string> ServerSystem::FlagsOf(const services::StringMap& data) {
    std::vector<std::string> flags;
    for (const char* key : {"DerbyGift", "RamadanEvent", "EidyOffer", "Nowruz"}) {
        if (On(data, key, '1')) flags.emplace_back(key);
    }
    for (const std::string key : {"WantedPoster", "WantedShow"}) {
        // The first matching digit ends the search, so a key adds at most one flag, numbered from
        // 0: WantedShow "2" gives "WantedShow1", and "31" gives "WantedShow0".
        for (const char digit : {'1', '2', '3'}) {
            if (On(data, key, digit)) {
                flags.push_back(key + std::to_string(digit - '1'));
                break;
            }
        }
    }
    return flags;
}

void ServerSystem::CheckForGifts_Playfab() {
    if (CurrentState != State::Online) return;
    services::GameBackend* backend = services::GameBackend::Current();
    if (!backend) return;
    backend->GetTitleData(
        *this,
        [this](const services::StringMap& data) {
            GiftUpdated = true;
            // Replaced before the event so that listeners read the new list; after an error the
            // old list stays.
            Gifts = FlagsOf(data);
            OnGiftEvent.Raise();
        },
        [](const std::string& message) {
            engine::Log::Error("Got error getting titleData:" + message);
        });
}

void ServerSystem::ConnectToTimeService() {
    ServerTime* time = MyServerTime.Get();
    if (!time) return;
    time->GetTime([](DateTime now) { engine::Log::Info("Time: " + ServerTime::Format(now)); },
                  [](const std::string&) {});
}

void ServerSystem::CheckForUpdate() {
    ServerUpdate::CheckUpdates([this](bool haveUpdate, bool force) {
        ServerUpdate::ShowPrompt(*this, haveUpdate, force);
    });
}
