#pragma once

#include <string>
#include <vector>

#include "interaction/MultiQuestionData.h"
#include "platform/engine/BoundAction.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "story/DataAsset.h"

// Where the player asks someone about several things: a point's Custom job calls Play, which
// opens the question menu toward the speaker. Once every topic has been answered the end
// event is recorded (once) and the story may reach its next checkpoint; a menu closed early
// leaves the point where it is, to be asked again.
class Story_AskAround : public engine::Component {
public:
    story::DataAsset<MultiQuestion::MultiQuestionData> Questions;
    engine::Ref<engine::GameObject> Speaker;
    std::string EndEvent;
    bool ReachCheckPoint = false;
    // Run after the checkpoint, when every topic has been answered (an episode's end).
    std::vector<engine::BoundAction> AfterAllAnswered;

    void Play();

    static void Describe(engine::Fields<Story_AskAround>& f) {
        f.Field("Questions", &Story_AskAround::Questions)
            .Field("Speaker", &Story_AskAround::Speaker)
            .Field("EndEvent", &Story_AskAround::EndEvent)
            .Field("ReachCheckPoint", &Story_AskAround::ReachCheckPoint)
            .Field("AfterAllAnswered", &Story_AskAround::AfterAllAnswered)
            .Action("Play", &Story_AskAround::Play);
    }
};
