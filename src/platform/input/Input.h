#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

// The player's input as the frame sees it: the primary pointer (mouse or first touch) in
// reference-canvas units (1920x1080, origin bottom-left) and keyboard keys by name ("Space",
// "Escape", "Return", "Left", "Right", "Up", "Down", "F11", "LeftAlt", "RightAlt",
// "LeftControl", "RightControl", "LeftShift", "RightShift", letters "A".."Z", digits "0".."9").
// A backend feeds it; "Down"/"Up" hold for the one frame in which the change happened.
// Fingers beyond the first are further touches: the UI routes each of them as it routes the
// pointer, so a held button (walking) and a tap elsewhere work together; nothing else in the
// game reads them.
class Input {
public:
    struct Touch {
        std::int64_t id = 0;
        Vec2 position{};
        bool held = false;
        bool down = false;  // went down this frame
        bool up = false;    // went up this frame
    };

    static Vec2 pointerPosition();
    static bool pointerHeld();
    static bool pointerDown();  // went down this frame
    static bool pointerUp();    // went up this frame

    // The further touches of this frame: held ones, and those that lifted in it.
    static const std::vector<Touch>& touches();

    static bool GetKey(std::string_view key);
    static bool GetKeyDown(std::string_view key);
    static bool GetKeyUp(std::string_view key);
    // True for the key names above (and F1..F12); other names no key of the game ever has.
    static bool IsKnownKey(std::string_view key);

    // For backends and the automation runner.
    static void BeginFrame();  // ends the previous frame's Down/Up
    static void SetPointer(Vec2 canvasPosition);
    static void SetPointerHeld(bool held);
    // A further finger `id` at `canvasPosition`, held or lifted.
    static void SetTouch(std::int64_t id, Vec2 canvasPosition, bool held);
    static void SetKey(std::string_view key, bool held);
    static void Reset();
};

}  // namespace engine
