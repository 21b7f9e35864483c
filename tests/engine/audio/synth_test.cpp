/*
 * Checks generated sound by measuring it instead of comparing it with stored audio: tones by
 * counted cycles, noise and filters by RMS level, envelopes by their value at chosen times, and
 * the editing functions by exact samples or levels. The helpers in the unnamed namespace turn a
 * signal into one number that the oscillator, noise and filter tests compare with a limit. Each
 * test builds its own signals, so the tests can run in any order.
 */
#include "engine/audio/synth.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"

using namespace eng;
using namespace eng::synth;

namespace {

// Counts steps from below zero to zero or above, which a plain periodic wave makes once per cycle.
// A wave that starts at zero has no negative sample before its first rise, so one cycle can go
// uncounted; callers allow for that. Signals of zero or one sample give 0.
size_t risingZeroCrossings(const Signal& signal) {
    size_t count = 0;
    for (size_t i = 1; i < signal.size(); ++i) count += signal[i - 1] < 0.0f && signal[i] >= 0.0f;
    return count;
}

// Energy a filter lets through, as a fraction of the input's.
float passedFraction(Signal signal, void (*filter)(Signal&, float, float), float hz) {
    // Measured first because the filter works in place. The signal came in by value, so the
    // caller's copy stays as it was. It must not be silent, or the final division is by zero.
    const float before = rms(signal);
    filter(signal, hz, kButterworthQ);
    // Skip the filter's settling at the start.
    Signal settled(signal.begin() + static_cast<long>(signal.size() / 4), signal.end());
    // A ratio of RMS levels, so a tone cut to half its amplitude gives 0.5. Comparing the last
    // three quarters with the whole input is fair only for steady signals, whose level is the same
    // in both.
    return rms(settled) / before;
}

// Larger means darker. What lies between 300 and 3000 Hz is weakened in both copies, so the ratio
// is ruled by the two ends of the spectrum.
float lowToHighEnergyRatio(const Signal& signal) {
    Signal low = signal, high = signal;
    lowPass(low, 300.0f);
    highPass(high, 3000.0f);
    return rms(low) / rms(high);
}

} // namespace

TEST(SynthOscillatorTest, EveryWaveformRunsAtItsFrequencyWithinFullScale) {
    for (Waveform waveform : {Waveform::Sine, Waveform::Square, Waveform::Saw, Waveform::Triangle}) {
        SCOPED_TRACE(static_cast<int>(waveform));
        const Signal signal = tone(waveform, 440.0f, 1.0f, 0.1f);
        EXPECT_EQ(signal.size(), static_cast<size_t>(kMixSampleRate));
        // The tone lasts one second, so its cycle count is its frequency in hertz.
        EXPECT_NEAR(static_cast<double>(risingZeroCrossings(signal)), 440.0, 1.0);
        EXPECT_LE(peak(signal), 1.1f);
        EXPECT_GT(peak(signal), 0.9f);
        EXPECT_NEAR(mean(signal), 0.0f, 0.01f);
    }
}

TEST(SynthOscillatorTest, SweepPassesThroughItsRange) {
    // The exponential sweep multiplies by equal factors in equal times: 100 * 4^0.5 = 200 at the
    // middle, where the linear one gives 250.
    const Sweep sweep{100.0f, 400.0f, SweepShape::Exponential};
    EXPECT_FLOAT_EQ(sweep.at(0.0f), 100.0f);
    EXPECT_NEAR(sweep.at(0.5f), 200.0f, 1e-3f); // halfway in pitch, not in hertz
    EXPECT_FLOAT_EQ(sweep.at(1.0f), 400.0f);
    EXPECT_FLOAT_EQ((Sweep{100.0f, 400.0f, SweepShape::Linear}.at(0.5f)), 250.0f);

    // Average of the sweep over one second: (400 - 100) / ln 4 cycles.
    const Signal signal = tone(Waveform::Sine, sweep, 1.0f);
    // About 216.4 cycles. A linear sweep would make 250, so the slack of 2 still tells the shapes
    // apart.
    EXPECT_NEAR(static_cast<double>(risingZeroCrossings(signal)), 300.0 / std::log(4.0), 2.0);
}

TEST(SynthNoiseTest, SameSeedRepeatsAndOtherSeedsDiffer) {
    for (NoiseColor color : {NoiseColor::White, NoiseColor::Pink, NoiseColor::Brown}) {
        SCOPED_TRACE(static_cast<int>(color));
        const Signal a = noise(color, 0.1f, 7);
        EXPECT_EQ(a, noise(color, 0.1f, 7));
        EXPECT_NE(a, noise(color, 0.1f, 8));
        EXPECT_LE(peak(a), 1.0f);
        // Without this floor a generator that returned silence for some color could still pass the
        // peak check.
        EXPECT_GT(rms(a), 0.02f);
    }
}

TEST(SynthNoiseTest, DarkerColorsCarryMoreLowEnergy) {
    // The three signals share length and seed, so the color is what sets them apart.
    const float white = lowToHighEnergyRatio(noise(NoiseColor::White, 1.0f, 3));
    const float pink = lowToHighEnergyRatio(noise(NoiseColor::Pink, 1.0f, 3));
    const float brown = lowToHighEnergyRatio(noise(NoiseColor::Brown, 1.0f, 3));
    EXPECT_LT(white, pink);
    EXPECT_LT(pink, brown);
    EXPECT_GT(brown, 10.0f * white);
}

TEST(SynthEnvelopeTest, AdsrPassesThroughItsStages) {
    // Attack 0.1 s, decay 0.1 s, sustain level 0.5, release 0.2 s, with the note held for 1 s in
    // the cases below. At 0.15 s the decay is half done, from 1 to 0.5, giving 0.75; at 1.1 s the
    // release is half done, from 0.5 to 0, giving 0.25.
    const Adsr adsr{0.1f, 0.1f, 0.5f, 0.2f};
    struct Case {
        float time;
        float level;
    };
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.05f, 0.5f}, Case{0.1f, 1.0f}, Case{0.15f, 0.75f}, Case{0.5f, 0.5f},
                         Case{1.1f, 0.25f}, Case{1.2f, 0.0f}, Case{2.0f, 0.0f}}) {
        SCOPED_TRACE(c.time);
        EXPECT_NEAR(adsr.levelAt(c.time, 1.0f), c.level, 1e-4f);
    }
    // Released during the attack, the note falls from where it was, not from full level.
    EXPECT_NEAR(adsr.levelAt(0.05f + 0.1f, 0.05f), 0.25f, 1e-4f);
    // The release is added after the held second: 1.0 + 0.2 s.
    EXPECT_EQ(envelope(adsr, 1.0f).size(), framesFor(1.2f));
}

TEST(SynthEnvelopeTest, ExponentialDecayFallsByEPerTimeConstant) {
    Signal signal(framesFor(1.0f), 1.0f);
    // The decay starts at 0.5 s with a time constant of 0.1 s. Earlier samples must stay exactly
    // 1, and at 0.6 s one constant has passed, leaving about 0.368.
    applyExponentialDecay(signal, 0.1f, 0.5f);
    EXPECT_EQ(signal[framesFor(0.4f)], 1.0f);
    EXPECT_NEAR(signal[framesFor(0.6f)], std::exp(-1.0f), 1e-3f);
}

TEST(SynthFilterTest, FiltersPassTheirBandAndCutTheRest) {
    const Signal low = tone(Waveform::Sine, 100.0f, 0.5f);
    const Signal high = tone(Waveform::Sine, 8000.0f, 0.5f);
    // The tones lie more than three octaves below and exactly three octaves above the 1000 Hz
    // cutoff, far enough for strict limits on both sides.
    EXPECT_GT(passedFraction(low, lowPass, 1000.0f), 0.95f);
    EXPECT_LT(passedFraction(high, lowPass, 1000.0f), 0.03f);
    EXPECT_GT(passedFraction(high, highPass, 1000.0f), 0.95f);
    EXPECT_LT(passedFraction(low, highPass, 1000.0f), 0.03f);

    Signal centre = tone(Waveform::Sine, 1000.0f, 0.5f);
    Signal off = tone(Waveform::Sine, 4000.0f, 0.5f);
    bandPass(centre, 1000.0f, 4.0f);
    bandPass(off, 1000.0f, 4.0f);
    // A full-scale sine has an RMS of about 0.707, so 0.65 asks for some 92 percent of it at the
    // centre, and 0.1 allows about 14 percent two octaves away.
    EXPECT_GT(rms(centre), 0.65f);
    EXPECT_LT(rms(off), 0.1f);
}

TEST(SynthFilterTest, OnePoleSmoothsAndBlocksDc) {
    OnePole low = OnePole::lowPass(50.0f);
    OnePole high = OnePole::highPass(50.0f);
    float lowOut = 0.0f, highOut = 0.0f;
    // Each filter carries its state from call to call, so one second of a constant 1 lets both
    // settle: the low pass on the input, the high pass on zero.
    for (int i = 0; i < kMixSampleRate; ++i) {
        lowOut = low.process(1.0f);
        highOut = high.process(1.0f);
    }
    EXPECT_NEAR(lowOut, 1.0f, 1e-3f);
    EXPECT_NEAR(highOut, 0.0f, 1e-3f);
}

TEST(SynthFilterTest, SweptLowPassDarkensAsItCloses) {
    Signal signal = noise(NoiseColor::White, 1.0f, 11);
    sweptFilter(signal, Biquad::Kind::LowPass, Sweep{8000.0f, 200.0f});
    // Two windows of 6000 samples are compared, the first one beginning after the filter's
    // settling. White noise is spread evenly over frequency, so its level falls as the cutoff
    // comes down.
    const Signal start(signal.begin() + 2000, signal.begin() + 8000);
    const Signal end(signal.end() - 6000, signal.end());
    EXPECT_GT(rms(start), 3.0f * rms(end));
}

TEST(SynthSignalTest, MixingGrowsTheTargetAndWrapsForLoops) {
    Signal target(4, 1.0f);
    // Start at index 2 with gain 2: 1 + 2 = 3 and 1 + 4 = 5 land on existing samples, and the last
    // value, 6, falls past the end and makes the target one longer.
    mixInto(target, Signal{1.0f, 2.0f, 3.0f}, 2, 2.0f);
    EXPECT_EQ(target, (Signal{1.0f, 1.0f, 3.0f, 5.0f, 6.0f}));

    Signal loop(4, 0.0f);
    // Starting at index 3 of 4, the first value fits and the other two wrap to indices 0 and 1.
    // The loop keeps its length.
    mixIntoWrapped(loop, Signal{1.0f, 2.0f, 3.0f}, 3);
    EXPECT_EQ(loop, (Signal{2.0f, 3.0f, 0.0f, 1.0f}));
}

TEST(SynthSignalTest, NormalizeLoudnessHonoursThePeakCeiling) {
    Signal quiet = tone(Waveform::Sine, 200.0f, 0.5f);
    scale(quiet, 0.01f);
    normalizeLoudness(quiet, 0.8f, 0.9f); // a sine at RMS 0.8 would peak at 1.13
    // The ceiling wins over the loudness asked for. In the second half, RMS 0.1 means a peak near
    // 0.14, so the loudness itself is reached.
    EXPECT_NEAR(peak(quiet), 0.9f, 1e-3f);
    Signal loud = tone(Waveform::Sine, 200.0f, 0.5f);
    normalizeLoudness(loud, 0.1f, 0.9f);
    EXPECT_NEAR(shortTermRms(loud), 0.1f, 1e-3f);
}

TEST(SynthSignalTest, ShortTermRmsFindsTheLoudestStretch) {
    Signal signal = silence(1.0f);
    Signal burst(framesFor(0.05f), 0.5f);
    mixInto(signal, burst, framesFor(0.5f));
    // The window is as long as the burst, so one placed right on it reads the full 0.5. Over the
    // whole second the RMS is only 0.5 * sqrt(0.05), about 0.11.
    EXPECT_NEAR(shortTermRms(signal, 0.05f), 0.5f, 1e-3f);
    EXPECT_LT(rms(signal), 0.15f);
}

TEST(SynthSignalTest, FadesEndOnSilenceAndDcIsRemoved) {
    Signal signal(1000, 0.7f);
    fadeIn(signal, secondsOf(100));
    fadeOut(signal, secondsOf(100));
    EXPECT_EQ(signal.front(), 0.0f);
    EXPECT_EQ(signal.back(), 0.0f);
    EXPECT_FLOAT_EQ(signal[500], 0.7f);
    // Runs after the end checks, as taking out the average can move the silent ends off zero.
    removeDcOffset(signal);
    EXPECT_NEAR(mean(signal), 0.0f, 1e-6f);
}

TEST(SynthSignalTest, SeamlessLoopJoinsEndToStart) {
    // A 100 Hz sine cut at an odd length would click at the seam; the crossfade hides it.
    Signal signal = tone(Waveform::Sine, 100.0f, 1.013f);
    const size_t originalSize = signal.size();
    makeSeamlessLoop(signal, 0.05f);
    // The crossfade lays one stretch of the signal over another, so the loop is shorter by its
    // length.
    EXPECT_EQ(signal.size(), originalSize - framesFor(0.05f));
    const float seamJump = std::fabs(signal.front() - signal.back());
    const float largestStep = 2.0f * kPi * 100.0f / kMixSampleRate; // steepest slope of the sine
    // Played in a loop, the last sample is followed by the first, so that step may be little
    // larger than one inside the sine. The cut comes after 101.3 cycles, where the sine stands
    // near 0.95.
    EXPECT_LE(seamJump, 1.5f * largestStep);
}

TEST(SynthSignalTest, ToClipMakesAMonoClipOfTheSameLength) {
    const auto clip = toClip("beep", tone(Waveform::Sine, 440.0f, 0.25f));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "beep");
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_FLOAT_EQ(clip->lengthSeconds(), 0.25f);
}
