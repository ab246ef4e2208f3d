#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

// The sidewalk's rain drops: dry when the street starts, wet while the street says it rains.
class Story_SideWalk : public engine::Component {
public:
    engine::Ref<engine::GameObject> _rainDrops;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(engine::Fields<Story_SideWalk>& f) {
        f.Field("_rainDrops", &Story_SideWalk::_rainDrops);
    }

private:
    engine::EventToken token_ = 0;
};
