// Writes every sound of the game as a WAV file, for listening to them outside
// the game: `make sounds OUT=folder`.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/audio/wav_file.h"
#include "game/audio/GameSoundBank.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: export_sounds FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "export_sounds: cannot create %s: %s\n", folder.c_str(), ec.message().c_str());
        return 1;
    }
    int failed = 0;
    for (const game::GameSoundEntry& entry : game::gameSoundList()) {
        const auto path = folder / (std::string(entry.name) + ".wav");
        if (eng::saveWavFile(*game::makeGameSound(entry.name), path.string())) {
            std::printf("%s\n", path.c_str());
        } else {
            std::fprintf(stderr, "export_sounds: could not write %s\n", path.c_str());
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}
