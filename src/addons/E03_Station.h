#pragma once

#include <string>

#include "core/SceneController.h"
#include "interaction/ConversationLink.h"

// The police station at the end of the story, a scene of its own: the officer hears the
// whole affair, the closing clip plays, episode 3 is marked done, the story's closing line is
// shown and the game goes back to the episode list. Entered from the cistern visit, or from
// the street's station point when the player left the game in between.
class E03_Station : public SceneController {
public:
    static constexpr const char* kSceneName = "E03_Story_Zendan";

    interaction::ConversationAsset _data;
    std::string _endEvent;
    std::string _clip;     // the closing cutscene
    float StartDelay = 1;  // seconds from the scene's start to the conversation

    void Start() override;
    void OnEnter();
    void OnEnd();

    static void Describe(engine::Fields<E03_Station>& f) {
        SceneController::Describe(f);
        f.Field("_data", &E03_Station::_data)
            .Field("_endEvent", &E03_Station::_endEvent)
            .Field("_clip", &E03_Station::_clip)
            .Field("StartDelay", &E03_Station::StartDelay)
            .Action("OnEnter", &E03_Station::OnEnter)
            .Action("OnEnd", &E03_Station::OnEnd);
    }

private:
    bool entered_ = false;
};

// The street's way to the station: a point's Custom job calls Play.
class E03_GoToStation : public engine::Component {
public:
    void Play();

    static void Describe(engine::Fields<E03_GoToStation>& f) {
        f.Action("Play", &E03_GoToStation::Play);
    }
};
