/*
 * Takes the player from the connecting page to the menu, whatever the server does. The flow is one
 * state, waiting_, with waited_ as the seconds spent in it: Connect, Succeeded and Failed enter a
 * stage, and Update watches the current one and applies its time limit. Each way out goes through
 * OpenMenu, which sets Leaving; from then on late answers, retries and clicks do nothing.
 */
#include "online/ConnectionServerScene.h"

#include <string>

#include "core/Scenes.h"
#include "platform/device/DeviceInfo.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/GameBackend.h"

namespace {

// "A problem occurred in the connection with the server" and "The device is not connected to
// the internet".
constexpr const char* kFailedToConnect = "در ارتباط با سرور مشکلی پیش آمد";
constexpr const char* kNoInternet = "دستگاه به اینترنت متصل نیست";

void Show(engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

bool SomethingToReach() {
    return device::DeviceInfo::InternetReachable() && services::GameBackend::Current();
}

}  // namespace

void ConnectionServerScene::Start() {
    SceneController::Start();
    if (!CoreObjectsPresent()) return;
    // Nothing to connect to: straight on to the menu, behind the page that is still black.
    if (!SomethingToReach()) {
        engine::Log::Info("Connection: no backend to reach; the game plays offline");
        OpenMenu();
        return;
    }
    if (ManualBlackPageHiding) HideBlackPage();
    Connect();
}

void ConnectionServerScene::Connect() {
    if (waiting_ == Waiting::Leaving) return;
    Show(ConnectingObj, true);
    Show(ErrorPage, false);
    waited_ = 0;
    ServerSystem* server = ServerSystem::Instance();
    if (!server) return Failed(ServerSystem::Error::NoInternet);
    // The server answers only the caller whose attempt is under way; this scene watches that
    // attempt end instead.
    if (server->CurrentState == ServerSystem::State::Connecting) {
        waiting_ = Waiting::OthersAttempt;
        return;
    }
    // Set before the call: should the answer arrive inside Connect, it moves waiting_ on, and
    // setting Answer afterwards would overwrite that.
    waiting_ = Waiting::Answer;
    // The answer may come after this scene is gone, so the callbacks hold a Ref and test it
    // instead of using a bare this.
    engine::Ref<ConnectionServerScene> self(this);
    server->Connect(
        [self] {
            if (self) self->Succeeded();
        },
        [self](ServerSystem::Error error) {
            if (self) self->Failed(error);
        });
}

void ConnectionServerScene::Update() {
    if (waiting_ == Waiting::Nothing || waiting_ == Waiting::Leaving) return;
    waited_ += engine::Time::unscaledDeltaTime();
    // While the other attempt is still connecting, control falls through to the LongestWait test
    // at the end.
    if (waiting_ == Waiting::OthersAttempt) {
        const ServerSystem* server = ServerSystem::Instance();
        if (!server) return Failed(ServerSystem::Error::NoInternet);
        if (server->CurrentState == ServerSystem::State::Online) return Succeeded();
        if (server->CurrentState == ServerSystem::State::Offline) return Failed(server->LastError);
    }
    if (waiting_ == Waiting::Notice) {
        if (waited_ >= NoticeSeconds) OpenMenu();
        return;
    }
    if (waiting_ == Waiting::Flags) {
        const ServerSystem* server = ServerSystem::Instance();
        // A server object that has gone can bring no flags, so that ends the wait as well.
        if (!server || server->GiftUpdated || waited_ >= FlagsWait) OpenMenu();
        return;
    }
    if (waited_ >= LongestWait) {
        engine::Log::Info("Connection: no answer in " +
                          std::to_string(static_cast<int>(LongestWait)) +
                          " s; the menu opens and the connection goes on");
        OpenMenu();
    }
}

void ConnectionServerScene::PlayOffline() {
    OpenMenu();
}

void ConnectionServerScene::Succeeded() {
    if (waiting_ == Waiting::Leaving) return;
    const ServerSystem* server = ServerSystem::Instance();
    if (flagsComing_ && server && !server->GiftUpdated) {
        waiting_ = Waiting::Flags;
        // The flags get a count of their own: with the default FlagsWait of 3, an answer after 5 s
        // can hold the menu back until about 8 s.
        waited_ = 0;
        return;
    }
    OpenMenu();
}

void ConnectionServerScene::Failed(ServerSystem::Error error) {
    if (waiting_ == Waiting::Leaving) return;
    Show(ConnectingObj, false);
    Show(ErrorPage, true);
    if (ErrorText) {
        // Each error other than FailedToConnect reads as no internet, including the missing
        // ServerSystem that Connect and Update report.
        ErrorText->SetText(error == ServerSystem::Error::FailedToConnect ? kFailedToConnect
                                                                         : kNoInternet);
    }
    waiting_ = Waiting::Notice;
    waited_ = 0;
    flagsComing_ = false;
}

void ConnectionServerScene::OpenMenu() {
    if (waiting_ == Waiting::Leaving) return;
    waiting_ = Waiting::Leaving;
    Scenes::Load(SceneEnum::Menu, true);
}
