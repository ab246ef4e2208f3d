/*
 * Ties each core component class to the text name it is registered under, all in the one global
 * registry.
 */
#include "core/CoreComponents.h"

#include "core/BlackPage.h"
#include "core/Core.h"
#include "core/MainManager.h"
#include "core/MainMusic.h"
#include "core/NecessaryInfo.h"
#include "core/PlayerAudio.h"
#include "core/SceneController.h"
#include "core/SplashScene.h"
#include "platform/engine/ComponentRegistry.h"

void RegisterCoreComponents() {
    engine::ComponentRegistry& r = engine::ComponentRegistry::Global();
    // The string is separate from the C++ class name: renaming a class leaves it alone, while
    // changing the string changes the registered name.
    r.Register<BlackPage>("BlackPage");
    r.Register<BlackPageAnimatorHandler>("BlackPageAnimatorHandler");
    r.Register<Core>("Core");
    r.Register<MainManager>("MainManager");
    r.Register<MainMusic>("MainMusic");
    r.Register<NecessaryInfo>("NecessaryInfo");
    r.Register<PlayerAudio>("PlayerAudio");
    r.Register<SceneController>("SceneController");
    r.Register<SplashScene>("SplashScene");
}
