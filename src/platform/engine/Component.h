#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {

class Collider2D;
class GameObject;
class Transform;
class World;
struct ComponentType;

// The per-frame hooks a component type overrides; only those are visited by the frame.
enum Hook : std::uint32_t {
    kHookUpdate = 1u << 0,
    kHookFixedUpdate = 1u << 1,
    kHookLateUpdate = 1u << 2,
};

// Behaviour attached to a game object. Override the lifecycle hooks as public members:
// Awake and OnEnable when the object first becomes active (every component of a loading scene
// gets both before any Start), Start once before the first Update, OnDisable before OnDestroy
// when it is destroyed (at the end of the frame that asked for it).
class Component : public Object {
public:
    Component() = default;
    // A clone (Instantiate) starts its own life: not awake, not attached.
    Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // True while the component is enabled on an object active in the hierarchy (after Awake).
    bool isActiveAndEnabled() const { return live_; }
    bool IsDestroyed() const { return destroyed_ || destroyRequested_; }

    // The registered type name ("" for a type that was never registered).
    const std::string& TypeName() const;

    template <class T>
    T* GetComponent() const;

    // Calls `fn` after `seconds` of scaled time (or real time), unless this component has been
    // destroyed by then.
    void Invoke(float seconds, std::function<void()> fn);
    void InvokeRealtime(float seconds, std::function<void()> fn);
    void CancelInvoke();

    // Runs a routine owned by this component: it stops when the component is destroyed or its
    // object is deactivated.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

private:
    friend class GameObject;
    friend class World;
    friend class SceneLoader;
    template <class T>
    friend struct ComponentHooks;

    GameObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    std::uint64_t seq_ = 0;  // creation order; ties in execution order keep it
    std::uint32_t hooks_ = 0;
    int order_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable delivered, OnDisable not yet
    bool started_ = false;
    bool startQueued_ = false;
    bool listed_ = false;  // in the world's hook lists
    bool destroyRequested_ = false;
    bool destroyed_ = false;
};

// Which update hooks T overrides, found at compile time.
template <class T>
struct ComponentHooks {
    static constexpr std::uint32_t Mask() {
        std::uint32_t m = 0;
        if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>)
            m |= kHookUpdate;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>)
            m |= kHookFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>)
            m |= kHookLateUpdate;
        return m;
    }
};

}  // namespace engine

// Component and GameObject are used together; GameObject.h also defines Component's templates.
#include "platform/engine/GameObject.h"
