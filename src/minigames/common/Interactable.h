#pragma once

// What the workplace figure's action buttons work on. The mini-games' components implement
// these beside engine::Component; the managers find them on the objects their trigger touches.
class IInteractable {
public:
    virtual ~IInteractable() = default;
    virtual void OnInteract() = 0;
    virtual bool CanInteract() = 0;
};

class IInteractCancable {
public:
    virtual ~IInteractCancable() = default;
    virtual void OnCancleInteraction() = 0;
};

class IPickable {
public:
    virtual ~IPickable() = default;
    virtual void Pick() = 0;
};
