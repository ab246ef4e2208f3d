/*
 * Looks up component types by name or C++ type, and operations by name; a miss gives nullptr.
 */
#include "platform/engine/ComponentRegistry.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Global() {
    // Built on first use, so registration may run from other static initialisers.
    static ComponentRegistry registry;
    return registry;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::FindByType(const std::type_info& type) const {
    // Matches the exact type only; a registered base class is not found for a derived one.
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const ActionInfo* ComponentType::FindAction(std::string_view action) const {
    for (const ActionInfo& a : *actions) {
        if (a.name == action) return &a;
    }
    return nullptr;
}

}  // namespace engine
