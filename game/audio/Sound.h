#pragma once
// One named sound of the game: its clip and how it plays. The sound player
// makes its source when it is created.
#include <string>

#include "engine/audio_scene/audio_assets.h"
#include "engine/audio_scene/sound_source_component.h"
#include "engine/core/fields.h"

namespace game {

struct Sound {
    std::string name;
    eng::AssetRef<eng::AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    eng::Ref<eng::SoundSource> source; // not scene data

    void describe(eng::FieldVisitor& v) {
        v("name", name);
        v("clip", clip);
        v("volume", volume);
        v("pitch", pitch);
        v("loop", loop);
    }
};

} // namespace game
