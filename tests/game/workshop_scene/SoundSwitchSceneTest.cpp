// The sound switch in the real game scene, measured at the mixer's output: off,
// nothing comes out, neither the ambience that was already looping nor a sound
// started meanwhile, while every sound keeps its place; on again, it is all back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/decibels.h"
#include "engine/audio_scene/audio_assets.h"
#include "game/audio/AudioManager.h"
#include "game/money/MoneyScript.h"
#include "game/save/Stores.h"
#include "tests/support/scene_driver.h"
#include "tests/support/sound_playing.h"

namespace {

const std::string kSwitch = "Sound Switch";

// 50 ms of what the game sends to the sound card from now on.
float loudestOfTheNext50Ms() {
    std::vector<float> block(2 * 2400);
    eng::gameMixer().mix(block.data(), block.size() / 2);
    float peak = 0.0f;
    for (float sample : block) peak = std::max(peak, std::fabs(sample));
    return peak;
}

// Lets the mixer's short glide to the new level finish.
void glide() { loudestOfTheNext50Ms(); }

bool playing(drive::SceneDriver& game, const std::string& sound) { return drive::soundPlaying(game, sound); }

TEST(SoundSwitchScene, OffSilencesTheLoopingAmbienceAndEverySoundStartedMeanwhile) {
    drive::DriverOptions options;
    options.beforeLoad = [] { game::Stores::preferences().setInt("MoneyAmount", 1000); };
    drive::SceneDriver game(options);
    ASSERT_TRUE(game.loaded());
    ASSERT_TRUE(playing(game, "CaveAtmosphere"));
    EXPECT_GT(loudestOfTheNext50Ms(), 0.005f) << "the ambience is heard";

    game.tap(kSwitch);
    EXPECT_EQ(game.storedInt("ToggleSound", -1), 0);
    glide();
    EXPECT_EQ(loudestOfTheNext50Ms(), 0.0f);
    EXPECT_TRUE(playing(game, "CaveAtmosphere")) << "muted, not stopped";

    const int before = game::MoneyScript::Balance();
    game.tap("/HUD/Shop/Drill Card/Buy Button");
    ASSERT_LT(game::MoneyScript::Balance(), before) << "the buy went through";
    EXPECT_TRUE(playing(game, "Buy"));
    EXPECT_EQ(loudestOfTheNext50Ms(), 0.0f) << "a sound started while off is not heard either";

    game.tap(kSwitch);
    EXPECT_EQ(game.storedInt("ToggleSound", -1), 1);
    glide();
    EXPECT_GT(loudestOfTheNext50Ms(), 0.005f);
}

TEST(SoundSwitchScene, StoredOffTheGameStartsSilentAndTheAmbienceWaitsUnheard) {
    drive::DriverOptions options;
    options.beforeLoad = [] { game::Stores::preferences().setInt("ToggleSound", 0); };
    drive::SceneDriver game(options);
    ASSERT_TRUE(game.loaded());
    EXPECT_TRUE(playing(game, "CaveAtmosphere"));
    glide();
    EXPECT_EQ(loudestOfTheNext50Ms(), 0.0f);
    game.tap(kSwitch);
    glide();
    EXPECT_GT(loudestOfTheNext50Ms(), 0.005f) << "unmuted, the ambience goes on where it is";
}

} // namespace

namespace {

TEST(SoundSwitchScene, StoredOffTheMixerIsMutedBeforeTheFirstSoundStarts) {
    // The sound card pulls samples on its own thread while the scene loads: a
    // sound that started before the switch muted the mixer would be heard for a block.
    std::vector<float> levelAtEachStart;
    eng::gameMixer().setSourceListener([&](const eng::Mixer::SourceEvent& e) {
        float db = 0.0f;
        if (e.started && eng::gameMixer().getParameter("volume", db)) levelAtEachStart.push_back(db);
    });
    {
        drive::DriverOptions options;
        options.beforeLoad = [] { game::Stores::preferences().setInt("ToggleSound", 0); };
        drive::SceneDriver game(options);
        ASSERT_TRUE(game.loaded());
    }
    eng::gameMixer().setSourceListener({});
    ASSERT_FALSE(levelAtEachStart.empty()) << "the ambience started";
    for (float db : levelAtEachStart) EXPECT_LE(db, eng::kSilenceDb);
}

} // namespace
