#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

// A development aid for the coin effects, live only in development builds: M flies 25 coins
// from `testPoint` to the coin icon and adds 25 coins when the first one lands; Z shows and
// X hides the balance boards.
class TestCoin : public engine::Component {
public:
    engine::Ref<engine::GameObject> testPoint;  // unset: this object

    static constexpr int kCoins = 25;

    void Update() override;

    static void Describe(engine::Fields<TestCoin>& f) {
        f.Field("testPoint", &TestCoin::testPoint);
    }
};
