#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

// Parts of a figure that its animator's states switch: an animation event calls ShowParts with
// the names (comma-separated) of the parts to show; the other parts are hidden.
class AnimatorParts : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> parts;

    void ShowParts(std::string names);

    static void Describe(engine::Fields<AnimatorParts>& f) {
        f.Field("parts", &AnimatorParts::parts).Action("ShowParts", &AnimatorParts::ShowParts);
    }
};
