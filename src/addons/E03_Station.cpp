/*
 * Runs the closing scene as a chain of callbacks: a delay, the conversation, the event and
 * checkpoint, the clip, then the done mark, a message and the episode list. The callbacks that
 * touch the component hold a Ref to it and stop the chain when it is gone. E03_GoToStation is the
 * way in, loading the scene behind the black page when there is one.
 */
#include "addons/E03_Station.h"

#include "addons/EpisodeEnds.h"
#include "addons/VideoPlayerSystem.h"
#include "core/BlackPage.h"
#include "core/Core.h"
#include "core/MainManager.h"
#include "core/MessageWindow.h"
#include "core/Scenes.h"
#include "platform/engine/Log.h"
#include "story/EventManager.h"
#include "story/StoryData.h"
#include "text/PersianLang.h"

void E03_Station::Start() {
    SceneController::Start();
    if (!CoreObjectsPresent()) return;
    engine::Ref<E03_Station> self(this);
    Invoke(StartDelay, [self] {
        if (self) self->OnEnter();
    });
}

void E03_Station::OnEnter() {
    // OnEnter is also a bindable action, so it can come both from the delay and from a binding;
    // the flag lets only the first call through.
    if (entered_) return;
    entered_ = true;
    engine::Ref<E03_Station> self(this);
    interaction::Conversations::Play(_data, [self](bool) {
        if (!self) return;
        GameEvents::EventManager* events = GameEvents::EventManager::Instance();
        if (events && !self->_endEvent.empty() && !events->IsExistEvent(self->_endEvent))
            events->AddEvent(self->_endEvent, false);
        // The checkpoint is asked for even when the event is empty or already recorded.
        if (StoryData* story = StoryData::Instance()) story->ReachCheckPoint(false);
        VideoPlayerSystem::Play(self->_clip, true, [self] {
            if (self) self->OnEnd();
        });
    });
}

void E03_Station::OnEnd() {
    // Marked before the message is shown, so the mark does not depend on the player answering the
    // box.
    EpisodeEnds::MarkDone("E03");
    auto back = [] {
        if (MainManager* main = MainManager::Instance()) main->GoToMenu_SelectEpisode();
    };
    MessageWindow* box = MessageWindow::Instance();
    if (!box) {
        back();
        return;
    }
    box->ShowMessage(PersianLang::GetText("آفرین! داستان کوچهٔ بهار را تمام کردی."), "", back, this);
}

void E03_GoToStation::Play() {
    Core* core = Core::Instance();
    BlackPage* page = core ? core->BlackPageRefrence.Get() : nullptr;
    // With no core or no page there is nothing to cover the change, so the scene is loaded at
    // once.
    if (!page) {
        Scenes::LoadScene(E03_Station::kSceneName);
        return;
    }
    page->Show([] { Scenes::LoadScene(E03_Station::kSceneName); }, false);
}
