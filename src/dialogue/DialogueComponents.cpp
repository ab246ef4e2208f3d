/*
 * Ties each dialogue component class to the string that identifies it in scene data, through the
 * one global registry, so it has to run before such a scene is loaded.
 */
#include "dialogue/DialogueComponents.h"

#include "dialogue/ConversationAvatar.h"
#include "dialogue/ConversationSystem.h"
#include "dialogue/ConversationVision.h"
#include "platform/engine/ComponentRegistry.h"

void RegisterDialogueComponents() {
    engine::ComponentRegistry& r = engine::ComponentRegistry::Global();
    r.Register<Conversation::ConversationSystem>("ConversationSystem");
    r.Register<Conversation::ConversationVision>("ConversationVision");
    r.Register<Conversation::ConversationAvatar>("ConversationAvatar");
    r.Register<Conversation::PortraitGraphic>("PortraitGraphic");
}
