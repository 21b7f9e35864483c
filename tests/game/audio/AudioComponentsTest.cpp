/*
 * Runs the sound manager, the button script and the sound switch against the game's shared mixer
 * and checks what they leave behind. The fixtures build a scene around the component under test,
 * give it generated clips or picture objects, and the tests read results back from the mixer, the
 * log or the preferences. Playback positions move as blocks are mixed, not with the wall clock, so
 * they can be compared exactly. Mixer and stores outlive a single test, which is why setup stops
 * all sources and opens in-memory stores first.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/audio/AudioManager.h"
#include "game/audio/ButtonSoundScript.h"
#include "game/audio/GameVolume.h"
#include "game/save/Stores.h"

using namespace game;

namespace {

std::shared_ptr<eng::AudioClip> tone(float seconds) {
    // Every sample has the same value, since the tests look at position and length, not at the
    // waveform; a fraction of a frame is cut off by the cast.
    std::vector<float> samples(static_cast<size_t>(seconds * eng::kMixSampleRate), 0.25f);
    return eng::AudioClip::fromSamples("tone", 1, std::move(samples));
}

void advance(double seconds) {
    std::vector<float> buffer(2 * 1024);
    // Mixes whole blocks until the target is reached, so it can overshoot by almost 1024 frames;
    // the buffer holds two floats per frame for stereo.
    for (double t = 0; t < seconds; t += 1024.0 / eng::kMixSampleRate) eng::gameMixer().mix(buffer.data(), 1024);
}

Sound sound(const std::string& name, bool loop, float seconds = 1.0f) {
    Sound s;
    s.name = name;
    s.clip.ptr = tone(seconds);
    s.loop = loop;
    return s;
}

class AudioComponents : public ::testing::Test {
protected:
    void SetUp() override {
        Stores::openInMemory();
        eng::gameMixer().stopAll();
    }
    void TearDown() override { Stores::close(); }
    AudioManager* manager(std::vector<Sound> sounds) {
        eng::SceneObject* o = scene.createObject("Audio");
        o->setTag("AudioManager");
        auto* m = o->addComponent<AudioManager>();
        m->sounds = std::move(sounds);
        m->onCreate(); // the list was filled after creation: make the sources again
        return m;
    }
    // Destroyed after TearDown has run, so components are torn down with the stores already
    // closed.
    eng::Scene scene;
};

TEST_F(AudioComponents, APlayingLoopIsLeftAloneAndAPlayingOneShotRestarts) {
    AudioManager* m = manager({sound("Idle", true), sound("Hit", false)});
    m->Play("Idle");
    m->Play("Hit");
    advance(0.3);
    double idleAt = eng::gameMixer().playbackTime(m->sounds[0].source->handle());
    // Makes sure the sounds are well under way; near zero, a loop left alone and one restarted
    // would look the same.
    ASSERT_GT(idleAt, 0.2);
    m->Play("Idle");
    m->Play("Hit");
    // Nothing is mixed between the two readings, so an untouched loop has to report the same
    // position.
    EXPECT_NEAR(eng::gameMixer().playbackTime(m->sounds[0].source->handle()), idleAt, 1e-6);
    EXPECT_NEAR(eng::gameMixer().playbackTime(m->sounds[1].source->handle()), 0.0, 1e-6);
}

TEST_F(AudioComponents, OnlyTheFirstOfTwoEqualNamesIsPlayedAndStopped) {
    AudioManager* m = manager({sound("Buy", false), sound("Buy", false)});
    m->Play("Buy");
    EXPECT_TRUE(m->sounds[0].source->isPlaying());
    EXPECT_FALSE(m->sounds[1].source->isPlaying());
    // Playing by name reaches the first entry, so the duplicate is started through its own source
    // to show that Stop leaves it running.
    m->sounds[1].source->play();
    m->Stop("Buy");
    EXPECT_FALSE(m->sounds[0].source->isPlaying());
    EXPECT_TRUE(m->sounds[1].source->isPlaying());
    m->StopAllSound();
    EXPECT_FALSE(m->sounds[1].source->isPlaying());
}

TEST_F(AudioComponents, AnUnknownNameWarnsAndTheCallerCarriesOn) {
    AudioManager* m = manager({sound("Buy", false)});
    eng::LogCapture log;
    m->Play("Nope");
    m->Stop("Nope");
    // One line from the failed Play and one from the failed Stop.
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.contains(eng::LogLevel::Warning, "Sound: Nope not found!"));
}

TEST_F(AudioComponents, TheButtonScriptRestartsTheAmbienceOnStartAndPlaysItsSound) {
    AudioManager* m = manager({sound("CaveAtmosphere", true, 5.0f), sound("ButtonSound", false)});
    auto* button = scene.createObject("Button")->addComponent<ButtonSoundScript>();
    button->audioMan = m;
    button->nameSound = "ButtonSound";
    m->Play("CaveAtmosphere");
    // Half a second into a five-second loop, far from its wrap, so a position near zero afterwards
    // can only come from a restart.
    advance(0.5);
    scene.runFrame(0.02f); // starts the button script: stop, then play from the top
    EXPECT_TRUE(m->sounds[0].source->isPlaying());
    EXPECT_LT(eng::gameMixer().playbackTime(m->sounds[0].source->handle()), 0.01);
    button->playButtonSound();
    EXPECT_TRUE(m->sounds[1].source->isPlaying());
}

class SoundSwitch : public AudioComponents {
protected:
    GameVolume* sw() {
        auto* g = scene.createObject("Switch")->addComponent<GameVolume>();
        g->imageCheck = scene.createObject("on");
        g->imageUnCheck = scene.createObject("off");
        return g;
    }
    float volume() {
        // A value no test expects: if the mixer does not fill it in, the comparisons with 0 and
        // -80 fail.
        float db = 123;
        eng::gameMixer().getParameter("volume", db);
        return db;
    }
};

TEST_F(SoundSwitch, FirstStartStoresOnShowsTheOnPictureAndOpensTheMixer) {
    // Starts from the muted level so that the 0 read at the end must have been set by the switch.
    eng::gameMixer().setParameter("volume", -80);
    GameVolume* g = sw();
    scene.runFrame(0.02f);
    // The fallback of -1 tells a stored 1 apart from a missing entry.
    EXPECT_EQ(Stores::preferences().getInt("ToggleSound", -1), 1);
    EXPECT_TRUE(g->on);
    EXPECT_TRUE(g->imageCheck->shownSelf());
    EXPECT_FALSE(g->imageUnCheck->shownSelf());
    EXPECT_FLOAT_EQ(volume(), 0.0f);
}

TEST_F(SoundSwitch, AStoredZeroMutesAndPressingUnmutes) {
    Stores::preferences().setInt("ToggleSound", 0);
    GameVolume* g = sw();
    scene.runFrame(0.02f);
    EXPECT_FALSE(g->on);
    EXPECT_FLOAT_EQ(volume(), -80.0f);
    EXPECT_FALSE(g->imageCheck->shownSelf());
    EXPECT_TRUE(g->imageUnCheck->shownSelf());
    // Each press flips the state and stores it: 0 becomes 1 here, and the second press brings back
    // 0 and -80.
    g->SetVolumeSound();
    EXPECT_EQ(Stores::preferences().getInt("ToggleSound"), 1);
    EXPECT_FLOAT_EQ(volume(), 0.0f);
    EXPECT_TRUE(g->imageCheck->shownSelf());
    g->SetVolumeSound();
    EXPECT_EQ(Stores::preferences().getInt("ToggleSound"), 0);
    EXPECT_FLOAT_EQ(volume(), -80.0f);
}

} // namespace
