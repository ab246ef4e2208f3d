#pragma once

namespace engine {

// The size in pixels of what the game is shown on (the window), as the backend last saw it;
// the reference canvas size until a backend says otherwise. Layout rules that depend on the
// screen's shape read it.
class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int width, int height);
    static void Reset();
};

}  // namespace engine
