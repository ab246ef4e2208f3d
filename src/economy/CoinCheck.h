#pragma once

#include <cstdint>
#include <string>

// The check value kept beside the coin balance: a keyed hash of the profile's balance key and
// amount, under a random key made once per install and kept in the protected store. A balance
// edited without its check, or a check copied from another profile or install, no longer
// matches.
class CoinCheck {
public:
    CoinCheck() = delete;

    static void Write(int32_t balance);
    static bool Exists();
    static bool Matches(int32_t balance);

private:
    // Empty when the hash cannot be made.
    static std::string Compute(int32_t balance);
};
