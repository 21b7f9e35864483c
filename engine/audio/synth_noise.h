#pragma once
// Seeded noise: the same seed always gives the same samples, on every platform.
#include <cstdint>

#include "engine/audio/synth_signal.h"

namespace eng::synth {

enum class NoiseColor {
    White, // flat spectrum: hiss
    Pink, // -3 dB per octave: rain, wind
    Brown, // -6 dB per octave: rumble
};

class NoiseSource {
public:
    explicit NoiseSource(NoiseColor color, uint32_t seed);
    // Roughly within [-1, 1].
    float next();
    // A uniform value in [0, 1) from the same stream, for random decisions.
    float uniform();

private:
    float white();

    NoiseColor color_;
    uint64_t state_;
    float pink_[7] = {};
    float brown_ = 0.0f;
};

Signal noise(NoiseColor color, float seconds, uint32_t seed);

} // namespace eng::synth
