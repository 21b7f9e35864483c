#pragma once
// Whether one of the game's named sounds is playing now, as the sound player of
// the real scene has it: for scene tests that check what the player hears.
#include <string>

#include "game/audio/AudioManager.h"
#include "tests/support/scene_driver.h"

namespace drive {

inline bool soundPlaying(SceneDriver& game, const std::string& sound) {
    auto* audio = game.component<game::AudioManager>("/AudioManager");
    if (!audio) return false;
    for (const game::Sound& s : audio->sounds)
        if (s.name == sound) return s.source && s.source->isPlaying();
    return false;
}

} // namespace drive
