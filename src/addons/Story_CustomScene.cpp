/*
 * Picks one job by the events recorded so far, plays its conversations in order and then applies
 * its results: end event, checkpoint, street refresh, and the end of the visit. doJob and
 * currentData hold the position between callbacks, so only one job can run at a time.
 */
#include "addons/Story_CustomScene.h"

#include "interaction/StreetHost.h"
#include "story/EventManager.h"
#include "story/StoryData.h"

void Story_CustomScene::Init() {
    AdditiveBase::Init();
    GameEvents::EventManager* events = GameEvents::EventManager::Instance();
    // The first open job wins. If job 0 has both its events recorded and job 1 only its
    // StartEvent, job 1 runs and the later ones are not looked at. Without an event manager no job
    // starts.
    for (std::size_t i = 0; events && i < Jobs.size(); ++i) {
        if (events->IsExistEvent(Jobs[i].StartEvent) && !events->IsExistEvent(Jobs[i].EndEvent)) {
            doThisJob(static_cast<int>(i));
            break;
        }
    }
    PlayAmbience(AmbientType);
}

void Story_CustomScene::doThisJob(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= Jobs.size()) return;
    doJob = i;
    currentData = 0;
    PlayData();
}

void Story_CustomScene::PlayData() {
    const Job& job = Jobs[static_cast<std::size_t>(doJob)];
    // With two conversations currentData goes 0, 1, 2, and at 2 the job finishes. An empty list
    // finishes at once.
    if (static_cast<std::size_t>(currentData) >= job.Datas.size()) {
        FinishJob();
        return;
    }
    engine::Ref<Story_CustomScene> self(this);
    interaction::Conversations::Play(job.Datas[static_cast<std::size_t>(currentData)],
                                     [self](bool) {
                                         if (!self) return;
                                         self->Invoke(kBetweenConversations, [self] {
                                             if (!self) return;
                                             // Moved on only after the pause, so until then
                                             // currentData still points at the conversation just
                                             // played.
                                             ++self->currentData;
                                             self->PlayData();
                                         });
                                     });
}

void Story_CustomScene::FinishJob() {
    const Job& job = Jobs[static_cast<std::size_t>(doJob)];
    if (!job.EndEvent.empty()) {
        if (GameEvents::EventManager* events = GameEvents::EventManager::Instance())
            events->AddEvent(job.EndEvent, false);
    }
    // The checkpoint follows the end event, so the event is already recorded when the story moves
    // on.
    if (job.ReachCheckPoint) {
        if (StoryData* story = StoryData::Instance()) story->ReachCheckPoint(false);
    }
    // The street is rebuilt for the new checkpoint while the visit still hides it.
    if (job.RefreshEnv) {
        if (StreetHost* host = StreetHost::Instance()) host->RefreshEnv();
    }
    EndAdditive();
}
