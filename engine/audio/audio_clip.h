#pragma once
// A sound's samples, decoded once and shared by every source that plays it.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// Every clip is stored at the mixer's rate so playback never converts rates on the fly.
constexpr int kMixSampleRate = 48000;

class AudioClip {
public:
    // `samples` are interleaved frames of `channels` (1 or 2) at kMixSampleRate.
    // Returns null (and logs an error) for any other channel count; a trailing
    // partial frame is dropped.
    static std::shared_ptr<AudioClip> fromSamples(std::string name, int channels, std::vector<float> samples);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    size_t frameCount() const { return samples_.size() / static_cast<size_t>(channels_); }
    float lengthSeconds() const { return static_cast<float>(frameCount()) / kMixSampleRate; }
    const std::vector<float>& samples() const { return samples_; }

    // One channel of one frame; a mono clip answers the same for both channels.
    float sample(size_t frame, int channel) const;

private:
    AudioClip(std::string name, int channels, std::vector<float> samples);

    std::string name_;
    int channels_;
    std::vector<float> samples_;
};

} // namespace eng
