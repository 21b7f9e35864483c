#pragma once
// Mono signals and the helpers that combine, measure and finish them.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class AudioClip;
}

namespace eng::synth {

using Signal = std::vector<float>;

size_t framesFor(float seconds);
float secondsOf(size_t frames);
Signal silence(float seconds);

// Adds `source * gain` into `target` starting at `offsetFrames`, growing `target` when needed.
void mixInto(Signal& target, const Signal& source, size_t offsetFrames = 0, float gain = 1.0f);
// The same, but what runs past the end of `target` wraps to its start: for loops.
void mixIntoWrapped(Signal& target, const Signal& source, size_t offsetFrames, float gain = 1.0f);
void scale(Signal& signal, float gain);
// Sample-wise product; `modulator` is treated as 0 past its end.
void multiply(Signal& signal, const Signal& modulator);
// Appends `tail` to `head`.
void append(Signal& head, const Signal& tail);

float peak(const Signal& signal);
float rms(const Signal& signal);
float mean(const Signal& signal);
// The loudest stretch: the highest RMS over any window of `windowSeconds`.
float shortTermRms(const Signal& signal, float windowSeconds = 0.05f);

void removeDcOffset(Signal& signal);
void normalizePeak(Signal& signal, float targetPeak);
// Scales so the loudest stretch reaches `targetRms`, unless that would push the
// peak above `peakCeiling`, which wins.
void normalizeLoudness(Signal& signal, float targetRms, float peakCeiling);
void fadeIn(Signal& signal, float seconds);
void fadeOut(Signal& signal, float seconds);
// Makes the signal loop without a seam: its last `crossfadeSeconds` are removed
// and blended into its start with equal-power fades, so the end flows into the beginning.
void makeSeamlessLoop(Signal& signal, float crossfadeSeconds);
// Soft saturation that leaves small levels unchanged: warmth without hard clipping.
void saturate(Signal& signal, float drive);

std::shared_ptr<AudioClip> toClip(std::string name, Signal signal);

} // namespace eng::synth
