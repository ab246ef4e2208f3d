#pragma once

namespace engine {

// The clock of one world. Scaled values stop when timeScale is 0; unscaled ones never do.
struct Clock {
    float deltaTime = 0;          // seconds of the current frame, scaled
    float unscaledDeltaTime = 0;  // seconds of the current frame, real
    double time = 0;              // scaled seconds since the world began
    double unscaledTime = 0;      // real seconds since the world began
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;  // seconds per physics step
    long frameCount = 0;
    int targetFrameRate = -1;  // -1: as fast as the backend goes
    int vSyncCount = 1;        // 0: no vertical sync
};

// Read access to the current world's clock, for game code.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static long frameCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static int vSyncCount();
    static void SetVSyncCount(int count);
};

}  // namespace engine
