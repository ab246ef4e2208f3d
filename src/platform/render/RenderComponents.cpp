/*
 * Ties each component type to its name in the global registry; scene files must use exactly these
 * names.
 */
#include "platform/render/RenderComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace engine {

void RegisterRenderComponents() {
    ComponentRegistry& r = ComponentRegistry::Global();
    r.Register<Camera>("Camera");
    r.Register<SpriteRenderer>("SpriteRenderer");
}

}  // namespace engine
