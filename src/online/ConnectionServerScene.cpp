#include "online/ConnectionServerScene.h"

#include "core/Scenes.h"

namespace {

// Display form.
constexpr const char* kFailedToConnect = "ﺪﻣﺁ ﺶﯿﭘ ﯽﻠﻜﺸﻣ ﺭﻭﺮﺳ ﺎﺑ ﻁﺎﺒﺗﺭﺍ ﺭﺩ";
constexpr const char* kNoInternet = "ﺖﺴﯿﻧ ﻞﺼﺘﻣ ﺖﻧﺮﺘﻨﯾﺍ ﻪﺑ ﻩﺎﮕﺘﺳﺩ";

void Show(engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

}  // namespace

void ConnectionServerScene::Start() {
    SceneController::Start();
    if (!CoreObjectsPresent()) return;
    Connect();
}

void ConnectionServerScene::Connect() {
    Show(ConnectingObj, true);
    Show(ErrorPage, false);
    ServerSystem* server = ServerSystem::Instance();
    if (!server) return Failed(ServerSystem::Error::NoInternet);
    engine::Ref<ConnectionServerScene> self(this);
    server->Connect(
        [self] {
            if (self) self->Succeeded();
        },
        [self](ServerSystem::Error error) {
            if (self) self->Failed(error);
        });
}

void ConnectionServerScene::Succeeded() {
    Show(ConnectingObj, false);
    Show(ErrorPage, false);
    Scenes::Load(SceneEnum::Menu, true);
}

void ConnectionServerScene::Failed(ServerSystem::Error error) {
    Show(ConnectingObj, false);
    Show(ErrorPage, true);
    if (ErrorText) {
        ErrorText->text = error == ServerSystem::Error::FailedToConnect ? kFailedToConnect : kNoInternet;
    }
}
