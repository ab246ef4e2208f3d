#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

namespace GameEvents {

// What an event-trigger entry does when its event exists.
enum class EventTypes : std::int32_t {
    ActivateObjects = 0,
    Conversation = 1,
    CustomEvent = 2,
};

// Switches a trigger's object group: the positive state shows the objects exactly when
// `goActive`, the negative state the opposite. Missing objects are skipped.
inline void ApplyGroupState(const std::vector<engine::Ref<engine::GameObject>>& objects,
                            bool goActive, bool positive) {
    const bool active = positive ? goActive : !goActive;
    // By index and through the links: showing an object may run code that touches the group.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (engine::GameObject* o = objects[i].Get()) o->SetActive(active);
    }
}

// A trigger's event name in the compared form, kept so notifications need not convert it
// again; an empty name never matches.
struct MatchName {
    std::string key;

    bool Is(const std::string& normalizedName) const {
        return !key.empty() && key == normalizedName;
    }
};

}  // namespace GameEvents

template <>
struct engine::EnumNames<GameEvents::EventTypes> {
    static constexpr std::array<std::string_view, 3> names{"ActivateObjects", "Conversation",
                                                           "CustomEvent"};
};
