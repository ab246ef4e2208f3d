/*
 * Keeps component types by name and by C++ type, and builds each description on its first look-up.
 * Both look-ups end in Made, which fills the entry in place, so a type found either way is the
 * same object.
 */
#include "platform/engine/ComponentRegistry.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Add(std::string name, const std::type_info& type, Maker make) {
    const auto [it, added] = byName_.try_emplace(std::move(name), Entry{make, nullptr});
    // The pointer stays good because std::map does not move its nodes. A repeated name leaves both
    // maps alone.
    if (added) byType_[type] = &*it;
}

const ComponentType* ComponentRegistry::Made(const std::string& name, const Entry& entry) {
    if (!entry.type) {
        entry.type = entry.make();
        entry.type->name = name;
    }
    return entry.type.get();
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : Made(it->first, it->second);
}

const ComponentType* ComponentRegistry::FindByType(const std::type_info& type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : Made(it->second->first, it->second->second);
}

const ActionInfo* ComponentType::FindAction(std::string_view action) const {
    for (const ActionInfo& a : *actions) {
        if (a.name == action) return &a;
    }
    return nullptr;
}

}  // namespace engine
