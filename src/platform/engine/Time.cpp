/*
 * Gives game code static access to the current world's clock. Reads go through one lookup that
 * falls back to a default clock, while the setters do nothing when no world exists.
 */
#include "platform/engine/Time.h"

#include "platform/engine/Routine.h"
#include "platform/engine/World.h"

namespace engine {
namespace {

const Clock& Current() {
    // Without a world, callers read the defaults: deltaTime 0, timeScale 1, fixedDeltaTime 0.02.
    static const Clock none;
    World* w = World::TryCurrent();
    return w ? w->clock() : none;
}

}  // namespace

float Time::deltaTime() {
    return Current().deltaTime;
}
float Time::unscaledDeltaTime() {
    return Current().unscaledDeltaTime;
}
double Time::time() {
    return Current().time;
}
double Time::unscaledTime() {
    return Current().unscaledTime;
}
double Time::realtimeSinceStartup() {
    return Current().unscaledTime;
}
float Time::timeScale() {
    return Current().timeScale;
}
float Time::fixedDeltaTime() {
    return Current().fixedDeltaTime;
}
long Time::frameCount() {
    return Current().frameCount;
}
int Time::targetFrameRate() {
    return Current().targetFrameRate;
}
int Time::vSyncCount() {
    return Current().vSyncCount;
}

void Time::SetTimeScale(float scale) {
    // A negative scale is stored as 0, so -0.5 pauses. World::Step computes deltaTime at its
    // start, so a change made during a frame scales the next one.
    if (World* w = World::TryCurrent()) w->clock().timeScale = scale < 0 ? 0 : scale;
}

void Time::SetTargetFrameRate(int fps) {
    if (World* w = World::TryCurrent()) w->clock().targetFrameRate = fps;
}

void Time::SetVSyncCount(int count) {
    if (World* w = World::TryCurrent()) w->clock().vSyncCount = count;
}

namespace detail {
double ScaledNow() {
    return Current().time;
}
double RealNow() {
    return Current().unscaledTime;
}
}  // namespace detail

}  // namespace engine
