/*
 * Keeps the board's text in step with the story's current checkpoint. Start subscribes to
 * OnReachCheckPoint and refreshes once for the state already reached; later events run Refresh
 * again. Refresh stores the new task in nextText, and ChangeText copies it to the label, either
 * from the animation or directly when there is no animator.
 */
#include "interaction/Story_TaskBoard.h"

#include "story/StoryData.h"

void Story_TaskBoard::Start() {
    if (StoryData* story = StoryData::Instance()) {
        engine::Ref<Story_TaskBoard> self(this);
        subscription_ = story->OnReachCheckPoint.Add(*this, [self](std::int32_t, std::int32_t) {
            if (self) self->Refresh();
        });
    }
    Refresh();
}

void Story_TaskBoard::OnDestroy() {
    if (StoryData* story = StoryData::Instance(); story && subscription_)
        story->OnReachCheckPoint.Remove(subscription_);
    subscription_ = 0;
}

void Story_TaskBoard::Refresh() {
    StoryData* story = StoryData::Instance();
    const StoryData::Episode::CheckPoint* checkpoint =
        story ? story->GetCurrentCheckpoint() : nullptr;
    const std::string task = checkpoint ? checkpoint->InGameTask : std::string();
    // An unchanged task starts no animation. As nextText begins empty, a first refresh without a
    // task leaves the label as authored.
    if (task == nextText) return;
    nextText = task;
    if (_baseAnimator) {
        // The text waits in nextText until the animation calls ChangeText, so a further change
        // before then shows the latest task.
        _baseAnimator->SetTrigger("Dance");
    } else {
        ChangeText();
    }
}

void Story_TaskBoard::ChangeText() {
    if (_gradiantObj) _gradiantObj->SetActive(!nextText.empty());
    if (_taskText) _taskText->text = nextText;
}

void Story_TaskBoard::Describe(engine::Fields<Story_TaskBoard>& f) {
    f.Field("_gradiantObj", &Story_TaskBoard::_gradiantObj)
        .Field("_baseAnimator", &Story_TaskBoard::_baseAnimator)
        .Field("_taskText", &Story_TaskBoard::_taskText)
        .Action("Refresh", &Story_TaskBoard::Refresh)
        .Action("ChangeText", &Story_TaskBoard::ChangeText);
}
