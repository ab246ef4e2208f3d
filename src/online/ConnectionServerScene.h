#pragma once

#include "core/SceneController.h"
#include "online/ServerSystem.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

// The small scene that shows a connecting page while the game connects, opens the menu when it
// is online and an error page (with a retry) when it is not.
class ConnectionServerScene : public SceneController {
public:
    engine::Ref<engine::Text> ErrorText;
    engine::Ref<engine::GameObject> ConnectingObj;
    engine::Ref<engine::GameObject> ErrorPage;

    void Start() override;
    void Connect();

    static void Describe(engine::Fields<ConnectionServerScene>& f) {
        SceneController::Describe(f);
        f.Field("ErrorText", &ConnectionServerScene::ErrorText)
            .Field("ConnectingObj", &ConnectionServerScene::ConnectingObj)
            .Field("ErrorPage", &ConnectionServerScene::ErrorPage)
            .Action("Connect", &ConnectionServerScene::Connect);
    }

private:
    void Succeeded();
    void Failed(ServerSystem::Error error);
};
