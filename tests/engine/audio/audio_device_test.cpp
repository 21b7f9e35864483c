/*
 * Opens audio devices on SDL's software drivers and checks that the device, its callback and the
 * mixer behind it work together. The environment chooses the driver, so the variable has to be set
 * before the device is built; its guard is declared first and therefore restores the old value
 * last. With a device open, the audio thread pulls sound from the mixer while the test polls for
 * the result. With none, the test moves time along itself through pump.
 */
#include "engine/audio/audio_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

#include "engine/audio/mixer.h"
#include "engine/core/log.h"
#include "tests/engine/audio/audio_test_clips.h"

using namespace eng;
using namespace audio_test;

namespace {

// Generous guard against a hang; the tests wait for events, not for a duration.
constexpr auto kPatience = std::chrono::seconds(10);

// Tests the condition before the clock, so a condition that has come true wins even if the
// deadline has just passed. Answers false once the patience is used up.
template <class Condition>
bool waitFor(Condition condition) {
    const auto giveUp = std::chrono::steady_clock::now() + kPatience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Sets an environment variable for one test and restores the old value after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // Copied before the call to setenv, which may overwrite the text that getenv points to.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Holds the pointer and not a copy, so the text must outlive this object, as the string
    // literals passed here do.
    const char* name_;
    // Stays empty when the variable was not set at all, which the destructor has to tell apart
    // from a variable set to an empty string.
    std::optional<std::string> old_;
};

SourceHandle playClip(Mixer& mixer, std::shared_ptr<const AudioClip> clip, bool loop) {
    SourceSettings settings;
    settings.clip = std::move(clip);
    settings.loop = loop;
    const SourceHandle source = mixer.createSource(settings);
    mixer.play(source);
    return source;
}

// The samples of a raw float file from its first sound on: SDL's audio thread
// writes silence until the device starts, longer on a busy machine.
std::vector<float> soundAfterSilence(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Rounds down to whole samples, since the file may be read while the device is still writing
    // it: 10 bytes give 2 samples and the last 2 bytes are left out.
    std::vector<float> samples(bytes.size() / sizeof(float));
    // A missing or empty file ends here. A file of nothing but zeros gives an empty result further
    // down, so the caller sees size 0 either way.
    if (samples.empty()) return {};
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    const auto firstSound = std::find_if(samples.begin(), samples.end(), [](float s) { return s != 0.0f; });
    return std::vector<float>(firstSound, samples.end());
}

} // namespace

TEST(AudioDeviceTest, DummyDriverPullsSamplesSoSoundsFinish) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    Mixer mixer;
    AudioDevice device(mixer, 512);
    ASSERT_TRUE(device.isOpen());
    EXPECT_EQ(device.driverName(), "dummy");

    // Nothing here calls mix, so the 2400 frames can run out only if the driver's callback pulls
    // them.
    const SourceHandle source = playClip(mixer, constantClip(2400), false);
    EXPECT_TRUE(waitFor([&] { return !mixer.isPlaying(source); }));
}

TEST(AudioDeviceTest, DiskDriverWritesTheMixToItsFile) {
    // The process id keeps test runs that overlap in time from writing to the same file.
    const auto file =
        std::filesystem::temp_directory_path() / ("drill_disk_audio_" + std::to_string(::getpid()) + ".raw");
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv output("SDL_DISKAUDIOFILE", file.string());
    ScopedEnv delay("SDL_DISKAUDIODELAY", "1");
    constexpr size_t kBufferFrames = 512;
    {
        Mixer mixer;
        // Started before the device opens and looped, so the sound cannot run out during the wait.
        // The constant level means that the wrap leaves no mark in the samples.
        playClip(mixer, constantClip(4800, 0.5f), true);
        // Declared after the mixer and so destroyed before it, which keeps the callback from
        // reaching a mixer that is gone.
        AudioDevice device(mixer, kBufferFrames);
        ASSERT_TRUE(device.isOpen());
        EXPECT_EQ(device.driverName(), "disk");
        EXPECT_TRUE(waitFor([&] { return soundAfterSilence(file).size() >= kBufferFrames * 2; }));
    } // closing the device flushes and closes the file

    const std::vector<float> mixed = soundAfterSilence(file);
    // Removed ahead of the assertions below, because a failing one leaves the test at once.
    std::filesystem::remove(file);
    ASSERT_GE(mixed.size(), kBufferFrames * 2);
    for (size_t i = 0; i < kBufferFrames * 2; ++i) ASSERT_FLOAT_EQ(mixed[i], 0.5f) << "sample " << i;
}

TEST(AudioDeviceTest, MissingDriverLeavesTheGameRunningSilently) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    Mixer mixer;
    LogCapture log;
    AudioDevice device(mixer);
    EXPECT_FALSE(device.isOpen());
    EXPECT_EQ(device.driverName(), "");
    EXPECT_EQ(log.count(LogLevel::Warning), 1);

    // Without a device, pumping real time still moves sounds along to their end.
    const SourceHandle source = playClip(mixer, constantClip(4800), false);
    // The 4800 frames are still sounding after 0.05 s and used up after 0.11 s in all.
    device.pump(0.05);
    EXPECT_TRUE(mixer.isPlaying(source));
    EXPECT_NEAR(mixer.playbackTime(source), 0.05, 1e-3);
    device.pump(0.06);
    EXPECT_FALSE(mixer.isPlaying(source));
}

TEST(AudioDeviceTest, MainThreadCallsRaceSafelyWithTheCallback) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    Mixer mixer;
    AudioDevice device(mixer, 256);
    ASSERT_TRUE(device.isOpen());
    const auto clip = constantClip(480, 0.2f);
    // Churn sources while the callback mixes; the sanitizers catch any unguarded access.
    for (int round = 0; round < 2000; ++round) {
        const SourceHandle source = playClip(mixer, clip, round % 3 == 0);
        mixer.setPitch(source, 0.5f + static_cast<float>(round % 4));
        mixer.setParameter("volume", -10.0f);
        if (round % 2 == 0) mixer.destroySource(source);
    }
    mixer.stopAll();
    // The 1000 even rounds destroyed their source. Those of the 1000 odd rounds remain, because
    // neither finishing nor stopAll removes a source.
    EXPECT_EQ(mixer.sourceCount(), 1000u);
    EXPECT_TRUE(device.isOpen());
}
