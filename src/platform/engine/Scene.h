#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/GameObject.h"

namespace engine {

// A loaded scene: its root objects. A scene is built whole before it goes live, so the game
// never runs on half a scene.
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    bool isLive() const { return live_; }
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }

    // An object by path from a root ("Root/Child"), or nullptr.
    GameObject* Find(std::string_view path) const;

    GameObject& AddRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> TakeRoot(GameObject& object);

private:
    friend class World;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    bool live_ = false;
};

}  // namespace engine
