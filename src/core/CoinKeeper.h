#pragma once

#include <cstdint>
#include <functional>

#include "core/Registered.h"

// The keeper of the player's coin balance as the main manager forwards to it. The economy's
// coin system registers itself here while it lives, so the core does not reach into the economy.
class CoinKeeper : public Registered<CoinKeeper> {
public:
    virtual ~CoinKeeper() = default;
    // `mute` leaves out the gain's sound.
    virtual void AddCoin(std::int32_t value, bool mute) = 0;
    // `onResult` (may be empty) runs exactly once with whether the coins were spent; on a
    // shortage the shop opens when `showStoreNotEnough`.
    virtual void UseCoin(std::int32_t value, bool showStoreNotEnough,
                         std::function<void(bool)> onResult) = 0;
};
