/*
 * Opens the question menu at the speaker's position and, once the menu reports that all topics
 * were used, records the event, moves the story on and runs the bound actions, in that order.
 */
#include "addons/Story_AskAround.h"

#include "addons/AdditiveBase.h"
#include "interaction/MultiQuestionSystem.h"
#include "platform/engine/Log.h"
#include "story/EventManager.h"
#include "story/StoryData.h"

void Story_AskAround::Play() {
    MultiQuestion::MultiQuestionSystem* menu = MultiQuestion::MultiQuestionSystem::Instance();
    if (!menu || !Questions) {
        engine::Log::Error("Story_AskAround: no question menu or no questions on " +
                           gameObject().name);
        return;
    }
    // With no Speaker set, the menu opens at this object's own position.
    const engine::Vec2 at = Speaker ? Speaker->transform.position() : transform().position();
    engine::Ref<Story_AskAround> self(this);
    menu->PlayMultiQuestion(Questions.value, at, [self](bool allUsed) {
        // A menu left early changes nothing here, so Play can be called again.
        if (!self || !allUsed) return;
        GameEvents::EventManager* events = GameEvents::EventManager::Instance();
        if (events && !self->EndEvent.empty() && !events->IsExistEvent(self->EndEvent))
            events->AddEvent(self->EndEvent, false);
        if (self->ReachCheckPoint) {
            if (StoryData* story = StoryData::Instance()) story->ReachCheckPoint(false);
        }
        // Checked again because the event and checkpoint calls run other code, which may have
        // removed this component.
        if (self) engine::InvokeAll(self->AfterAllAnswered);
    });
}
