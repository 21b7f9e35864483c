/*
 * Pins down the decibel conversion and the soft limiter at their fixed points, at their limits and
 * on broken input, comparing exactly where silence or pass-through is expected.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/decibels.h"
#include "engine/audio/soft_limiter.h"

using namespace eng;

TEST(DecibelsTest, ConvertsBothWaysWithSilenceAtTheBottom) {
    struct Case {
        float db;
        float gain;
    };
    // Gain is 10 to the power of dB / 20, so -20 dB gives 0.1.
    for (const Case c : {Case{0.0f, 1.0f}, Case{-6.0206f, 0.5f}, Case{-20.0f, 0.1f}, Case{6.0206f, 2.0f}}) {
        SCOPED_TRACE(c.db);
        EXPECT_NEAR(decibelsToGain(c.db), c.gain, 1e-4f);
        EXPECT_NEAR(gainToDecibels(c.gain), c.db, 1e-3f);
    }
    EXPECT_EQ(decibelsToGain(kSilenceDb), 0.0f);
    EXPECT_EQ(decibelsToGain(-200.0f), 0.0f);
    EXPECT_EQ(decibelsToGain(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ(gainToDecibels(0.0f), kSilenceDb);
    // Just above the floor a gain of about 0.0001 is left.
    EXPECT_GT(decibelsToGain(-79.0f), 0.0f);
}

TEST(SoftLimiterTest, PassesQuietSamplesAndBendsLoudOnesBelowFullScale) {
    EXPECT_EQ(softLimit(0.5f), 0.5f);
    EXPECT_EQ(softLimit(-kLimiterKnee), -kLimiterKnee);
    float previous = kLimiterKnee;
    // The inputs have to rise, because each output is compared with the one before.
    for (float input : {0.95f, 1.0f, 1.5f, 3.0f, 100.0f}) {
        SCOPED_TRACE(input);
        const float output = softLimit(input);
        EXPECT_GE(output, previous); // louder never comes out quieter
        EXPECT_LE(output, 1.0f);
        EXPECT_EQ(softLimit(-input), -output);
        previous = output;
    }
    EXPECT_LT(softLimit(1.0f), 0.99f); // full scale in is bent, not passed
    // Infinity counts as broken, like NaN, and gives silence instead of full scale.
    EXPECT_EQ(softLimit(std::numeric_limits<float>::infinity()), 0.0f);
    EXPECT_EQ(softLimit(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}
