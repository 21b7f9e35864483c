/*
 * Ties one audio device to the game's mixer and pumps it once per processInput call.
 */
#include "engine/audio_scene/audio_system.h"

#include "engine/audio/audio_device.h"
#include "engine/audio_scene/audio_assets.h"
#include "engine/core/scene.h"

namespace eng {

AudioSystem::AudioSystem() : device_(std::make_unique<AudioDevice>(gameMixer())) {}

// Defined here because the header only forward-declares AudioDevice.
AudioSystem::~AudioSystem() = default;

void AudioSystem::processInput(Scene& scene) { device_->pump(scene.time().realStep); }

bool AudioSystem::deviceOpen() const { return device_->isOpen(); }

} // namespace eng
