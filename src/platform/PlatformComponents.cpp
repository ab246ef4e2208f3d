/*
 * Ties component types to their names in the global ComponentRegistry, the same registry Animator
 * searches by type to find the actions that animation events call. It has to run before scene
 * files using these names are loaded.
 */
#include "platform/PlatformComponents.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/StartActions.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/video/VideoPlayer.h"

namespace engine {

void RegisterPlatformComponents() {
    ComponentRegistry& r = ComponentRegistry::Global();
    // The string is the name scene files use, so changing it also means changing the scenes.
    r.Register<Animator>("Animator");
    r.Register<AudioSource>("AudioSource");
    r.Register<BoxCollider2D>("BoxCollider2D");
    r.Register<Button>("Button");
    r.Register<Canvas>("Canvas");
    r.Register<CanvasGroup>("CanvasGroup");
    r.Register<Image>("Image");
    r.Register<StartActions>("StartActions");
    r.Register<RectTransform>("RectTransform");
    r.Register<Rigidbody2D>("Rigidbody2D");
    r.Register<Text>("Text");
    r.Register<Toggle>("Toggle");
    r.Register<VideoPlayer>("VideoPlayer");
    // Render components are registered by a function of their own, so a new one does not belong in
    // this list.
    RegisterRenderComponents();
}

}  // namespace engine
