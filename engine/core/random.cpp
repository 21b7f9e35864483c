/*
 * Draws uniform integers and floats from a 64-bit Mersenne Twister, and holds the two process-wide
 * generators. Both start from fixed seeds, so runs repeat unless reseeded.
 */
#include "engine/core/random.h"

#include <cmath>

namespace eng {

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the minus one: range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(engine_);
}

float Random::range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // Draw on a closed grid so that both bounds can come out.
    constexpr uint64_t kSteps = (1ull << 24);
    std::uniform_int_distribution<uint64_t> dist(0, kSteps);
    double t = static_cast<double>(dist(engine_)) / static_cast<double>(kSteps);
    float v = static_cast<float>(minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * t);
    // Rounding to float could land just outside the bounds, so the result is clamped.
    return std::fmin(std::fmax(v, minInclusive), maxInclusive);
}

Random& rng() {
    static Random instance;
    return instance;
}

Random& effectsRng() {
    static Random instance(0x5eed'e7f3c75ull);
    return instance;
}

} // namespace eng
