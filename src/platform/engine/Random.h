#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The random generators of the game, seedable so that a run can be replayed. The game's own
// draws (what comes, what is picked, what is paid) use the Game stream; what only decorates a
// scene (clouds, passing traffic) draws from the Scenery stream, so that how long a player
// watches the street never changes what the game draws next.
class Random {
public:
    enum class Stream { Game, Scenery };

    // Seeds both streams.
    static void Seed(std::uint64_t seed);
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive, Stream stream = Stream::Game);
    // Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive, Stream stream = Stream::Game);
    static float Value(Stream stream = Stream::Game);  // in [0, 1]

private:
    static std::mt19937_64& Generator(Stream stream);
};

}  // namespace engine
