#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/PlayerIdentity.h"
#include "core/Registered.h"
#include "online/ServerTime.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/services/GameBackend.h"

// The game's one front to its backend: the connection (reachability, the title, the device's
// login), the title-data flags of seasonal content and the server time. It lives on the core
// object and connects by itself when it is created.
class ServerSystem : public engine::Component,
                     public PlayerIdentity,
                     public Registered<ServerSystem> {
public:
    using Registered<ServerSystem>::Instance;
    enum class State : std::int32_t { Offline = 0, Connecting = 1, Online = 2 };
    enum class Error : std::int32_t { NoInternet = 0, FailedToConnect = 1 };

    State CurrentState = State::Offline;
    engine::Ref<ServerTime> MyServerTime;
    std::string BackUpTitleID = "koocheh";
    std::string PlayfabID;
    engine::Event<> OnConnectEvent;
    engine::Event<> OnGiftEvent;
    bool GiftUpdated = false;
    std::vector<std::string> Gifts;
    std::function<void()> connect_onSucces;
    std::function<void(Error)> connect_onError;
    // Why the last attempt failed, for a caller that watched it without being its caller.
    Error LastError = Error::NoInternet;

    std::string PlayerId() const override { return PlayfabID; }

    // The backend title id, kept in the plain store.
    static std::string playfabTitleID();
    static void SetPlayfabTitleID(std::string_view id);

    void Awake() override;
    void OnDestroy() override;

    // Exactly one callback runs, later; neither when an attempt is already under way.
    void Connect(std::function<void()> onSucces, std::function<void(Error)> onError);
    void CheckForGifts_Playfab();
    void ConnectToTimeService();
    void CheckForUpdate();
    // The connection's step after the wait for the remote configuration.
    void GetRemoteConfig();

    // The entries of `Gifts` that the title data switches on, in the table's order.
    static std::vector<std::string> FlagsOf(const services::StringMap& titleData);
    static std::string_view ErrorName(Error error);

    static void Describe(engine::Fields<ServerSystem>& f) {
        f.Field("MyServerTime", &ServerSystem::MyServerTime)
            .Field("BackUpTitleID", &ServerSystem::BackUpTitleID)
            .Action("CheckForUpdate", &ServerSystem::CheckForUpdate);
    }

private:
    void CheckReachability();
    void Login(const std::string& titleId);
    void Succeeded();
    void Failed(Error error);
};

template <>
struct engine::EnumNames<ServerSystem::State> {
    static constexpr std::array<std::string_view, 3> names{"Offline", "Connecting", "Online"};
};
