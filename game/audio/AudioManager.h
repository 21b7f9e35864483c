#pragma once
// The sound player: every sound of the game is a named entry of its list.
// Others play and stop sounds by name only.
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "game/audio/Sound.h"

namespace game {

class AudioManager : public eng::Component {
public:
    eng::AssetRef<eng::Mixer> soundMixer;
    std::string OutputMixer = "Master";
    std::vector<Sound> sounds;

    void describe(eng::FieldVisitor& v) override;
    void onCreate() override;

    void Play(const std::string& name);
    void Stop(const std::string& name);
    void StopAllSound();

private:
    Sound* find(const std::string& name);
};

} // namespace game
