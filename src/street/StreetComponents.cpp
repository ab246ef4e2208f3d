/*
 * Fills the global component registry with the street's component types, each under a string equal
 * to its C++ class name. The one function here makes a flat run of calls that do not use each
 * other's results. StreetTraffic has no entry of its own because its pure virtual Movers() makes
 * it abstract; the concrete Story_Passers is registered instead.
 */
#include "street/StreetComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "street/Actor.h"
#include "street/CCam.h"
#include "street/CameraFollow.h"
#include "street/CharacterBase.h"
#include "street/Patrol.h"
#include "street/PerspectiveObj.h"
#include "street/Story_AmbientSfx.h"
#include "street/Story_BlackLoading.h"
#include "street/Story_BlackPage.h"
#include "street/Story_Camera.h"
#include "street/Story_CarLocator.h"
#include "street/Story_CharacterMove.h"
#include "street/Story_Env.h"
#include "street/Story_EnvBlock.h"
#include "street/Story_EnvManager.h"
#include "street/Story_FrontObjects.h"
#include "street/Story_GamePlay.h"
#include "street/Story_Input.h"
#include "street/Story_Light.h"
#include "street/Story_MovingCars.h"
#include "street/Story_NPC_Move.h"
#include "street/Story_Passers.h"
#include "street/Story_Pause.h"
#include "street/Story_SideWalk.h"
#include "street/Story_Sky.h"

// The template argument picks the type and the string is the name it goes under, so renaming a
// class means changing both. The entries are in alphabetical order, and a new component needs its
// include above as well as a line here.
void RegisterStreetComponents() {
    engine::ComponentRegistry& r = engine::ComponentRegistry::Global();
    r.Register<Actor>("Actor");
    r.Register<CCam>("CCam");
    r.Register<CameraFollow>("CameraFollow");
    r.Register<CharacterBase>("CharacterBase");
    r.Register<Patrol>("Patrol");
    r.Register<PerspectiveObj>("PerspectiveObj");
    // This type and the next have no include named after them; their declarations come in through
    // the headers above.
    r.Register<PerspectiveObj_Fix>("PerspectiveObj_Fix");
    r.Register<PerspectiveObj_FixLocal>("PerspectiveObj_FixLocal");
    r.Register<Story_AmbientSfx>("Story_AmbientSfx");
    r.Register<Story_BlackLoading>("Story_BlackLoading");
    r.Register<Story_BlackPage>("Story_BlackPage");
    r.Register<Story_Camera>("Story_Camera");
    r.Register<Story_CarLocator>("Story_CarLocator");
    r.Register<Story_CharacterMove>("Story_CharacterMove");
    r.Register<Story_Env>("Story_Env");
    r.Register<Story_EnvBlock>("Story_EnvBlock");
    r.Register<Story_EnvManager>("Story_EnvManager");
    r.Register<Story_FrontObjects>("Story_FrontObjects");
    r.Register<Story_GamePlay>("Story_GamePlay");
    r.Register<Story_Input>("Story_Input");
    r.Register<Story_Light>("Story_Light");
    r.Register<Story_MovingCars>("Story_MovingCars");
    r.Register<Story_NPC_Move>("Story_NPC_Move");
    // Likewise declared without a header of its own name.
    r.Register<Story_NPC_Move2>("Story_NPC_Move2");
    r.Register<Story_Passers>("Story_Passers");
    r.Register<Story_Pause>("Story_Pause");
    r.Register<Story_SideWalk>("Story_SideWalk");
    r.Register<Story_Sky>("Story_Sky");
}
