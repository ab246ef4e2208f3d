#include "street/StreetComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "street/CharacterBase.h"
#include "street/Story_BlackLoading.h"
#include "street/Story_Camera.h"
#include "street/Story_CharacterMove.h"
#include "street/Story_Env.h"
#include "street/Story_EnvBlock.h"
#include "street/Story_EnvManager.h"
#include "street/Story_GamePlay.h"
#include "street/Story_Input.h"
#include "street/Story_Pause.h"

void RegisterStreetComponents() {
    engine::ComponentRegistry& r = engine::ComponentRegistry::Global();
    r.Register<CharacterBase>("CharacterBase");
    r.Register<Story_BlackLoading>("Story_BlackLoading");
    r.Register<Story_BlackPage>("Story_BlackPage");
    r.Register<Story_Camera>("Story_Camera");
    r.Register<Story_CharacterMove>("Story_CharacterMove");
    r.Register<Story_Env>("Story_Env");
    r.Register<Story_EnvBlock>("Story_EnvBlock");
    r.Register<Story_EnvManager>("Story_EnvManager");
    r.Register<Story_GamePlay>("Story_GamePlay");
    r.Register<Story_Input>("Story_Input");
    r.Register<Story_Pause>("Story_Pause");
}
