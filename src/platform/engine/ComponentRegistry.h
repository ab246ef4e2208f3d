#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace engine {

// What the scene loader and Instantiate know of a component type.
struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    // nullptr for a type that cannot be copied.
    std::function<std::unique_ptr<Component>(const Component&)> clone;
    const std::vector<FieldInfo>* fields;
    const std::vector<ActionInfo>* actions;
    const std::function<FieldProblem(const void*)>* check;
    int order;
    std::uint32_t hooks;

    const ActionInfo* FindAction(std::string_view action) const;
    // The object as the void* the field and action functions expect.
    std::function<void*(Component&)> cast;
};

// Component types by name. Each layer registers its types at start (and a test world again);
// registering a type twice keeps the first registration. A type is described (its fields,
// actions and rule) the first time it is looked up: a start runs, and a browser compiles, only
// the code of the types the first scene uses.
class ComponentRegistry {
public:
    static ComponentRegistry& Global();

    template <class T>
    void Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        Add(std::move(name), typeid(T), &Make<T>);
    }

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* FindByType(const std::type_info& type) const;

private:
    using Maker = std::unique_ptr<ComponentType> (*)();
    struct Entry {
        Maker make;
        mutable std::unique_ptr<ComponentType> type;  // made on the first look-up
    };

    template <class T>
    static std::unique_ptr<ComponentType> Make();
    void Add(std::string name, const std::type_info& type, Maker make);
    static const ComponentType* Made(const std::string& name, const Entry& entry);

    std::map<std::string, Entry, std::less<>> byName_;
    std::map<std::type_index, const std::pair<const std::string, Entry>*> byType_;
};

template <class T>
std::unique_ptr<ComponentType> ComponentRegistry::Make() {
    auto type = std::make_unique<ComponentType>();
    type->create = [] { return std::make_unique<T>(); };
    if constexpr (std::is_copy_constructible_v<T>) {
        type->clone = [](const Component& c) {
            return std::make_unique<T>(static_cast<const T&>(c));
        };
    }
    const Fields<T>& description = DescriptionOf<T>();
    type->fields = &description.fields;
    type->actions = &description.actions;
    type->check = &description.check;
    type->order = description.order;
    type->hooks = ComponentHooks<T>::Mask();
    type->cast = [](Component& c) -> void* { return static_cast<T*>(&c); };
    return type;
}

}  // namespace engine
