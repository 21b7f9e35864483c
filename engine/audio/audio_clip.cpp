/*
 * Trims interleaved samples into whole frames, wraps them in a shared clip and reads them back by
 * frame.
 */
#include "engine/audio/audio_clip.h"

#include "engine/core/log.h"

namespace eng {

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, int channels, std::vector<float> samples) {
    if (channels != 1 && channels != 2) {
        logError("AudioClip '" + name + "': unsupported channel count " + std::to_string(channels));
        return nullptr;
    }
    // Seven stereo samples become six, so samples() ends on a whole frame.
    samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, std::move(samples)));
}

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), samples_(std::move(samples)) {}

float AudioClip::sample(size_t frame, int channel) const {
    const size_t stride = static_cast<size_t>(channels_);
    // Mono ignores the channel, stereo takes its second sample for any channel above 0; the caller
    // keeps frame below frameCount().
    const size_t offset = channels_ == 2 && channel > 0 ? 1 : 0;
    return samples_[frame * stride + offset];
}

} // namespace eng
