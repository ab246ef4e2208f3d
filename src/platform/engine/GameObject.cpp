/*
 * Changes the object tree and keeps its derived state in step. Ownership lies with the parent's
 * child list or, for a root, with the scene; moving an object hands its unique_ptr from one to the
 * other. SetActive and SetParent then recompute the cached activeInHierarchy_ over the subtree,
 * and tell the world only when the object's own effective state changed in a live scene.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string objectName)
    : name(std::move(objectName)), world_(&world) {}

GameObject::~GameObject() {
    // Components first: their destructors may still look at the object.
    components_.clear();
    children_.clear();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool was = activeInHierarchy_;
    activeSelf_ = active;
    // Without a parent, only activeSelf_ decides. Switching on a child of an inactive parent sets
    // activeSelf_ but leaves activeInHierarchy_ false, so the world hears nothing.
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    struct Walk {
        static void Set(GameObject& o, bool parentActive) {
            o.activeInHierarchy_ = parentActive && o.activeSelf_;
            for (auto& child : o.children_) Set(*child, o.activeInHierarchy_);
        }
    };
    Walk::Set(*this, parentActive);
    if (was != activeInHierarchy_ && scene_ && scene_->isLive()) {
        world_->OnActiveChanged(*this, was);
    }
}

void GameObject::SetAsLastSibling() {
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [this](const auto& c) { return c.get() == this; });
        if (it == siblings.end() || it + 1 == siblings.end()) return;
        // Shifts the later siblings forward by one: moving B in [A, B, C, D] gives [A, C, D, B].
        std::rotate(it, it + 1, siblings.end());
    } else if (scene_) {
        if (std::unique_ptr<GameObject> self = scene_->TakeRoot(*this))
            scene_->AddRoot(std::move(self));
    }
}

void GameObject::SetParent(GameObject* parent) {
    if (parent == parent_ || parent == this) return;
    std::unique_ptr<GameObject> self;
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [this](const auto& c) { return c.get() == this; });
        // Ownership is taken before the erase, as erasing a full unique_ptr would delete this
        // object.
        self = std::move(*it);
        siblings.erase(it);
    } else if (scene_) {
        self = scene_->TakeRoot(*this);
    }
    if (!self) return;
    const bool was = activeInHierarchy_;
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(self));
    } else if (scene_) {
        scene_->AddRoot(std::move(self));
    }
    struct Walk {
        static void Set(GameObject& o, Scene* scene, bool parentActive) {
            o.scene_ = scene;
            o.activeInHierarchy_ = parentActive && o.activeSelf_;
            for (auto& child : o.children_) Set(*child, scene, o.activeInHierarchy_);
        }
    };
    // The subtree takes over the new parent's scene; a new root keeps its own.
    Walk::Set(*this, parent ? parent->scene_ : scene_, parent ? parent->activeInHierarchy_ : true);
    if (was != activeInHierarchy_ && scene_ && scene_->isLive()) {
        world_->OnActiveChanged(*this, was);
    }
}

// An empty path gives this object. For "A/B" the first pass matches A and leaves "B", the second
// matches B and leaves nothing. The first child with a matching name is taken, with no return to a
// later one of the same name.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* node = this;
    while (!path.empty() && node) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& child : node->children_) {
            if (child->name == part) {
                next = child.get();
                break;
            }
        }
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(node);
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name : name;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component, std::uint32_t hooks) {
    Component& c = *component;
    c.owner_ = this;
    c.hooks_ = hooks;
    // typeid of the reference gives the most derived type. An unregistered type keeps a null type_
    // and gets order 0.
    if (!c.type_) c.type_ = ComponentRegistry::Global().FindByType(typeid(c));
    c.order_ = c.type_ ? c.type_->order : 0;
    components_.push_back(std::move(component));
    // Comes last, so the world sees owner, hooks and order already set.
    if (scene_ && scene_->isLive()) world_->OnComponentAdded(c);
    return c;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    for (const auto& c : components_) {
        if (!c->destroyed_ && c->TypeName() == typeName) return c.get();
    }
    return nullptr;
}

}  // namespace engine
