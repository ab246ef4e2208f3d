/*
 * Keeps one shared record of the pointer, the keys and the further touches, which the setters
 * change and the getters read. A setter compares the new state with the stored one, so a press or
 * lift leaves a mark that stays until BeginFrame clears it. BeginFrame therefore has to run before
 * the new frame's input is fed, or the marks just set would be lost.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <map>

namespace engine {
namespace {

struct KeyState {
    bool held = false;
    bool down = false;
    bool up = false;
};

struct InputState {
    Vec2 pointer{};
    KeyState pointerState;
    // The transparent comparison lets a string_view be looked up without building a std::string.
    std::map<std::string, KeyState, std::less<>> keys;
    std::vector<Input::Touch> touches;
};

InputState& State() {
    static InputState state;
    return state;
}

// Marks only a real change, so repeated reports of a held key raise no second down. A press and
// release within one frame leave down and up both set with held false, so a quick tap still shows.
void Change(KeyState& k, bool held) {
    if (held == k.held) return;
    k.held = held;
    if (held)
        k.down = true;
    else
        k.up = true;
}

}  // namespace

Vec2 Input::pointerPosition() {
    return State().pointer;
}
bool Input::pointerHeld() {
    return State().pointerState.held;
}
bool Input::pointerDown() {
    return State().pointerState.down;
}
bool Input::pointerUp() {
    return State().pointerState.up;
}

const std::vector<Input::Touch>& Input::touches() {
    return State().touches;
}

bool Input::GetKey(std::string_view key) {
    auto it = State().keys.find(key);
    return it != State().keys.end() && it->second.held;
}

bool Input::GetKeyDown(std::string_view key) {
    auto it = State().keys.find(key);
    return it != State().keys.end() && it->second.down;
}

bool Input::GetKeyUp(std::string_view key) {
    auto it = State().keys.find(key);
    return it != State().keys.end() && it->second.up;
}

void Input::BeginFrame() {
    InputState& s = State();
    s.pointerState.down = s.pointerState.up = false;
    for (auto& [name, k] : s.keys) k.down = k.up = false;
    // Lifted touches have had their one frame with up set and go now.
    std::erase_if(s.touches, [](const Touch& t) { return !t.held; });
    for (Touch& t : s.touches) t.down = false;
}

void Input::SetPointer(Vec2 canvasPosition) {
    State().pointer = canvasPosition;
}
void Input::SetPointerHeld(bool held) {
    Change(State().pointerState, held);
}

void Input::SetTouch(std::int64_t id, Vec2 canvasPosition, bool held) {
    std::vector<Touch>& touches = State().touches;
    // An entry that is neither held nor marked down is passed over, so a finger that reuses its id
    // gets a new entry.
    auto it = std::find_if(touches.begin(), touches.end(),
                           [id](const Touch& t) { return t.id == id && (t.held || t.down); });
    if (it == touches.end()) {
        if (!held) return;
        touches.push_back({id, canvasPosition, true, true, false});
        return;
    }
    it->position = canvasPosition;
    if (it->held && !held) it->up = true;
    it->held = held;
}

void Input::SetKey(std::string_view key, bool held) {
    auto it = State().keys.find(key);
    if (it == State().keys.end()) it = State().keys.emplace(std::string(key), KeyState{}).first;
    Change(it->second, held);
}

void Input::Reset() {
    State() = InputState{};
}

bool Input::IsKnownKey(std::string_view key) {
    static constexpr std::string_view kNamed[] = {
        "Space",   "Escape",   "Return",      "Left",         "Right",     "Up",        "Down",
        "LeftAlt", "RightAlt", "LeftControl", "RightControl", "LeftShift", "RightShift"};
    for (std::string_view k : kNamed) {
        if (k == key) return true;
    }
    if (key.size() == 1)
        return (key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= '0' && key[0] <= '9');
    // "F12" makes n 1, then 12, and passes; "F13" and "F01" fail. A lone "F" was already answered
    // as a letter.
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
        int n = 0;
        for (char c : key.substr(1)) {
            if (c < '0' || c > '9') return false;
            n = n * 10 + (c - '0');
        }
        return key[1] != '0' && n >= 1 && n <= 12;
    }
    return false;
}

}  // namespace engine
