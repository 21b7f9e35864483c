#pragma once
// Gives a button its click sound, and restarts the cave ambience when it starts.
#include <string>

#include "engine/core/scene_object.h"
#include "game/audio/AudioManager.h"

namespace game {

class ButtonSoundScript : public eng::Component {
public:
    std::string nameSound;
    eng::Ref<AudioManager> audioMan;

    void describe(eng::FieldVisitor& v) override;
    void onStart() override;
    void playButtonSound();
};

} // namespace game
