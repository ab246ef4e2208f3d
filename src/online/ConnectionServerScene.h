#pragma once

#include "core/SceneController.h"
#include "online/ServerSystem.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

// The small scene between the splash and the menu: a connecting page while the game connects,
// then the menu. Once connected it waits up to `FlagsWait` for the title-data flags of the
// start-up connection, so that the menu's seasonal content sees them. Offline is ordinary play,
// so the menu always comes: at once when the game has no backend to reach, after a short notice
// on the error page (whose retry connects again) when the connection fails, and after
// `LongestWait` when the backend does not answer (the connection goes on behind the menu).
class ConnectionServerScene : public SceneController {
public:
    engine::Ref<engine::Text> ErrorText;
    engine::Ref<engine::GameObject> ConnectingObj;
    engine::Ref<engine::GameObject> ErrorPage;
    // Seconds the error page is shown before the menu comes by itself.
    float NoticeSeconds = 3;
    // Seconds the connecting page waits for an answer, and then for the flags.
    float LongestWait = 8;
    float FlagsWait = 3;

    void Start() override;
    void Update() override;
    // Shows the connecting page and connects; bound to the error page's retry button.
    void Connect();
    // Bound to the error page's other button: the menu, now.
    void PlayOffline();

    static void Describe(engine::Fields<ConnectionServerScene>& f) {
        SceneController::Describe(f);
        f.Field("ErrorText", &ConnectionServerScene::ErrorText)
            .Field("ConnectingObj", &ConnectionServerScene::ConnectingObj)
            .Field("ErrorPage", &ConnectionServerScene::ErrorPage)
            .Field("NoticeSeconds", &ConnectionServerScene::NoticeSeconds)
            .Field("LongestWait", &ConnectionServerScene::LongestWait)
            .Field("FlagsWait", &ConnectionServerScene::FlagsWait)
            .Action("Connect", &ConnectionServerScene::Connect)
            .Action("PlayOffline", &ConnectionServerScene::PlayOffline);
    }

private:
    enum class Waiting {
        Nothing,
        Answer,         // to our own Connect
        OthersAttempt,  // an attempt already under way (the start-up connection) ends
        Flags,          // the start-up connection's flags arrive
        Notice,         // the error page's time is up
        Leaving,        // the menu is being loaded
    };

    void Succeeded();
    void Failed(ServerSystem::Error error);
    void OpenMenu();

    Waiting waiting_ = Waiting::Nothing;
    float waited_ = 0;
    // A retry after a failed start-up brings no flags: the start-up alone fetches them.
    bool flagsComing_ = true;
};
