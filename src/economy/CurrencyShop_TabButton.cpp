/*
 * Gives each tab its look in two steps: the shop calls Refresh, which sets the colour at once and
 * stores target angle and scale, and Update then moves the transform towards them.
 */
#include "economy/CurrencyShop_TabButton.h"

#include <algorithm>
#include <cmath>

#include "economy/CurrencyShop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

void CurrencyShop_TabButton::OnClick() {
    if (CurrencyShop* shop = CurrencyShop::Instance()) shop->SetCurrentTab(MyTab);
}

void CurrencyShop_TabButton::Refresh(CurrencyShopTab current) {
    if (current == MyTab) {
        if (MyImage) MyImage->color = SelectedColor;
        // A fresh tilt of 5 to 11 degrees, to either side with equal chance, is drawn on each
        // Refresh of the selected tab.
        TargetAngle = engine::Random::Range(5.0f, 11.0f, engine::Random::Stream::Scenery);
        if (engine::Random::Value(engine::Random::Stream::Scenery) < 0.5f)
            TargetAngle = -TargetAngle;
        TargetScale = 1.3f;
        toFront_ = true;
    } else {
        if (MyImage) MyImage->color = NormalColor;
        TargetAngle = 0;
        TargetScale = 1;
    }
}

void CurrencyShop_TabButton::Update() {
    if (toFront_) {
        toFront_ = false;
        gameObject().SetAsLastSibling();
    }
    engine::Transform& t = transform();
    // The shop also opens over a paused street, so it eases in real time.
    const float dt = engine::Time::unscaledDeltaTime();
    if (std::abs(t.localScale.x - TargetScale) > 0.05f) {
        // At speed 5 and a 0.02 s frame k is 0.1, so scale 1 moves to 1.03 on its way to 1.3. The
        // cap at 1 keeps a long frame from overshooting.
        const float k = std::min(1.0f, SpeedRotate * dt);
        t.localScale.x += (TargetScale - t.localScale.x) * k;
        t.localScale.y += (TargetScale - t.localScale.y) * k;
    }
    if (std::abs(t.localRotation - TargetAngle) > 0.05f) {
        const float k = std::min(1.0f, SpeedRotate * 2 * dt);
        t.localRotation += (TargetAngle - t.localRotation) * k;
    }
}
