#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

#include "platform/ui/Button.h"

// The street HUD's button that offers to go to work; it is there only in the first
// environment of the street.
class MarketButton : public engine::Component {
public:
    engine::Ref<engine::Button> Button;

    void Instance_OnChangeEnv(std::int32_t obj);

    static void Describe(engine::Fields<MarketButton>& f) {
        f.Field("Button", &MarketButton::Button);
    }
};
