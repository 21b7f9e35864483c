#pragma once
// The sound switch: mutes or unmutes everything through the mixer's "volume"
// parameter and remembers the choice under "ToggleSound".
#include "engine/audio_scene/audio_assets.h"
#include "engine/core/scene_object.h"

namespace game {

class GameVolume : public eng::Component {
public:
    eng::AssetRef<eng::Mixer> soundMixer;
    eng::Ref<eng::SceneObject> imageCheck;
    eng::Ref<eng::SceneObject> imageUnCheck;
    bool on = true;

    void describe(eng::FieldVisitor& v) override;
    void onCreate() override;
    void onStart() override;
    void SetVolumeSound();

private:
    eng::Mixer& mixer();
    void apply(bool soundOn);
};

} // namespace game
