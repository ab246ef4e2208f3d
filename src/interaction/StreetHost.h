#pragma once

#include <functional>
#include <string>

#include "core/Registered.h"
#include "interaction/InteractivePoint.h"
#include "platform/engine/Math.h"

// What the street's interactive points, markers, arrows and visits ask of the street
// controller. The controller registers itself while it lives; with none registered (a scene
// without a street) the callers find nothing and do nothing.
class StreetHost : public Registered<StreetHost> {
public:
    virtual ~StreetHost() = default;

    // Makes `zone` the current point and runs its jobs (a tap when `automatic` is false, a
    // trigger entry when true).
    virtual void SetCurrentZone(InteractivePoint& zone, bool automatic) = 0;
    // Walks the character to a place of the street (a tap on a point it walks into).
    virtual void WalkTo(engine::Vec2 worldPosition) = 0;
    // Releases the current point after its last job and gives the character back.
    virtual void ActiveZoneJobIsDone(InteractivePoint& zone, int indexOfJob) = 0;
    // Opens the shop page; `end` gets true when the coins were taken, false on cancel. The
    // per-profile flag `purchaseRecord` is set in the same write as the spend.
    virtual void ShowShop(const InteractivePoint::BuyItem& item, const std::string& purchaseRecord,
                          std::function<void(bool)> end) = 0;
    // The whole visit of an additive scene; `end` runs when the street is back.
    virtual void PlayAdditive(const std::string& name, const std::string& startText,
                              const std::string& endText, std::function<void()> end) = 0;
    virtual void RefreshEnv() = 0;
    // The loading overlay: `end` runs once it covers (Show) or has left (Hide) the screen.
    virtual void ShowBlackLoading(const std::string& customText, std::function<void()> end) = 0;
    virtual void HideBlackLoading(std::function<void()> end) = 0;
    virtual engine::Vec2 PlayerPosition() const = 0;
    virtual bool IsInCamera(engine::Vec2 worldPosition) const = 0;
    // Where a world position shows on the 1920x1080 reference canvas.
    virtual engine::Vec2 WorldToCanvas(engine::Vec2 worldPosition) const = 0;
    // True while the character takes the player's input (the freeze stack is empty).
    virtual bool IsCharacterFree() const = 0;
    // Fades every ambience but `otherType` (a Story_AmbientSfx::OtherType value).
    virtual void PlayAmbience(int otherType) = 0;
    // Turns the character toward a world position (a question menu's speaker).
    virtual void CharacterLookAtPoint(engine::Vec2 /*pos*/) {}
};
