/*
 * Generates repeatable noise from a seeded 64-bit generator. Each colour draws uniform values,
 * maps them to [-1, 1) and, for pink and brown, filters them through state kept in the source.
 * Random decisions taken from the same source advance the same stream, so they change the noise
 * that follows.
 */
#include "engine/audio/synth_noise.h"

#include <algorithm>

namespace eng::synth {

// The multiplication spreads neighbouring seeds far apart in the state.
NoiseSource::NoiseSource(NoiseColor color, uint32_t seed) : color_(color), state_(seed * 0x9E3779B97F4A7C15ull + 1) {}

float NoiseSource::uniform() {
    // splitmix64: tiny, fast and identical everywhere, unlike the standard distributions.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Keeps the top 24 bits, as many as a float holds exactly, so the largest result is just below
    // 1 and never rounds up to it.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

float NoiseSource::white() { return uniform() * 2.0f - 1.0f; }

float NoiseSource::next() {
    switch (color_) {
        case NoiseColor::White:
            return white();
        case NoiseColor::Pink: {
            // Sum of leaky first-order stages approximating a 1/f slope.
            const float w = white();
            pink_[0] = 0.99886f * pink_[0] + w * 0.0555179f;
            pink_[1] = 0.99332f * pink_[1] + w * 0.0750759f;
            pink_[2] = 0.96900f * pink_[2] + w * 0.1538520f;
            pink_[3] = 0.86650f * pink_[3] + w * 0.3104856f;
            pink_[4] = 0.55000f * pink_[4] + w * 0.5329522f;
            pink_[5] = -0.7616f * pink_[5] - w * 0.0168980f;
            const float value =
                pink_[0] + pink_[1] + pink_[2] + pink_[3] + pink_[4] + pink_[5] + pink_[6] + w * 0.5362f;
            // Stored after the sum, so this term adds the previous sample's white value.
            pink_[6] = w * 0.115926f;
            return std::clamp(value * 0.16f, -1.0f, 1.0f);
        }
        case NoiseColor::Brown: {
            // Leaky integration keeps the random walk from drifting away.
            brown_ = std::clamp(0.998f * brown_ + white() * 0.06f, -1.0f, 1.0f);
            return brown_;
        }
    }
    return 0.0f;
}

Signal noise(NoiseColor color, float seconds, uint32_t seed) {
    Signal signal(framesFor(seconds));
    NoiseSource source(color, seed);
    for (float& sample : signal) sample = source.next();
    return signal;
}

} // namespace eng::synth
