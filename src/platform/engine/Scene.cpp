/*
 * Holds the root objects of a scene and finds objects by path. AddRoot takes over ownership and
 * TakeRoot gives it back.
 */
#include "platform/engine/Scene.h"

#include <algorithm>

namespace engine {

GameObject* Scene::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->name != rootName) continue;
        if (slash == std::string_view::npos) return root.get();
        // Roots may share a name, so a miss under one goes on to the next.
        if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

GameObject& Scene::AddRoot(std::unique_ptr<GameObject> object) {
    GameObject& ref = *object;
    roots_.push_back(std::move(object));
    return ref;
}

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject& object) {
    auto it = std::find_if(roots_.begin(), roots_.end(),
                           [&](const auto& r) { return r.get() == &object; });
    if (it == roots_.end()) return nullptr;
    // Moved out before the erase, which would otherwise destroy the object.
    std::unique_ptr<GameObject> taken = std::move(*it);
    roots_.erase(it);
    return taken;
}

}  // namespace engine
