// The sound check's measurements on made-up recordings whose content is known.
#include "app/tools/audio_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/synth_noise.h"

using namespace audio_check;

namespace {

constexpr uint64_t kStart = 4800;

// A ringing 440 Hz note of 0.25 s.
std::shared_ptr<eng::AudioClip> note(float hz = 440.0f) {
    std::vector<float> samples(12000);
    for (size_t i = 0; i < samples.size(); ++i) {
        const float t = static_cast<float>(i) / eng::kMixSampleRate;
        samples[i] = 0.8f * std::exp(-t / 0.1f) * std::sin(6.2831853f * hz * t);
    }
    return eng::AudioClip::fromSamples("note", 1, std::move(samples));
}

// A decaying burst of noise of 0.25 s, like a drill's bite: it matches itself only where it is.
std::shared_ptr<eng::AudioClip> burst() {
    eng::synth::NoiseSource noise(eng::synth::NoiseColor::White, 11);
    std::vector<float> samples(12000);
    for (size_t i = 0; i < samples.size(); ++i) {
        const float t = static_cast<float>(i) / eng::kMixSampleRate;
        samples[i] = 0.8f * std::exp(-t / 0.1f) * (noise.uniform() * 2.0f - 1.0f);
    }
    return eng::AudioClip::fromSamples("burst", 1, std::move(samples));
}

// One second of other sound (noise at about -20 dBFS) on both channels.
std::vector<float> busyOutput() {
    eng::synth::NoiseSource noise(eng::synth::NoiseColor::White, 7);
    std::vector<float> out(2 * 48000);
    for (size_t i = 0; i < out.size(); i += 2) out[i] = out[i + 1] = 0.17f * (noise.uniform() * 2.0f - 1.0f);
    return out;
}

// Adds the clip into the output from `at`, at `volume`, read `pitch` times as fast.
void mixIn(std::vector<float>& out, const eng::AudioClip& clip, uint64_t at, float volume, float pitch = 1.0f) {
    for (size_t i = 0;; ++i) {
        const auto source = static_cast<size_t>(static_cast<float>(i) * pitch);
        if (source >= clip.frameCount() || 2 * (at + i) + 1 >= out.size()) break;
        out[2 * (at + i)] += volume * clip.sample(source, 0);
        out[2 * (at + i) + 1] += volume * clip.sample(source, 1);
    }
}

} // namespace

TEST(AudioReportTest, FindsASoundAtItsStartAmongOthersAndNotOneThatIsMissing) {
    const std::vector<NamedSound> sounds = {{"Note", note(), 0.5f, 1.0f}, {"Other", note(660.0f), 0.5f, 1.0f}};
    std::vector<float> out = busyOutput();
    mixIn(out, *sounds[0].clip, kStart, 0.5f);
    const auto found = findStarts(out, {{"Note", kStart, false, 48000}, {"Other", kStart, false, 48000}}, sounds);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NEAR(found[0].foundLevel, 1.0f, 0.1f);
    EXPECT_TRUE(found[0].measurable);
    EXPECT_TRUE(found[0].ok);
    EXPECT_NEAR(found[1].foundLevel, 0.0f, 0.1f) << "a start that never reached the output";
    EXPECT_FALSE(found[1].ok);
}

TEST(AudioReportTest, AStartLookedForInTheWrongPlaceIsNotFound) {
    // (A steady tone would match itself a whole number of cycles away: the check
    // tells where a sound is only as sharply as the sound itself is shaped.)
    const std::vector<NamedSound> sounds = {{"Note", burst(), 1.0f, 1.0f}};
    std::vector<float> out = busyOutput();
    mixIn(out, *sounds[0].clip, kStart, 1.0f);
    const auto found = findStarts(out, {{"Note", kStart + 2400, false, 48000}}, sounds);
    EXPECT_LT(std::fabs(found[0].foundLevel), 0.2f);
    EXPECT_FALSE(found[0].ok);
}

TEST(AudioReportTest, FollowsThePitchTheSoundIsPlayedAt) {
    const std::vector<NamedSound> sounds = {{"Note", note(), 1.0f, 1.5f}};
    std::vector<float> out = busyOutput();
    mixIn(out, *sounds[0].clip, kStart, 1.0f, 1.5f);
    const auto found = findStarts(out, {{"Note", kStart, false, 48000}}, sounds);
    EXPECT_NEAR(found[0].foundLevel, 1.0f, 0.1f);
    EXPECT_TRUE(found[0].ok);
}

TEST(AudioReportTest, WithTheSwitchOffASoundMustNotComeThrough) {
    const std::vector<NamedSound> sounds = {{"Note", note(), 1.0f, 1.0f}};
    const std::vector<float> silent(2 * 48000, 0.0f);
    std::vector<float> leaking = silent;
    mixIn(leaking, *sounds[0].clip, kStart, 0.2f);
    EXPECT_TRUE(findStarts(silent, {{"Note", kStart, true, 48000}}, sounds)[0].ok);
    EXPECT_FALSE(findStarts(leaking, {{"Note", kStart, true, 48000}}, sounds)[0].ok);
}

TEST(AudioReportTest, ASoundCutOffAtOnceIsNotJudged) {
    const std::vector<NamedSound> sounds = {{"Note", note(), 1.0f, 1.0f}};
    const auto found = findStarts(busyOutput(), {{"Note", kStart, false, kStart + 480}}, sounds);
    EXPECT_EQ(found[0].windowFrames, 480u);
    EXPECT_FALSE(found[0].measurable);
    EXPECT_TRUE(found[0].ok);
}

TEST(AudioReportTest, LevelsCountClippedSamplesAndTheOffset) {
    const std::vector<float> out = {0.5f, -0.5f, 1.0f, 0.1f, -1.2f, 0.1f, 0.3f, 0.1f};
    const Levels levels = measureLevels(out);
    EXPECT_EQ(levels.frames, 4u);
    EXPECT_FLOAT_EQ(levels.peak, 1.2f);
    EXPECT_EQ(levels.clippedSamples, 2u);
    EXPECT_NEAR(levels.meanLeft, 0.15f, 1e-6f);
    EXPECT_NEAR(levels.meanRight, -0.05f, 1e-6f);
    EXPECT_NEAR(levels.rmsDb, toDb(std::sqrt((0.25f + 0.25f + 1.0f + 0.01f + 1.44f + 0.01f + 0.09f + 0.01f) / 8.0f)),
                1e-4f);
}
