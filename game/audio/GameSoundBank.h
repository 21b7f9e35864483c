#pragma once
// Every sound of the game, built procedurally by name. Generation is deterministic:
// the same name always gives the same samples.
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace eng {
class AudioClip;
}

namespace game {

struct GameSoundEntry {
    std::string_view name;
    bool loops; // made to repeat seamlessly ("CaveAtmosphere", "IdleEngine")
};

// The names in a fixed order, with their loop flag.
std::span<const GameSoundEntry> gameSoundList();

// Builds the named sound; null for a name the game does not know.
std::shared_ptr<eng::AudioClip> makeGameSound(std::string_view name);

// Builds each sound once and hands out the shared clip afterwards.
class GameSoundBank {
public:
    // Null for an unknown name.
    std::shared_ptr<eng::AudioClip> get(std::string_view name);

private:
    std::map<std::string, std::shared_ptr<eng::AudioClip>, std::less<>> clips_;
};

} // namespace game
