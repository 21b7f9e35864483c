#pragma once
// Small clips and mixing helpers shared by the audio tests.
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"

namespace audio_test {

// A constant-level mono clip: every sample played back at full volume is `level`.
inline std::shared_ptr<eng::AudioClip> constantClip(size_t frames, float level = 0.5f) {
    return eng::AudioClip::fromSamples("constant", 1, std::vector<float>(frames, level));
}

// A mono ramp 0, 1, 2, ... scaled so positions can be read back from the output.
inline std::shared_ptr<eng::AudioClip> rampClip(size_t frames, float step) {
    std::vector<float> samples(frames);
    for (size_t i = 0; i < frames; ++i) samples[i] = static_cast<float>(i) * step;
    return eng::AudioClip::fromSamples("ramp", 1, std::move(samples));
}

inline std::vector<float> mixFrames(eng::Mixer& mixer, size_t frames) {
    std::vector<float> buffer(frames * 2, 123.0f); // garbage the mixer must overwrite
    mixer.mix(buffer.data(), frames);
    return buffer;
}

inline float peakOf(const std::vector<float>& buffer) {
    float peak = 0.0f;
    for (float sample : buffer) peak = std::max(peak, std::fabs(sample));
    return peak;
}

// Mixes in blocks until the source stops; answers the frames it took (or `limit`).
inline size_t framesUntilStopped(eng::Mixer& mixer, eng::SourceHandle source, size_t block, size_t limit) {
    std::vector<float> buffer(block * 2);
    size_t frames = 0;
    while (mixer.isPlaying(source) && frames < limit) {
        mixer.mix(buffer.data(), block);
        frames += block;
    }
    return frames;
}

} // namespace audio_test
