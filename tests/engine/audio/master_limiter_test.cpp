/*
 * Runs generated stereo signals through MasterLimiter in place and compares the result with the
 * input or with known values. Together the tests describe one gain for both channels that is
 * exactly one below the ceiling, drops to the ceiling divided by the peak on an overload, and
 * glides back to one afterwards. That gain carries over from one process call to the next, so
 * every test signal starts with a new limiter unless the recovery itself is being tested.
 */
#include "engine/audio/master_limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/audio/audio_clip.h"

using namespace eng;

namespace {

constexpr float kTwoPi = 6.28318531f;

// Stereo frames of a sine on both channels.
std::vector<float> sine(float hz, float amplitude, float seconds) {
    const size_t frames = static_cast<size_t>(seconds * kMixSampleRate);
    std::vector<float> out(frames * 2);
    for (size_t i = 0; i < frames; ++i)
        out[2 * i] = out[2 * i + 1] = amplitude * std::sin(kTwoPi * hz * static_cast<float>(i) / kMixSampleRate);
    return out;
}

float peakOf(const std::vector<float>& samples, size_t from = 0) {
    float peak = 0.0f;
    for (size_t i = from; i < samples.size(); ++i) peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

} // namespace

TEST(MasterLimiterTest, ASignalBelowTheCeilingPassesBitForBit) {
    MasterLimiter limiter(kMasterCeiling);
    // A peak of 0.89 comes close to the ceiling without crossing it, so a limiter that acts too
    // early would show.
    const std::vector<float> in = sine(440.0f, 0.89f, 0.2f);
    std::vector<float> out = in;
    limiter.process(out.data(), out.size() / 2);
    EXPECT_EQ(out, in);
    EXPECT_EQ(limiter.samplesReduced(), 0u);
    EXPECT_FLOAT_EQ(limiter.peakIn(), peakOf(in));
}

TEST(MasterLimiterTest, AnOverloadIsTurnedDownWithASteadyGainNotBent) {
    struct Case {
        float hz;
        float amplitude;
    };
    // The expected factor is the ceiling over the amplitude: with a ceiling of 0.9 that is 0.36,
    // 0.75 and 0.15.
    for (const Case c : {Case{42.0f, 2.5f}, Case{110.0f, 1.2f}, Case{880.0f, 6.0f}}) {
        SCOPED_TRACE(c.hz);
        MasterLimiter limiter(kMasterCeiling);
        const std::vector<float> in = sine(c.hz, c.amplitude, 0.5f);
        std::vector<float> out = in;
        limiter.process(out.data(), out.size() / 2);
        EXPECT_LE(peakOf(out), kMasterCeiling);
        EXPECT_GT(limiter.samplesOverFullScaleIn(), 0u);
        // Once the first peak has set the gain, every sample is the input times one
        // and the same factor: the wave keeps its shape, only quieter.
        float lowest = 10.0f, highest = 0.0f;
        // Skips the first 0.125 s. Even the 42 Hz wave, with a period of about 24 ms, has passed
        // several peaks by then.
        for (size_t i = in.size() / 4; i < in.size(); ++i) {
            // Close to a zero crossing the ratio of two tiny numbers is dominated by rounding.
            if (std::fabs(in[i]) < 0.1f) continue;
            const float ratio = out[i] / in[i];
            lowest = std::min(lowest, ratio);
            highest = std::max(highest, ratio);
        }
        EXPECT_NEAR(highest, kMasterCeiling / c.amplitude, 1e-3f);
        // Bending would lower the ratio at the crests and leave it higher on the slopes. A nearly
        // constant ratio rules that out, and also a gain that creeps up between peaks.
        EXPECT_LT(highest / lowest, 1.001f);
    }
}

TEST(MasterLimiterTest, StereoChannelsAreTurnedDownTogether) {
    MasterLimiter limiter(kMasterCeiling);
    // The left side needs a factor of 0.5 to get from 1.8 to 0.9, and the right side has to take
    // the same one, from 0.3 to 0.15.
    std::vector<float> out = {1.8f, 0.3f};
    limiter.process(out.data(), 1);
    EXPECT_FLOAT_EQ(out[0], kMasterCeiling);
    EXPECT_FLOAT_EQ(out[1], 0.15f) << "the quiet side keeps its share of the picture";
}

TEST(MasterLimiterTest, AfterTheOverloadTheGainComesBackToExactlyOne) {
    MasterLimiter limiter(kMasterCeiling);
    std::vector<float> loud = sine(200.0f, 3.0f, 0.1f);
    limiter.process(loud.data(), loud.size() / 2);
    EXPECT_LT(limiter.gain(), 0.5f);

    // The overload leaves the gain near 0.3. A sudden return to 1 at a crest would move the output
    // by about 0.21, far above the 0.05 allowed between frames below.
    const std::vector<float> quiet = sine(300.0f, 0.3f, 1.0f);
    std::vector<float> out = quiet;
    limiter.process(out.data(), out.size() / 2);
    EXPECT_EQ(limiter.gain(), 1.0f);
    const size_t settled = out.size() * 3 / 4;
    EXPECT_TRUE(
        std::equal(out.begin() + static_cast<long>(settled), out.end(), quiet.begin() + static_cast<long>(settled)))
        << "within a second quiet sound passes untouched";
    // The way back is a glide, not a step.
    for (size_t i = 2; i < settled; i += 2) ASSERT_LT(std::fabs(out[i] - out[i - 2]), 0.05f) << "frame " << i / 2;
}

TEST(MasterLimiterTest, BrokenSamplesBecomeSilenceAndDoNotHoldTheGainDown) {
    MasterLimiter limiter(kMasterCeiling);
    // Had infinity counted as a peak, the gain would have collapsed and taken the second frame
    // with it. That 0.5 and -0.5 come out unchanged shows that broken samples are left out of the
    // level.
    std::vector<float> out = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 0.5f,
                              -0.5f};
    limiter.process(out.data(), 2);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[1], 0.0f);
    EXPECT_EQ(out[2], 0.5f);
    EXPECT_EQ(out[3], -0.5f);
    EXPECT_EQ(limiter.gain(), 1.0f);
}
