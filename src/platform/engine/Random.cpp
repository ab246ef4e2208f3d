/*
 * Keeps one generator per stream as a function-local static, built on first use, and sends each
 * draw through Generator. Both start from the same seed, with a constant XORed in for Scenery, so
 * one number fixes both sequences.
 */
#include "platform/engine/Random.h"

namespace engine {
namespace {

constexpr std::uint64_t kDefaultSeed = 0x6b6f6f636865ULL;
constexpr std::uint64_t kSceneryMix = 0x9e3779b97f4a7c15ULL;  // keeps the two streams apart

}  // namespace

std::mt19937_64& Random::Generator(Stream stream) {
    static std::mt19937_64 game(kDefaultSeed);
    static std::mt19937_64 scenery(kDefaultSeed ^ kSceneryMix);
    return stream == Stream::Game ? game : scenery;
}

void Random::Seed(std::uint64_t seed) {
    Generator(Stream::Game).seed(seed);
    Generator(Stream::Scenery).seed(seed ^ kSceneryMix);
}

int Random::Range(int minInclusive, int maxExclusive, Stream stream) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both bounds, hence the minus one: Range(0, 3) yields 0, 1 or 2.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Generator(stream));
}

float Random::Range(float minInclusive, float maxInclusive, Stream stream) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // Draw in [0, 1] inclusive so that both ends can come out.
    const std::uint64_t bits = Generator(stream)() >> 40;  // 24 random bits
    // A float holds 24-bit integers exactly, so the largest draw, 16777215, divides to exactly 1.
    const float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
    return minInclusive + (maxInclusive - minInclusive) * t;
}

float Random::Value(Stream stream) {
    return Range(0.0f, 1.0f, stream);
}

}  // namespace engine
