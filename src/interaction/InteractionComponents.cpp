/*
 * Enters the component classes of the interaction layer in the engine's global registry, each
 * under its class name without the namespace.
 */
#include "interaction/InteractionComponents.h"

#include "interaction/InteractivePoint.h"
#include "interaction/MultiQuestionSystem.h"
#include "interaction/Story_IPManager.h"
#include "interaction/Story_IPVisual.h"
#include "interaction/Story_ItemArrows.h"
#include "interaction/Story_NPC.h"
#include "interaction/Story_ShopPage.h"
#include "interaction/Story_TaskBoard.h"
#include "platform/engine/ComponentRegistry.h"

void RegisterInteractionComponents() {
    engine::ComponentRegistry& r = engine::ComponentRegistry::Global();
    // The names are plain string literals: renaming a class in code does not change them, so the
    // name it is registered under stays as it was until edited here.
    r.Register<InteractivePoint>("InteractivePoint");
    r.Register<MultiQuestion::MultiQuestionSystem>("MultiQuestionSystem");
    r.Register<MultiQuestion::UI_MultiQuestion_Button>("UI_MultiQuestion_Button");
    r.Register<Story_IPManager>("Story_IPManager");
    r.Register<Story_IPVisual>("Story_IPVisual");
    r.Register<Story_ItemArrow>("Story_ItemArrow");
    r.Register<Story_ItemArrows>("Story_ItemArrows");
    r.Register<Story_NPC>("Story_NPC");
    r.Register<Story_ShopPage>("Story_ShopPage");
    r.Register<Story_TaskBoard>("Story_TaskBoard");
}
