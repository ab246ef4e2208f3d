#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

// The street's pause window. Opening it only hides the controls: game time and the character
// state go on.
class Story_Pause : public engine::Component {
public:
    engine::Ref<engine::GameObject> _gameObject;

    void Active();
    void Deactive();
    void OnContinueClick();
    void OnMenuClick();

    static void Describe(engine::Fields<Story_Pause>& f) {
        f.Field("_gameObject", &Story_Pause::_gameObject)
            .Action("OnContinueClick", &Story_Pause::OnContinueClick)
            .Action("OnMenuClick", &Story_Pause::OnMenuClick);
    }
};
