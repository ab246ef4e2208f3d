#pragma once

#include <functional>
#include <string>

#include "core/Registered.h"

namespace engine {
class Component;
}

// The game's message box as the core needs it to tell the player something (a scene that did
// not load). The box registers itself here while it lives, so the core does not reach into the
// menus. Texts are in display form.
class MessageWindow : public Registered<MessageWindow> {
public:
    virtual ~MessageWindow() = default;
    // A message with an OK button; `onEnd` (may be empty) runs when it is pressed, unless
    // `owner` is given and has been destroyed by then.
    virtual void ShowMessage(std::string line1, std::string line2, std::function<void()> onEnd = {},
                             const engine::Component* owner = nullptr) = 0;
};
