/*
 * Enters the add-on component types into the global component registry, each under a fixed name.
 */
#include "addons/AddonsComponents.h"

#include "addons/AdditiveSystem.h"
#include "addons/E03_Station.h"
#include "addons/E03_Story_Zirzamin.h"
#include "addons/EpisodeEnds.h"
#include "addons/Story_AskAround.h"
#include "addons/Story_Basement.h"
#include "addons/Story_CustomScene.h"
#include "addons/VideoPlayerSystem.h"
#include "platform/engine/ComponentRegistry.h"

void RegisterAddonsComponents() {
    engine::ComponentRegistry& r = engine::ComponentRegistry::Global();
    // The string is the key, separate from the C++ type: renaming a class leaves its key as it
    // was, and changing a key cuts off whatever looks the type up by the old one.
    r.Register<AdditiveSystem>("AdditiveSystem");
    r.Register<Story_CustomScene>("Story_CustomScene");
    r.Register<Story_Basement>("Story_Basement");
    r.Register<Story_AskAround>("Story_AskAround");
    r.Register<E03_Story_Zirzamin>("E03_Story_Zirzamin");
    r.Register<VideoPlayerSystem>("VideoPlayerSystem");
    r.Register<E03_Station>("E03_Station");
    r.Register<E03_GoToStation>("E03_GoToStation");
    r.Register<E01_End>("E01_End");
    r.Register<E02_End>("E02_End");
}
