#pragma once

#include <cstdint>
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// One floating change label beside a balance board. Its object is active exactly while the
// label shows; the label's animation calls OnEnd when it has played out.
class CoinSystem_AddNumber : public engine::Component {
public:
    engine::Ref<engine::RectTransform> MyRect;
    engine::Ref<engine::Text> MyText;

    static constexpr engine::Color kGainColor{0.18f, 0.72f, 0.24f, 1};
    static constexpr engine::Color kSpendColor{0.86f, 0.16f, 0.16f, 1};

    // Shows `num` at `pos`. While the label is up, a further change merges into the amount on
    // show and the animation keeps running; `end` replaces the previous end callback.
    void Active(int32_t num, const engine::RectTransform* pos, std::function<void()> end);
    void OnEnd();

    bool IsShowing() const;
    int32_t Number() const { return _number; }

    static void Describe(engine::Fields<CoinSystem_AddNumber>& f) {
        f.Field("MyRect", &CoinSystem_AddNumber::MyRect)
            .Field("MyText", &CoinSystem_AddNumber::MyText)
            .Action("OnEnd", &CoinSystem_AddNumber::OnEnd);
    }

    // The animator state the label plays from its start each time it shows.
    static constexpr const char* kShowState = "Show";

private:
    void MoveTo(const engine::RectTransform& pos);

    int32_t _number = 0;
    std::function<void()> _aend;
};
