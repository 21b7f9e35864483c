/*
 * Computes loudness curves and multiplies them into signals. The ADSR shape is a pure function of
 * time and gate length, evaluated afresh for each sample, while the exponential fade carries a
 * running gain from one sample to the next.
 */
#include "engine/audio/synth_envelope.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"

namespace eng::synth {

float Adsr::levelAt(float time, float gateSeconds) const {
    if (time < 0.0f) return 0.0f;
    auto heldLevel = [this](float t) {
        // The strict comparisons skip a stage of zero length, so neither division can be by zero.
        if (t < attack) return t / attack;
        if (t < attack + decay) return 1.0f + (sustain - 1.0f) * (t - attack) / decay;
        return sustain;
    };
    if (time < gateSeconds) return heldLevel(time);
    // Release starts from wherever the note was when the gate closed, even mid-attack.
    const float releaseStart = heldLevel(gateSeconds);
    if (release <= 0.0f || time >= gateSeconds + release) return 0.0f;
    // With attack 0.1, release 0.1 and a gate of 0.05, the release starts at 0.5 and has fallen to
    // 0.25 at time 0.1.
    return releaseStart * (1.0f - (time - gateSeconds) / release);
}

Signal envelope(const Adsr& adsr, float gateSeconds) {
    Signal signal(framesFor(gateSeconds + adsr.release));
    for (size_t i = 0; i < signal.size(); ++i) signal[i] = adsr.levelAt(secondsOf(i), gateSeconds);
    return signal;
}

void applyEnvelope(Signal& signal, const Adsr& adsr) {
    const float gate = std::max(0.0f, secondsOf(signal.size()) - adsr.release);
    for (size_t i = 0; i < signal.size(); ++i) signal[i] *= adsr.levelAt(secondsOf(i), gate);
}

void applyExponentialDecay(Signal& signal, float timeConstant, float startSeconds) {
    if (timeConstant <= 0.0f) return;
    const size_t start = std::min(signal.size(), framesFor(startSeconds));
    // One constant factor per sample replaces an exp call for each.
    const float perSample = std::exp(-1.0f / (timeConstant * static_cast<float>(kMixSampleRate)));
    float gain = 1.0f;
    for (size_t i = start; i < signal.size(); ++i) {
        signal[i] *= gain;
        gain *= perSample;
    }
}

} // namespace eng::synth
