#pragma once
// The one seedable random source of the game.
#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    explicit Random(uint64_t seed = 5489u) : engine_(seed) {}
    void seed(uint64_t seed) { engine_.seed(seed); }

    // Uniform integer in [minInclusive, maxExclusive); returns min when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1].
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937_64 engine_;
};

// The process-wide source of everything that plays a part in the game; `--seed N`
// seeds it for a reproducible run.
Random& rng();
// A source of its own for what is only seen (particles), so that adding or removing
// an effect never shifts the game's draws.
Random& effectsRng();

} // namespace eng
