/*
 * Describes a whole scene as JSON in memory and passes it through the ordinary scene loader, so no
 * scene file is read. Show looks for a live copy by name, builds the scene and then hands it to
 * the running world.
 */
#include "core/ErrorScreen.h"

#include <memory>

#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/World.h"

namespace {

engine::Json Label(const char* name, const char* text, int y) {
    return {{"name", name},
            {"components",
             {{{"type", "RectTransform"}, {"anchoredPosition", {0, y}}, {"sizeDelta", {1700, 120}}},
              {{"type", "Text"},
               {"text", text},
               {"persian", true},
               {"fontSize", 64},
               {"color", "#f6e3b4"}}}}};
}

// Anchors from 0,0 to 1,1 with a zero size difference stretch the background over the whole
// canvas; the labels come after it, 70 units above and below the middle.
engine::Json Screen() {
    return {{"objects",
             {{{"name", "ErrorScreen"},
               {"components", {{{"type", "Canvas"}, {"sortingOrder", 30000}}}},
               {"children",
                {{{"name", "Background"},
                  {"components",
                   {{{"type", "RectTransform"},
                     {"anchorMin", {0, 0}},
                     {"anchorMax", {1, 1}},
                     {"sizeDelta", {0, 0}}},
                    {{"type", "Image"}, {"color", "#1d2a44"}}}}},
                 Label("Line1", ErrorScreen::kLine1, 70),
                 Label("Line2", ErrorScreen::kLine2, -70)}}}}}};
}

}  // namespace

void ErrorScreen::Show() {
    engine::World& world = engine::World::Current();
    if (world.GetScene(kSceneName)) return;
    std::unique_ptr<engine::Scene> scene =
        world.loader().Build(Screen(), std::string(kSceneName) + " (built in)", kSceneName);
    if (!scene) {
        engine::Log::Error("ErrorScreen: the built-in screen could not be built");
        return;
    }
    // Ownership passes to the world here; additive mode leaves the scenes already loaded in place.
    world.AdoptScene(std::move(scene), engine::LoadSceneMode::Additive);
}
