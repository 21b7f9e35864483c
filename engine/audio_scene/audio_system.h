#pragma once
// Keeps the sound card fed: opens the audio device on the game's mixer and, when
// no device could be opened, advances the mixer by the frame's real time so
// sounds still start and end on time.
#include <memory>

#include "engine/core/scene_system.h"

namespace eng {

class AudioDevice;

class AudioSystem final : public SceneSystem {
public:
    AudioSystem();
    ~AudioSystem() override;
    void processInput(Scene& scene) override;
    bool deviceOpen() const;

private:
    std::unique_ptr<AudioDevice> device_;
};

} // namespace eng
