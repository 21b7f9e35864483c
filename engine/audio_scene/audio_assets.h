#pragma once
// Sound in scene data. Asset kinds:
//   "clip"  -> eng::AudioClip: {"file": "sounds/x.wav"} or {"generator": "name"} (made in code)
//   "mixer" -> eng::Mixer: the game's one mixer, root group "Master" with the parameter
//              "volume" (dB) on it; a definition may add {"groups": ["Master/Effects"]}.
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/core/assets.h"

namespace eng {

template <>
struct AssetTraits<AudioClip> {
    static constexpr const char* kind = "clip";
};
template <>
struct AssetTraits<Mixer> {
    static constexpr const char* kind = "mixer";
};

using ClipGenerator = std::function<std::shared_ptr<AudioClip>(const std::string& name)>;
void registerClipGenerator(const std::string& name, ClipGenerator generator);

// The process-wide mixer every sound plays through (it outlives scene loads).
Mixer& gameMixer();

void registerAudioAssets(const std::string& dataRoot);

class ComponentRegistry;
void registerAudioComponents(ComponentRegistry& registry); // "SoundSource"

} // namespace eng
