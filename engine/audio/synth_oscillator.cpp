/*
 * Produces waveforms from a phase counted in cycles, which advances by frequency over sample rate
 * and wraps at 1. The tone functions run one oscillator over a whole signal and ask for a
 * frequency at each sample, either from a sweep or from a caller's function. Because the phase
 * carries on through frequency changes, glides have no jumps.
 */
#include "engine/audio/synth_oscillator.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"

namespace eng::synth {

namespace {

// Polynomial band-limited step: smooths a discontinuity over the samples next to it.
float polyBlep(float phase, float increment) {
    // The correction is -1 right at the step and fades to 0 one increment away. A zero increment
    // fails both tests, so nothing is divided by zero.
    if (phase < increment) {
        const float t = phase / increment;
        return t + t - t * t - 1.0f;
    }
    if (phase > 1.0f - increment) {
        const float t = (phase - 1.0f) / increment;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// Subtracting the floor also handles negatives: -0.25 becomes 0.75.
float wrap(float phase) { return phase - std::floor(phase); }

} // namespace

float Sweep::at(float progress) const {
    const float t = std::clamp(progress, 0.0f, 1.0f);
    // Equal ratios need both ends positive; otherwise the linear path is used. Halfway from 220 to
    // 880 this gives 440, where linear gives 550.
    if (shape == SweepShape::Exponential && start > 0.0f && end > 0.0f) return start * std::pow(end / start, t);
    return start + (end - start) * t;
}

float Oscillator::next(float hz) {
    // Half a cycle per sample is the highest frequency the rate can carry; negative frequencies
    // hold the phase still.
    const float increment = std::clamp(hz / kMixSampleRate, 0.0f, 0.5f);
    float value = 0.0f;
    switch (waveform_) {
        case Waveform::Sine:
            value = std::sin(2.0f * kPi * phase_);
            break;
        case Waveform::Saw:
            // The saw drops by 2 at the wrap. At phase 0 the correction lifts -1 to 0, the middle
            // of the jump.
            value = 2.0f * phase_ - 1.0f - polyBlep(phase_, increment);
            break;
        case Waveform::Square:
            // Two edges need smoothing: the rise at phase 0 and the fall at 0.5, which the
            // half-cycle shift moves to the wrap point.
            value =
                (phase_ < 0.5f ? 1.0f : -1.0f) + polyBlep(phase_, increment) - polyBlep(wrap(phase_ + 0.5f), increment);
            break;
        case Waveform::Triangle:
            // Only its slope jumps, so its harmonics fall fast enough without band-limiting.
            value = 1.0f - 4.0f * std::fabs(wrap(phase_ + 0.25f) - 0.5f);
            break;
    }
    // Advancing after the value is computed makes the first sample use the start phase.
    phase_ = wrap(phase_ + increment);
    return value;
}

Signal tone(Waveform waveform, float hz, float seconds, float startPhase) {
    return tone(waveform, Sweep::constant(hz), seconds, startPhase);
}

Signal tone(Waveform waveform, Sweep frequency, float seconds, float startPhase) {
    Signal signal(framesFor(seconds));
    Oscillator oscillator(waveform, startPhase);
    const float last = static_cast<float>(std::max<size_t>(1, signal.size() - 1));
    for (size_t i = 0; i < signal.size(); ++i) signal[i] = oscillator.next(frequency.at(static_cast<float>(i) / last));
    return signal;
}

Signal tone(Waveform waveform, const std::function<float(float)>& hzAtTime, float seconds, float startPhase) {
    Signal signal(framesFor(seconds));
    Oscillator oscillator(waveform, startPhase);
    for (size_t i = 0; i < signal.size(); ++i) signal[i] = oscillator.next(hzAtTime(secondsOf(i)));
    return signal;
}

} // namespace eng::synth
