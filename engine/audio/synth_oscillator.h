#pragma once
// Oscillators with frequency sweeps. Square and saw are band-limited (PolyBLEP)
// so high notes stay clean instead of aliasing into harsh noise.
#include <functional>

#include "engine/audio/synth_signal.h"

namespace eng::synth {

enum class Waveform { Sine, Square, Saw, Triangle };

enum class SweepShape {
    Linear, // equal hertz per second
    Exponential, // equal musical interval per second: sounds even to the ear
};

// A frequency (or any positive value) moving from start to end over a sound's length.
struct Sweep {
    float start = 440.0f;
    float end = 440.0f;
    SweepShape shape = SweepShape::Exponential;

    static Sweep constant(float value) { return {value, value, SweepShape::Linear}; }
    // `progress` runs from 0 to 1.
    float at(float progress) const;
};

// Stateful oscillator for building sounds sample by sample. Output is in [-1, 1]
// (the band-limited edges may overshoot by a few percent).
class Oscillator {
public:
    explicit Oscillator(Waveform waveform, float startPhase = 0.0f) : waveform_(waveform), phase_(startPhase) {}
    // Advances by one sample at `hz` and returns the sample.
    float next(float hz);
    float phase() const { return phase_; } // in cycles, [0, 1)

private:
    Waveform waveform_;
    float phase_;
};

Signal tone(Waveform waveform, float hz, float seconds, float startPhase = 0.0f);
Signal tone(Waveform waveform, Sweep frequency, float seconds, float startPhase = 0.0f);
// Frequency as any function of the time in seconds since the start.
Signal tone(Waveform waveform, const std::function<float(float)>& hzAtTime, float seconds, float startPhase = 0.0f);

} // namespace eng::synth
