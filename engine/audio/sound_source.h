#pragma once
// The handle and the settings of a sound source. Sources live inside a Mixer; the
// handle remembers the slot's generation, so a handle kept after its source was
// destroyed is recognised as stale instead of reaching another source.
#include <cstdint>
#include <memory>

namespace eng {

class AudioClip;
class MixerGroup;

struct SourceHandle {
    uint32_t index = 0;
    uint32_t generation = 0; // 0 is never issued: a default handle is empty
    bool operator==(const SourceHandle&) const = default;
    explicit operator bool() const { return generation != 0; }
};

struct SourceSettings {
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f; // 0..1
    float pitch = 1.0f; // playback speed factor, by resampling
    bool loop = false;
    MixerGroup* output = nullptr; // the mixer's root when unset
};

// Pitch is kept inside this range: lower would stall a source for good.
constexpr float kMinPitch = 0.05f;
constexpr float kMaxPitch = 8.0f;

} // namespace eng
