#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one random generator of the game, seedable so that a run can be replayed.
class Random {
public:
    static void Seed(std::uint64_t seed);
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    static float Value();  // in [0, 1]

private:
    static std::mt19937_64& Generator();
};

}  // namespace engine
