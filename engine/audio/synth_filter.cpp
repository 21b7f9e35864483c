/*
 * Filters signals sample by sample, with a one-pole and a biquad that keep their history between
 * calls. The whole-signal functions each build a new biquad, so they start from silence, and
 * overwrite the signal in place. A sweep recomputes the coefficients while the filter runs and
 * leaves its history alone, which keeps the output continuous.
 */
#include "engine/audio/synth_filter.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"

namespace eng::synth {

namespace {
// Keeps the cutoff above zero and just below half the sample rate, where the filter formulas stay
// well behaved.
float clampHz(float hz) { return std::clamp(hz, 10.0f, 0.49f * kMixSampleRate); }
} // namespace

OnePole OnePole::lowPass(float cutoffHz) {
    return OnePole(std::exp(-2.0f * kPi * clampHz(cutoffHz) / kMixSampleRate), false);
}

OnePole OnePole::highPass(float cutoffHz) {
    return OnePole(std::exp(-2.0f * kPi * clampHz(cutoffHz) / kMixSampleRate), true);
}

// The state moves towards the input by 1 - coefficient, and the high-pass is what the low-pass
// leaves over. With coefficient 0.9, a first input of 1 gives 0.1 as low-pass and 0.9 as
// high-pass.
float OnePole::process(float input) {
    state_ = input + coefficient_ * (state_ - input);
    return highPass_ ? input - state_ : state_;
}

Biquad::Biquad(Kind kind, float hz, float q) : kind_(kind) { setFrequency(hz, q); }

void Biquad::setFrequency(float hz, float q) {
    const float omega = 2.0f * kPi * clampHz(hz) / kMixSampleRate;
    const float cosOmega = std::cos(omega);
    // The floor on q prevents a division by zero or a negative alpha, which could make the filter
    // unstable.
    const float alpha = std::sin(omega) / (2.0f * std::max(q, 0.05f));
    const float a0 = 1.0f + alpha;
    float b0 = 0, b1 = 0, b2 = 0;
    switch (kind_) {
        case Kind::LowPass:
            b0 = (1.0f - cosOmega) / 2.0f;
            b1 = 1.0f - cosOmega;
            b2 = b0;
            break;
        case Kind::HighPass:
            b0 = (1.0f + cosOmega) / 2.0f;
            b1 = -(1.0f + cosOmega);
            b2 = b0;
            break;
        case Kind::BandPass:
            b0 = alpha;
            b1 = 0.0f;
            b2 = -alpha;
            break;
    }
    // Dividing by a0 here makes the leading feedback coefficient 1, so process needs no division.
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = -2.0f * cosOmega / a0;
    a2_ = (1.0f - alpha) / a0;
}

float Biquad::process(float input) {
    const float output = b0_ * input + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older value must be shifted before the newer one is overwritten, or both delays would
    // hold the same sample.
    x2_ = x1_;
    x1_ = input;
    y2_ = y1_;
    y1_ = output;
    return output;
}

void Biquad::reset() { x1_ = x2_ = y1_ = y2_ = 0.0f; }

void lowPass(Signal& signal, float cutoffHz, float q) {
    Biquad filter(Biquad::Kind::LowPass, cutoffHz, q);
    for (float& sample : signal) sample = filter.process(sample);
}

void highPass(Signal& signal, float cutoffHz, float q) {
    Biquad filter(Biquad::Kind::HighPass, cutoffHz, q);
    for (float& sample : signal) sample = filter.process(sample);
}

void bandPass(Signal& signal, float centreHz, float q) {
    Biquad filter(Biquad::Kind::BandPass, centreHz, q);
    for (float& sample : signal) sample = filter.process(sample);
}

void sweptFilter(Signal& signal, Biquad::Kind kind, Sweep cutoff, float q) {
    // Fresh coefficients every 32 samples: smooth to the ear, cheap to compute.
    constexpr size_t kUpdateInterval = 32;
    Biquad filter(kind, cutoff.at(0.0f), q);
    // Dividing by size - 1 puts the last sample at progress 1; the minimum of 1 covers a
    // one-sample signal.
    const float last = static_cast<float>(std::max<size_t>(1, signal.size() - 1));
    for (size_t i = 0; i < signal.size(); ++i) {
        if (i % kUpdateInterval == 0) filter.setFrequency(cutoff.at(static_cast<float>(i) / last), q);
        signal[i] = filter.process(signal[i]);
    }
}

} // namespace eng::synth
