/*
 * Reads component calls from scene JSON and runs them later by name. Reading checks the call
 * against the component registry and remembers the prefab root; running looks up the object, the
 * component and the operation afresh, so no pointer to the target is kept between runs.
 */
#include "platform/engine/BoundAction.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace engine {

bool BoundAction::Invoke() const {
    World* world = World::TryCurrent();
    // With no current world this fails without an error line.
    if (!world) return false;
    GameObject* object = nullptr;
    // "~" is the prefab root itself and "~/Door" looks up "Door" from it. If that root is gone,
    // object stays null and the error below is logged.
    if (target.starts_with("~/") || target == "~") {
        if (GameObject* root = base.Get()) {
            object = target == "~" ? root : root->Find(target.substr(2));
        }
    } else {
        object = world->Find(target);
    }
    Component* c = object ? object->GetComponent(component) : nullptr;
    const ComponentType* type = ComponentRegistry::Global().Find(component);
    const ActionInfo* action = type ? type->FindAction(call) : nullptr;
    if (!c || !action) {
        Log::Error("Bound action " + component + "." + call + ": no target at \"" + target + "\"");
        return false;
    }
    action->call(type->cast(*c), arg);
    return true;
}

// Results are ignored, so an action whose target is missing does not stop the ones after it.
void InvokeAll(const std::vector<BoundAction>& actions) {
    // Copied: an action may change the list it came from (a scene load, a destroy).
    const std::vector<BoundAction> copy = actions;
    for (const BoundAction& a : copy) a.Invoke();
}

// Stops at the first problem. The names are stored before the registry is consulted, so they are
// filled in even when the type or operation is unknown.
void FieldCodec<BoundAction>::Read(const Json& j, BoundAction& v, LoadContext& c,
                                   const std::string& p) {
    if (!j.is_object()) return c.Fail(p, "expected a bound action object");
    // Checking the types here lets the string reads below run without throwing.
    for (const auto& [key, value] : j.items()) {
        if (key == "target" || key == "component" || key == "call") {
            if (!value.is_string()) return c.Fail(p + "/" + key, "expected a string");
        } else if (key != "arg") {
            return c.Fail(p + "/" + key, "unknown field \"" + key + "\"");
        }
    }
    if (!j.contains("target") || !j.contains("component") || !j.contains("call"))
        return c.Fail(p, "a bound action needs target, component and call");
    v.target = j["target"].get<std::string>();
    v.component = j["component"].get<std::string>();
    v.call = j["call"].get<std::string>();
    // A missing "arg" becomes null, and the operation's own check decides whether that is
    // acceptable.
    v.arg = j.value("arg", Json());
    v.base = c.prefabRoot;
    const ComponentType* type = ComponentRegistry::Global().Find(v.component);
    if (!type) return c.Fail(p + "/component", "unknown component type \"" + v.component + "\"");
    const ActionInfo* action = type->FindAction(v.call);
    if (!action) return c.Fail(p + "/call", v.component + " has no operation \"" + v.call + "\"");
    const std::string problem = action->check(v.arg);
    if (!problem.empty()) c.Fail(p + "/arg", problem);
}

}  // namespace engine
