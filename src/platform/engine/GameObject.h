/*
 * Declares a tree node that owns its children and components, with the typed component searches as
 * templates. These searches test components with dynamic_cast, so asking for a base class finds
 * whatever derives from it, and they pass over components marked destroyed that still lie in the
 * list. The pointers to world, scene and parent do not own what they point at.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace engine {

class Scene;
class World;

// A named node of a scene: transform, active flag, children and components.
class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag;
    // Built before world_ and the members below it, so the Transform constructor must not use them
    // through this reference.
    Transform transform{*this};

    World& world() const { return *world_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    GameObject* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
    // Moves this object under `parent` (nullptr: a root of the same scene), keeping its local
    // transform.
    void SetParent(GameObject* parent);
    // Moves this object to the end of its parent's children (or of its scene's roots), so it
    // draws above its siblings.
    void SetAsLastSibling();
    // A descendant by relative path ("Child/Grandchild"), or nullptr.
    GameObject* Find(std::string_view relativePath) const;
    // "Root/Child/This" within its scene.
    std::string Path() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    // Adds an already built component (scene loader, Instantiate).
    Component& AddComponent(std::unique_ptr<Component> component, std::uint32_t hooks);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    // Compares the component's TypeName, so unlike the templates it does not find a component by
    // its base class.
    Component* GetComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Reads a request flag, so it can be true while the object still exists.
    bool IsDestroyed() const { return destroyRequested_; }

private:
    friend class World;
    friend class Scene;
    friend class SceneLoader;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    World* world_;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    // Order matters: SetAsLastSibling moves an object to the end, and Find takes the first match.
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    // Cached from the parent's value and activeSelf_, so reading it needs no walk up the tree; a
    // change to either has to be passed down the subtree.
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    // Taken before ownership moves into the list; the component stays where it is on the heap, so
    // the reference holds.
    T& ref = *component;
    AddComponent(std::move(component), ComponentHooks<T>::Mask());
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (c->destroyed_) continue;
        if (T* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (c->destroyed_) continue;
        if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

// Goes depth first: an object's own components come before those of its children. With firstOnly,
// out must be empty on entry, since a non-empty out is what stops the walk.
template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive,
                                   bool firstOnly) const {
    // Leaves out the whole subtree, as nothing under an inactive object is active in the
    // hierarchy.
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) {
        if (c->destroyed_) continue;
        if (T* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (const auto& child : children_) {
        child->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

// Defined here because it needs the complete GameObject type.
template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

// Starts at this object itself, then climbs, whatever the active flags say.
template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

}  // namespace engine
