#pragma once

#include <string>
#include <vector>

#include "platform/engine/Reflect.h"

namespace engine {

// A call of a registered component operation, written in a scene file:
// {"target": "Path/To/Obj", "component": "Type", "call": "OnClick", "arg": ...}.
// The type, the operation and the argument are checked when the file is read; the target is
// found when the action runs, so it may live in a scene loaded later (the core objects).
struct BoundAction {
    std::string target;
    std::string component;
    std::string call;
    Json arg;
    Ref<GameObject> base;  // the prefab root, for targets written "~/Child"

    // False, with an error line, when the target or its component is not there.
    bool Invoke() const;
};

void InvokeAll(const std::vector<BoundAction>& actions);

template <>
struct FieldCodec<BoundAction> {
    static void Read(const Json& j, BoundAction& v, LoadContext& c, const std::string& p);
    static void Visit(BoundAction&, RefVisitor&) {}
};

}  // namespace engine
