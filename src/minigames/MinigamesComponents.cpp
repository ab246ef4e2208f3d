/*
 * Enters the minigames' component types in the global registry, each under a string equal to its
 * class name. The tutorial, shared and cleaning types are listed here one by one, while laundry,
 * parcels and repair add theirs through functions of their own, called at the end.
 */
#include "minigames/MinigamesComponents.h"

#include "addons/TutManager.h"
#include "minigames/cleaning/CleanItem.h"
#include "minigames/cleaning/Cleaner.h"
#include "minigames/cleaning/DirtProducer.h"
#include "minigames/common/AnimatorParts.h"
#include "minigames/common/GameItem.h"
#include "minigames/common/GameOverPanel.h"
#include "minigames/common/Gameplay.h"
#include "minigames/common/InteractionManager.h"
#include "minigames/common/ItemReciever.h"
#include "minigames/common/Mover.h"
#include "minigames/common/PickManager.h"
#include "minigames/common/Player.h"
#include "minigames/common/SceneSwitches.h"
#include "minigames/common/Timer.h"
#include "minigames/common/UIManager.h"
#include "minigames/common/WorkplaceCamera.h"
#include "minigames/laundry/LaundryComponents.h"
#include "minigames/parcels/ParcelsComponents.h"
#include "minigames/repair/RepairComponents.h"
#include "platform/engine/ComponentRegistry.h"

void RegisterMinigamesComponents() {
    engine::ComponentRegistry& r = engine::ComponentRegistry::Global();
    // Some types, such as ButtonGuideArrowActivator, RunHint and LevelSelect, have no header named
    // after them and come in through the includes above, so an include that looks unused may still
    // be needed here.
    r.Register<TutManager>("TutManager");
    r.Register<ButtonGuideArrowActivator>("ButtonGuideArrowActivator");
    r.Register<RunHint>("RunHint");
    r.Register<Gameplay>("Gameplay");
    r.Register<LevelSelect>("LevelSelect");
    r.Register<Timer>("Timer");
    r.Register<UIManager>("UIManager");
    r.Register<GameOverPanel>("GameOverPanel");
    r.Register<Mover>("Mover");
    r.Register<MoveButton>("MoveButton");
    r.Register<GameItem>("GameItem");
    r.Register<Player>("Player");
    r.Register<InteractionManager>("InteractionManager");
    r.Register<PickManager>("PickManager");
    // The string is the key the type is registered under and has to keep exactly this spelling for
    // data that uses it.
    r.Register<ItemReciever>("ItemReciever");
    r.Register<TimeMask>("TimeMask");
    r.Register<StreetMatches>("StreetMatches");
    r.Register<WorkplaceCamera>("WorkplaceCamera");
    r.Register<AnimatorParts>("AnimatorParts");
    // A new cleaning component gets its line here; one for laundry, parcels or repair belongs in
    // that game's own function.
    r.Register<CleanItem>("CleanItem");
    r.Register<DirtRandomRotator>("DirtRandomRotator");
    r.Register<DirtProducer>("DirtProducer");
    r.Register<Cleaner>("Cleaner");
    r.Register<CleanButton>("CleanButton");
    RegisterLaundryComponents();
    RegisterParcelsComponents();
    RegisterRepairComponents();
}
