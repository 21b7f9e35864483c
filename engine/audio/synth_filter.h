#pragma once
// Filters for shaping noise and tones: a cheap one-pole and a biquad (RBJ cookbook).
#include "engine/audio/synth_oscillator.h"
#include "engine/audio/synth_signal.h"

namespace eng::synth {

// First-order filter: gentle 6 dB per octave slope.
class OnePole {
public:
    static OnePole lowPass(float cutoffHz);
    static OnePole highPass(float cutoffHz);
    float process(float input);

private:
    OnePole(float coefficient, bool highPass) : coefficient_(coefficient), highPass_(highPass) {}
    float coefficient_;
    bool highPass_;
    float state_ = 0.0f;
};

// Second-order filter; its coefficients can be changed between samples for sweeps.
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass };

    Biquad(Kind kind, float hz, float q);
    void setFrequency(float hz, float q);
    float process(float input);
    void reset();

private:
    Kind kind_;
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

constexpr float kButterworthQ = 0.7071f;

void lowPass(Signal& signal, float cutoffHz, float q = kButterworthQ);
void highPass(Signal& signal, float cutoffHz, float q = kButterworthQ);
// Band-pass with 0 dB at the centre; higher q is narrower.
void bandPass(Signal& signal, float centreHz, float q);
// Filters with the frequency moving along `cutoff` over the signal's length.
void sweptFilter(Signal& signal, Biquad::Kind kind, Sweep cutoff, float q = kButterworthQ);

} // namespace eng::synth
