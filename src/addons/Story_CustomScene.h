#pragma once

#include <string>
#include <vector>

#include "addons/AdditiveBase.h"
#include "interaction/ConversationLink.h"

// A visit scripted by data: the first job whose start event has happened and whose end event
// has not plays its conversations in order, then records its end, may reach the next
// checkpoint, and ends the visit.
class Story_CustomScene : public AdditiveBase {
public:
    // Pause between one conversation's end and the next one's start.
    static constexpr float kBetweenConversations = 0.1f;

    struct Job {
        std::string StartEvent;
        std::string EndEvent;
        std::vector<interaction::ConversationAsset> Datas;
        bool RefreshEnv = false;
        bool ReachCheckPoint = false;

        static void Describe(engine::Fields<Job>& f) {
            f.Field("StartEvent", &Job::StartEvent)
                .Field("EndEvent", &Job::EndEvent)
                .Field("Datas", &Job::Datas)
                .Field("RefreshEnv", &Job::RefreshEnv)
                .Field("ReachCheckPoint", &Job::ReachCheckPoint);
        }
    };

    AmbientOtherType AmbientType = AmbientOtherType::Street;
    std::vector<Job> Jobs;
    int doJob = -1;
    int currentData = 0;

    void Init() override;
    void doThisJob(int i);

    static void Describe(engine::Fields<Story_CustomScene>& f) {
        DescribeBase(f);
        f.Field("AmbientType", &Story_CustomScene::AmbientType)
            .Field("Jobs", &Story_CustomScene::Jobs)
            .Action("doThisJob", &Story_CustomScene::doThisJob);
    }

private:
    void PlayData();
    void FinishJob();
};
