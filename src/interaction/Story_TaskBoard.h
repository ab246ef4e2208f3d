#pragma once

#include <string>

#include "platform/anim/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/Text.h"

// Shows the current checkpoint's in-game task; a change plays the "Dance" animation, whose
// event swaps the text (ChangeText).
class Story_TaskBoard : public engine::Component {
public:
    engine::Ref<engine::GameObject> _gradiantObj;
    engine::Ref<engine::Animator> _baseAnimator;
    engine::Ref<engine::Text> _taskText;
    std::string nextText;  // logical order, as the story data holds it

    void Start() override;
    void OnDestroy() override;

    void Refresh();
    void ChangeText();

    static void Describe(engine::Fields<Story_TaskBoard>& f);

private:
    engine::EventToken subscription_ = 0;
};
