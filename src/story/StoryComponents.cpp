/*
 * Enters the story's component types into the one global registry, each under a string the
 * registry keeps beside the type.
 */
#include "story/StoryComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "story/Episodes.h"
#include "story/EventManager.h"
#include "story/EventTrigger.h"
#include "story/EventTriggerBetween.h"
#include "story/EventTrigger_Multi.h"
#include "story/StoryData.h"
#include "story/Story_Database.h"

void RegisterStoryComponents() {
    engine::ComponentRegistry& r = engine::ComponentRegistry::Global();
    r.Register<StoryData>("StoryData");
    r.Register<Story_Database>("Story_Database");
    r.Register<Episodes>("Episodes");
    // Types from the GameEvents namespace go in under their bare class names, without the
    // namespace in the string.
    r.Register<GameEvents::EventManager>("EventManager");
    r.Register<GameEvents::EventTrigger>("EventTrigger");
    r.Register<GameEvents::EventTriggerBetween>("EventTriggerBetween");
    r.Register<GameEvents::EventTrigger_Multi>("EventTrigger_Multi");
}
