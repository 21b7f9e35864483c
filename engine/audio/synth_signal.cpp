/*
 * Helpers for building a sound from plain sample vectors: convert between seconds and frames,
 * combine signals, measure them, then level, fade or loop them before the result becomes a clip.
 * Most edit the signal in place. The levelling functions measure first and then apply one gain to
 * the whole signal, so its shape is kept. Order matters for callers: gain or saturation applied
 * after normalising changes the level again.
 */
#include "engine/audio/synth_signal.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"

namespace eng::synth {

size_t framesFor(float seconds) {
    // Rounds to the nearest frame; zero, negative and NaN durations give no frames.
    return seconds > 0.0f ? static_cast<size_t>(std::lround(seconds * kMixSampleRate)) : 0;
}

float secondsOf(size_t frames) { return static_cast<float>(frames) / kMixSampleRate; }

Signal silence(float seconds) { return Signal(framesFor(seconds), 0.0f); }

void mixInto(Signal& target, const Signal& source, size_t offsetFrames, float gain) {
    if (target.size() < offsetFrames + source.size()) target.resize(offsetFrames + source.size(), 0.0f);
    for (size_t i = 0; i < source.size(); ++i) target[offsetFrames + i] += source[i] * gain;
}

void mixIntoWrapped(Signal& target, const Signal& source, size_t offsetFrames, float gain) {
    if (target.empty()) return;
    // The modulo lets a source longer than the target go round more than once, adding up on each
    // pass.
    for (size_t i = 0; i < source.size(); ++i) target[(offsetFrames + i) % target.size()] += source[i] * gain;
}

void scale(Signal& signal, float gain) {
    for (float& sample : signal) sample *= gain;
}

void multiply(Signal& signal, const Signal& modulator) {
    for (size_t i = 0; i < signal.size(); ++i) signal[i] *= i < modulator.size() ? modulator[i] : 0.0f;
}

void append(Signal& head, const Signal& tail) { head.insert(head.end(), tail.begin(), tail.end()); }

float peak(const Signal& signal) {
    float result = 0.0f;
    for (float sample : signal) result = std::max(result, std::fabs(sample));
    return result;
}

float rms(const Signal& signal) {
    if (signal.empty()) return 0.0f;
    double sum = 0.0;
    // Summing in double keeps small squares from being lost in a large total over long signals.
    for (float sample : signal) sum += static_cast<double>(sample) * sample;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(signal.size())));
}

float mean(const Signal& signal) {
    if (signal.empty()) return 0.0f;
    double sum = 0.0;
    for (float sample : signal) sum += sample;
    return static_cast<float>(sum / static_cast<double>(signal.size()));
}

float shortTermRms(const Signal& signal, float windowSeconds) {
    const size_t window = std::max<size_t>(1, framesFor(windowSeconds));
    // A signal no longer than the window is measured as a whole, without padding that would lower
    // the result.
    if (signal.size() <= window) return rms(signal);
    double sum = 0.0;
    for (size_t i = 0; i < window; ++i) sum += static_cast<double>(signal[i]) * signal[i];
    double loudest = sum;
    for (size_t i = window; i < signal.size(); ++i) {
        // The window slides by adding the newest square and dropping the oldest, so the cost per
        // sample does not depend on window length.
        sum +=
            static_cast<double>(signal[i]) * signal[i] - static_cast<double>(signal[i - window]) * signal[i - window];
        loudest = std::max(loudest, sum);
    }
    // Repeated adding and subtracting can leave a tiny negative sum through rounding, and its
    // square root would be NaN.
    return static_cast<float>(std::sqrt(std::max(0.0, loudest) / static_cast<double>(window)));
}

void removeDcOffset(Signal& signal) {
    const float offset = mean(signal);
    for (float& sample : signal) sample -= offset;
}

void normalizePeak(Signal& signal, float targetPeak) {
    const float current = peak(signal);
    // A silent signal has no peak to scale from and stays as it is.
    if (current > 0.0f) scale(signal, targetPeak / current);
}

void normalizeLoudness(Signal& signal, float targetRms, float peakCeiling) {
    const float loudness = shortTermRms(signal);
    const float currentPeak = peak(signal);
    if (loudness <= 0.0f || currentPeak <= 0.0f) return;
    // The smaller gain wins. Loudness 0.1 with target 0.2 asks for 2, but peak 0.8 under a ceiling
    // of 0.9 allows 1.125, so 1.125 is used.
    scale(signal, std::min(targetRms / loudness, peakCeiling / currentPeak));
}

void fadeIn(Signal& signal, float seconds) {
    const size_t frames = std::min(signal.size(), framesFor(seconds));
    // Four frames get 0, 0.25, 0.5 and 0.75, so the first untouched sample continues the ramp at
    // full level.
    for (size_t i = 0; i < frames; ++i) signal[i] *= static_cast<float>(i) / static_cast<float>(frames);
}

void fadeOut(Signal& signal, float seconds) {
    const size_t frames = std::min(signal.size(), framesFor(seconds));
    const size_t start = signal.size() - frames;
    // Reaches exactly zero on the last sample so a one-shot ends without a click.
    for (size_t i = 0; i < frames; ++i) {
        // Four frames get 1, 2/3, 1/3 and 0. For a single frame the minimum divisor avoids 0/0 and
        // the sample becomes 0.
        signal[start + i] *= static_cast<float>(frames - 1 - i) / static_cast<float>(std::max<size_t>(1, frames - 1));
    }
}

void makeSeamlessLoop(Signal& signal, float crossfadeSeconds) {
    // Limiting the fade to half the signal keeps the head and the tail from overlapping: 1000
    // samples with a fade of 100 leave a loop of 900.
    const size_t fade = std::min(framesFor(crossfadeSeconds), signal.size() / 2);
    if (fade == 0) return;
    const size_t loopLength = signal.size() - fade;
    // The removed tail continues where the loop ends; fading it out over the head
    // while the head fades in makes sample loopLength-1 flow into sample 0.
    for (size_t i = 0; i < fade; ++i) {
        // The half-sample offset makes the two fades mirror each other: with two samples, t is
        // 0.25 and 0.75.
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(fade);
        // The squares of the two gains add up to 1, which holds the power steady when head and
        // tail are unrelated, as in noise.
        const float headGain = std::sin(t * kPi * 0.5f);
        const float tailGain = std::cos(t * kPi * 0.5f);
        signal[i] = signal[i] * headGain + signal[loopLength + i] * tailGain;
    }
    // The tail goes last, because the blend above still reads it.
    signal.resize(loopLength);
}

void saturate(Signal& signal, float drive) {
    if (drive <= 0.0f) return;
    // Dividing by drive restores a slope of 1 near zero and bounds the output by 1 / drive: with
    // drive 2, a sample of 1 comes out near 0.48.
    for (float& sample : signal) sample = std::tanh(sample * drive) / drive;
}

std::shared_ptr<AudioClip> toClip(std::string name, Signal signal) {
    return AudioClip::fromSamples(std::move(name), 1, std::move(signal));
}

} // namespace eng::synth
