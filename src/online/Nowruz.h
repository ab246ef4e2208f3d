#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

// The New Year's gift: while the backend's "Nowruz" flag is on, a gift icon offers 500 coins
// once a calendar day, 21 times in all. The flag is read when the component starts; with it off
// the whole object is switched off.
class Nowruz : public engine::Component {
public:
    static constexpr int32_t EYDI = 500;
    // Gifts after which the icon never shows again.
    static constexpr int32_t kGifts = 21;

    engine::Ref<engine::GameObject> _eydiObj;

    void Start() override;
    // Bound to the gift icon.
    void OnEydiClick();

    // How many gifts have been taken, and the day of the year (1 to 366) of the last one, 0
    // for never; each kept as its negative in the plain store.
    static int32_t GiftsTaken();
    static int32_t LastGiftDay();

    static void Describe(engine::Fields<Nowruz>& f) {
        f.Field("_eydiObj", &Nowruz::_eydiObj).Action("OnEydiClick", &Nowruz::OnEydiClick);
    }

private:
    void ShowIcon(bool on);
};
