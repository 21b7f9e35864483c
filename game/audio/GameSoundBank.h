#pragma once
// Every sound of the game, built procedurally by name. Generation is deterministic:
// the same name always gives the same samples.
#include <future>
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

// Builds each sound once and hands out the shared clip afterwards. `prepareAll`
// starts every sound on a thread of its own at start-up; `get` then waits for the
// one it needs. Each sound is a pure function of its name, so the samples are the
// same whichever thread makes them. Used from the main thread only.
class GameSoundBank {
public:
    void prepareAll();
    // Null for an unknown name.
    std::shared_ptr<eng::AudioClip> get(std::string_view name);

private:
    std::map<std::string, std::shared_future<std::shared_ptr<eng::AudioClip>>, std::less<>> clips_;
};

} // namespace game
