#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

// A cover whose own animation removes it: the last frame calls OnEnd.
class Story_BlackPage : public engine::Component {
public:
    void OnEnd() { gameObject().SetActive(false); }

    static void Describe(engine::Fields<Story_BlackPage>& f) {
        f.Action("OnEnd", &Story_BlackPage::OnEnd);
    }
};
