/*
 * Exercises the mixer without a device: a test creates sources, starts them, advances the mixer by
 * an exact number of frames and reads the stereo samples back. Because time moves only with those
 * mixing calls, positions, fades and events can be checked to the frame. Constant clips show the
 * gain, while ramps show the position, since a sample's value tells which clip frame it came from.
 * Output is interleaved, so index 2 * n is the left channel of frame n.
 */
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/decibels.h"
#include "engine/core/log.h"
#include "tests/engine/audio/audio_test_clips.h"

using namespace eng;
using namespace audio_test;

namespace {

class MixerTest : public ::testing::Test {
protected:
    // The source is created but not started, and it feeds the root group until setOutput sends it
    // elsewhere.
    SourceHandle sourceWith(std::shared_ptr<const AudioClip> clip, bool loop = false, float pitch = 1.0f) {
        SourceSettings settings;
        settings.clip = std::move(clip);
        settings.loop = loop;
        settings.pitch = pitch;
        return mixer.createSource(settings);
    }

    Mixer mixer;
};

TEST_F(MixerTest, PlayingClipReachesBothChannelsAndIdleMixerIsSilent) {
    // mixFrames fills its buffer with 123 beforehand, so a zero peak means that the idle mixer
    // wrote silence over it and did not just leave it alone.
    EXPECT_EQ(peakOf(mixFrames(mixer, 256)), 0.0f);

    const SourceHandle source = sourceWith(constantClip(4800, 0.5f));
    ASSERT_TRUE(mixer.play(source));
    const std::vector<float> out = mixFrames(mixer, 256);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], 0.5f);
    // Index 510 is the left sample of the last of the 256 frames.
    EXPECT_FLOAT_EQ(out[510], 0.5f);
    EXPECT_TRUE(mixer.isPlaying(source));
}

TEST_F(MixerTest, StereoClipKeepsItsChannelsApart) {
    // Three stereo frames looped through eight output frames wrap twice. A slip of one sample at a
    // wrap would swap the channels and fail the checks.
    const auto clip = AudioClip::fromSamples("stereo", 2, {0.25f, -0.5f, 0.25f, -0.5f, 0.25f, -0.5f});
    const SourceHandle source = sourceWith(clip, true);
    mixer.play(source);
    const std::vector<float> out = mixFrames(mixer, 8);
    for (size_t frame = 0; frame < 8; ++frame) {
        EXPECT_FLOAT_EQ(out[frame * 2], 0.25f);
        EXPECT_FLOAT_EQ(out[frame * 2 + 1], -0.5f);
    }
}

TEST_F(MixerTest, SourceVolumeScalesOutput) {
    const SourceHandle source = sourceWith(constantClip(4800, 0.8f));
    // Set before play, so the new volume already holds in the first block: 0.8 * 0.25 = 0.2.
    mixer.setVolume(source, 0.25f);
    mixer.play(source);
    EXPECT_NEAR(mixFrames(mixer, 64)[10], 0.2f, 1e-6f);
}

TEST_F(MixerTest, PitchChangesHowLongAOneShotLasts) {
    constexpr size_t kFrames = 4800;
    constexpr size_t kBlock = 16;
    struct Case {
        float pitch;
        double expectedFrames;
    };
    for (const Case c : {Case{1.0f, 4800}, Case{2.0f, 2400}, Case{0.5f, 9600}}) {
        SCOPED_TRACE(c.pitch);
        const SourceHandle source = sourceWith(constantClip(kFrames), false, c.pitch);
        mixer.play(source);
        const double took = static_cast<double>(framesUntilStopped(mixer, source, kBlock, 100000));
        // The helper counts in whole blocks, so its answer can exceed the true length, clip frames
        // divided by pitch, by part of a block.
        EXPECT_NEAR(took, c.expectedFrames, kBlock);
        mixer.destroySource(source);
    }
}

TEST_F(MixerTest, PitchResamplesWithInterpolation) {
    // At pitch 0.5 every second output frame falls halfway between two clip frames.
    const SourceHandle source = sourceWith(rampClip(100, 0.01f), false, 0.5f);
    mixer.play(source);
    const std::vector<float> out = mixFrames(mixer, 8);
    // Output frame n reads clip position n / 2. Frame 1 is at 0.5, between samples 0 and 0.01, and
    // frame 5 is at 2.5, between 0.02 and 0.03.
    EXPECT_NEAR(out[2 * 1], 0.005f, 1e-6f);
    EXPECT_NEAR(out[2 * 2], 0.01f, 1e-6f);
    EXPECT_NEAR(out[2 * 5], 0.025f, 1e-6f);
}

TEST_F(MixerTest, OneShotEndsAndLoopWrapsAround) {
    const SourceHandle oneShot = sourceWith(rampClip(100, 0.001f), false);
    const SourceHandle loop = sourceWith(rampClip(100, 0.001f), true);
    // With the loop in a group of its own, the sum checked at frame 50 also covers adding a child
    // group's sound to that of the root.
    mixer.setOutput(loop, mixer.addGroup(mixer.root(), "Loop"));
    mixer.play(oneShot);
    mixer.play(loop);

    // 250 frames: the one-shot ran out after 100, the loop is in its third pass.
    const std::vector<float> out = mixFrames(mixer, 250);
    EXPECT_FALSE(mixer.isPlaying(oneShot));
    EXPECT_TRUE(mixer.isPlaying(loop));
    EXPECT_NEAR(out[2 * 50], 0.05f + 0.05f, 1e-6f); // both sources at frame 50
    EXPECT_NEAR(out[2 * 150], 0.05f, 1e-6f); // only the loop, back at frame 50
    // Frame 249 is 49 frames into the third pass, after two passes of 100. The next frame to play
    // is 50, which is what playbackTime reports.
    EXPECT_NEAR(out[2 * 249], 0.049f, 1e-6f);
    EXPECT_NEAR(mixer.playbackTime(loop), 50.0 / kMixSampleRate, 1e-9);
}

TEST_F(MixerTest, OneShotThatEndsExactlyAtBlockEndStopsAtOnce) {
    const SourceHandle source = sourceWith(constantClip(64));
    mixer.play(source);
    // Clip and block are both 64 frames long. The end has to be noticed as this block finishes,
    // not by finding nothing left to read in the next one.
    mixFrames(mixer, 64);
    EXPECT_FALSE(mixer.isPlaying(source));
}

TEST_F(MixerTest, PlayRestartsAPlayingOneShotFromTheStartWhileTheCutOffPartFadesOut) {
    const SourceHandle source = sourceWith(rampClip(1000, 0.0005f));
    mixer.play(source);
    mixFrames(mixer, 300);
    EXPECT_NEAR(mixer.playbackTime(source), 300.0 / kMixSampleRate, 1e-9);

    mixer.play(source);
    // The position goes back to zero inside the call, before anything is mixed.
    EXPECT_EQ(mixer.playbackTime(source), 0.0);
    const std::vector<float> out = mixFrames(mixer, 400);
    // The new start from sample 0, plus the old sound from where it was cut,
    // falling in a straight line: no jump from 0.15 down to 0.
    EXPECT_NEAR(out[0], 0.15f, 1e-4f);
    float largestStep = 0.0f;
    // A fade that broke off early would show here as one large step. The ramp itself rises by only
    // 0.0005 a frame, so the limit of 0.002 leaves room for the slope of the fade.
    for (size_t i = 1; i < 400; ++i) largestStep = std::max(largestStep, std::fabs(out[2 * i] - out[2 * (i - 1)]));
    EXPECT_LT(largestStep, 0.002f);
    // Within a few milliseconds only the new start is left.
    EXPECT_NEAR(out[2 * 399], 399 * 0.0005f, 1e-6f);
}

TEST_F(MixerTest, StopFadesAPlayingSoundOutInsteadOfCuttingItMidWave) {
    const SourceHandle source = sourceWith(constantClip(48000, 0.5f), true);
    mixer.play(source);
    mixFrames(mixer, 256);
    mixer.stop(source);
    // The source counts as stopped at once, although its tail is still to be mixed in the next
    // block.
    EXPECT_FALSE(mixer.isPlaying(source));
    const std::vector<float> out = mixFrames(mixer, 512);
    EXPECT_GT(out[0], 0.45f);
    // Equal neighbours are allowed because the output stays at zero once the fade has ended inside
    // this block.
    for (size_t i = 1; i < 512; ++i) ASSERT_LE(out[2 * i], out[2 * (i - 1)]) << "falls steadily, frame " << i;
    EXPECT_EQ(out[2 * 511], 0.0f);
    EXPECT_EQ(peakOf(mixFrames(mixer, 64)), 0.0f) << "and stays silent";
}

TEST_F(MixerTest, ANewClipDropsTheFadingTailOfTheOldOne) {
    const SourceHandle source = sourceWith(constantClip(48000, 0.5f), true);
    mixer.play(source);
    mixFrames(mixer, 64);
    mixer.stop(source);
    // Without this call the next block would begin near 0.5 with the tail of the stopped loop.
    // Setting a clip does not start it either, so complete silence is expected.
    mixer.setClip(source, constantClip(10, 0.25f));
    EXPECT_EQ(peakOf(mixFrames(mixer, 64)), 0.0f);
}

TEST_F(MixerTest, StopSilencesAndPlayWithoutClipDoesNotStart) {
    const SourceHandle source = sourceWith(constantClip(4800));
    mixer.play(source);
    // Stopped before a single frame was mixed, so there is nothing to fade out and the next block
    // is silent from its first sample.
    mixer.stop(source);
    EXPECT_FALSE(mixer.isPlaying(source));
    EXPECT_EQ(peakOf(mixFrames(mixer, 64)), 0.0f);

    const SourceHandle empty = mixer.createSource();
    // The answer true says that the handle is valid, not that a sound began. Only isPlaying tells
    // the two apart.
    EXPECT_TRUE(mixer.play(empty));
    EXPECT_FALSE(mixer.isPlaying(empty));
    // A clip without frames is treated like no clip at all: play does not start it.
    mixer.setClip(empty, AudioClip::fromSamples("nothing", 1, {}));
    mixer.play(empty);
    EXPECT_FALSE(mixer.isPlaying(empty));
}

TEST_F(MixerTest, StopAllStopsEverySource) {
    const SourceHandle a = sourceWith(constantClip(4800), true);
    const SourceHandle b = sourceWith(constantClip(4800));
    mixer.play(a);
    mixer.play(b);
    mixer.stopAll();
    EXPECT_FALSE(mixer.isPlaying(a));
    EXPECT_FALSE(mixer.isPlaying(b));
}

TEST_F(MixerTest, ManyLoudSoundsAtOnceNeverReachFullScaleAndStayLoud) {
    // Twelve sounds each peaking at 0.9, at unrelated pitches from low to high, so
    // their peaks meet now and then as the game's sounds do.
    for (int i = 0; i < 12; ++i) {
        std::vector<float> samples(24000);
        // The pitches run from 61 Hz to about 1950 Hz. The start phase of i radians below keeps
        // the waves from all beginning at zero together.
        const float hz = 61.0f * std::pow(1.37f, static_cast<float>(i));
        for (size_t n = 0; n < samples.size(); ++n)
            samples[n] = 0.9f *
                std::sin(2.0f * 3.14159265f * hz * static_cast<float>(n) / kMixSampleRate + static_cast<float>(i));
        mixer.play(sourceWith(AudioClip::fromSamples("loud", 1, std::move(samples)), true));
    }
    const std::vector<float> out = mixFrames(mixer, 48000);
    // Without limiting, the sum could reach 12 * 0.9 = 10.8.
    EXPECT_LE(peakOf(out), kMasterCeiling);
    // Needed beside the peak check, because std::max(peak, NaN) returns peak and so peakOf passes
    // over a NaN.
    for (float sample : out) ASSERT_TRUE(std::isfinite(sample));
    double sum = 0.0;
    for (float sample : out) sum += double(sample) * sample;
    const float rms = static_cast<float>(std::sqrt(sum / static_cast<double>(out.size())));
    // Turned down to fit, not pushed into silence: within 10 dB of one of them
    // playing alone (0.64 RMS).
    EXPECT_GT(rms, 0.2f);
    // Makes sure that the sum really went over full scale. Otherwise the ceiling check above would
    // say nothing about limiting.
    EXPECT_GT(mixer.levels().peakBeforeLimit, 1.0f);
    EXPECT_GT(mixer.levels().samplesLimited, 0u);
}

TEST_F(MixerTest, AQuietMixPassesTheMasterUntouched) {
    // The ramp tops out at 999 * 0.0008 = 0.7992, below the ceiling, so the master leaves the
    // samples alone and they can be compared without a tolerance.
    const SourceHandle source = sourceWith(rampClip(1000, 0.0008f));
    mixer.play(source);
    const std::vector<float> out = mixFrames(mixer, 1000);
    for (size_t i = 0; i < 1000; ++i) ASSERT_EQ(out[2 * i], static_cast<float>(i) * 0.0008f) << i;
    EXPECT_EQ(mixer.levels().samplesLimited, 0u);
}

// --- watching ---------------------------------------------------------------------

TEST_F(MixerTest, TellsItsListenerOfStartsAndStopsWithTheOutputFrame) {
    std::vector<Mixer::SourceEvent> events;
    mixer.setSourceListener([&](const Mixer::SourceEvent& e) { events.push_back(e); });
    const SourceHandle a = sourceWith(constantClip(4800), true);
    const SourceHandle b = sourceWith(constantClip(4800));
    mixer.play(a);
    mixFrames(mixer, 100);
    mixer.play(b);
    // The stop is stamped with the frame of the call, 100, and not with the end of the fade that
    // follows.
    mixer.stop(a);
    mixer.stop(a); // already stopped: no news
    mixFrames(mixer, 50);
    mixer.stopAll();
    mixer.play(mixer.createSource()); // nothing to play: no start
    ASSERT_EQ(events.size(), 4u);
    // The order counts as well: at frame 100, b starts before a stops. stopAll at frame 150
    // reports only b, because a has already stopped.
    const struct {
        SourceHandle source;
        bool started;
        uint64_t frame;
    } expected[] = {{a, true, 0}, {b, true, 100}, {a, false, 100}, {b, false, 150}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].source, expected[i].source);
        EXPECT_EQ(events[i].started, expected[i].started);
        EXPECT_EQ(events[i].frame, expected[i].frame);
    }
    EXPECT_EQ(mixer.framesMixed(), 150u);
}

TEST_F(MixerTest, TheOutputTapSeesExactlyWhatWasMixed) {
    std::vector<float> tapped;
    // The second argument counts stereo frames, so the block holds twice as many floats.
    mixer.setOutputTap([&](const float* data, size_t frames) { tapped.insert(tapped.end(), data, data + frames * 2); });
    mixer.play(sourceWith(rampClip(100, 0.001f)));
    // The clip ends 40 frames into the second block, so the tap is also compared across the end of
    // a sound.
    const std::vector<float> first = mixFrames(mixer, 60);
    const std::vector<float> second = mixFrames(mixer, 60);
    std::vector<float> both = first;
    both.insert(both.end(), second.begin(), second.end());
    EXPECT_EQ(tapped, both);
}

// --- stale handles --------------------------------------------------------------

TEST_F(MixerTest, DestroyedSourceHandleIsStaleEvenAfterItsSlotIsReused) {
    const SourceHandle old = sourceWith(constantClip(4800));
    ASSERT_TRUE(mixer.destroySource(old));
    const SourceHandle reused = sourceWith(constantClip(4800, 0.1f));
    // The test depends on this reuse. With a different index, the old handle could be refused for
    // pointing at an empty slot, and nothing would be learned about telling two owners of one slot
    // apart.
    ASSERT_EQ(reused.index, old.index);

    EXPECT_FALSE(mixer.isValid(old));
    EXPECT_FALSE(mixer.play(old));
    EXPECT_FALSE(mixer.setVolume(old, 0.0f));
    EXPECT_FALSE(mixer.setClip(old, nullptr));
    EXPECT_FALSE(mixer.stop(old));
    EXPECT_FALSE(mixer.destroySource(old));
    EXPECT_FALSE(mixer.settings(old).has_value());
    EXPECT_FALSE(mixer.isPlaying(old));

    // The stale calls above reached nothing: the new source is untouched and idle.
    EXPECT_TRUE(mixer.isValid(reused));
    EXPECT_FALSE(mixer.isPlaying(reused));
    // Had setVolume got through with the old handle, this would read 0.
    EXPECT_FLOAT_EQ(mixer.settings(reused)->volume, 1.0f);
    EXPECT_EQ(mixer.sourceCount(), 1u);
}

TEST_F(MixerTest, EmptyAndForeignHandlesAreInvalid) {
    EXPECT_FALSE(mixer.isValid(SourceHandle{}));
    EXPECT_FALSE(mixer.play(SourceHandle{}));
    // No source has been created in this mixer, so a handle with filled-in fields has nothing to
    // refer to either.
    EXPECT_FALSE(mixer.isValid(SourceHandle{57, 1}));
}

TEST_F(MixerTest, SettingsAreClampedAndReadBack) {
    const SourceHandle source = mixer.createSource();
    mixer.setVolume(source, 3.0f);
    // At a pitch of zero a sound would stay on one clip frame and never end, so the value is
    // raised to the minimum.
    mixer.setPitch(source, 0.0f);
    mixer.setLoop(source, true);
    const SourceSettings settings = *mixer.settings(source);
    EXPECT_EQ(settings.volume, 1.0f);
    EXPECT_EQ(settings.pitch, kMinPitch);
    EXPECT_TRUE(settings.loop);
    EXPECT_EQ(settings.output, mixer.root());
}

// --- groups and parameters --------------------------------------------------------

TEST_F(MixerTest, GroupsAreFoundByTheirFullPath) {
    MixerGroup* effects = mixer.addGroup(mixer.root(), "Effects");
    MixerGroup* drills = mixer.addGroup(effects, "Drills");
    ASSERT_NE(drills, nullptr);
    EXPECT_EQ(drills->path(), "Master/Effects/Drills");

    EXPECT_EQ(mixer.findGroup("Master"), mixer.root());
    EXPECT_EQ(mixer.findGroup("Master/Effects"), effects);
    EXPECT_EQ(mixer.findGroup("Master/Effects/Drills"), drills);
    // A path has to begin with the root's own name. A bare group name is not searched for further
    // down, and an empty path does not stand for the root.
    EXPECT_EQ(mixer.findGroup("Effects"), nullptr);
    EXPECT_EQ(mixer.findGroup("Master/Music"), nullptr);
    EXPECT_EQ(mixer.findGroup(""), nullptr);
}

TEST_F(MixerTest, InvalidGroupNamesAreRefused) {
    mixer.addGroup(mixer.root(), "Effects");
    // Capturing begins after the one valid group is added, so the four warnings belong to the four
    // refusals below.
    LogCapture log;
    EXPECT_EQ(mixer.addGroup(mixer.root(), "Effects"), nullptr);
    EXPECT_EQ(mixer.addGroup(mixer.root(), ""), nullptr);
    // The slash separates the parts of a path, so a name containing one could not be told from a
    // nested group.
    EXPECT_EQ(mixer.addGroup(mixer.root(), "A/B"), nullptr);
    EXPECT_EQ(mixer.addGroup(nullptr, "Orphan"), nullptr);
    EXPECT_EQ(log.count(LogLevel::Warning), 4);
}

TEST_F(MixerTest, VolumeParameterMutesEverythingBelowItWhileSourcesKeepPlaying) {
    mixer.exposeParameter("volume", mixer.root());
    MixerGroup* effects = mixer.addGroup(mixer.root(), "Effects");
    // Long enough not to wrap here: the five blocks below use 2560 of its 48000 frames, so a
    // larger playbackTime does mean a later position.
    const SourceHandle ambience = sourceWith(constantClip(48000, 0.5f), true);
    const SourceHandle effect = sourceWith(constantClip(48000, 0.25f));
    mixer.setOutput(effect, effects);
    mixer.play(ambience);
    mixer.play(effect);
    mixFrames(mixer, 512);

    ASSERT_TRUE(mixer.setParameter("volume", kSilenceDb));
    mixFrames(mixer, 512); // lets the short anti-click glide finish
    EXPECT_EQ(peakOf(mixFrames(mixer, 512)), 0.0f);
    EXPECT_TRUE(mixer.isPlaying(ambience));
    EXPECT_TRUE(mixer.isPlaying(effect));
    const double mutedAt = mixer.playbackTime(ambience);

    ASSERT_TRUE(mixer.setParameter("volume", 0.0f));
    mixFrames(mixer, 512);
    const std::vector<float> out = mixFrames(mixer, 512);
    // The sum is 0.5 from the loop and 0.25 through the Effects group. The block mixed just before
    // gave the level time to glide back up.
    EXPECT_FLOAT_EQ(out[0], 0.75f);
    // Muting did not pause time: the loop went on from where it was.
    EXPECT_GT(mixer.playbackTime(ambience), mutedAt);
}

TEST_F(MixerTest, GroupLevelsMultiplyDownTheTree) {
    MixerGroup* effects = mixer.addGroup(mixer.root(), "Effects");
    // Levels set before anything is mixed hold from the first sample on, so out[0] is already 0.8
    // * 0.5 * 0.25 = 0.1 with no glide.
    mixer.setGroupVolume(mixer.root(), -6.0206f); // half
    mixer.setGroupVolume(effects, -12.0412f); // quarter
    const SourceHandle source = sourceWith(constantClip(4800, 0.8f));
    mixer.setOutput(source, effects);
    mixer.play(source);
    EXPECT_NEAR(mixFrames(mixer, 64)[0], 0.8f * 0.5f * 0.25f, 1e-4f);
}

TEST_F(MixerTest, LevelChangeGlidesInsteadOfJumping) {
    mixer.exposeParameter("volume", mixer.root());
    const SourceHandle source = sourceWith(constantClip(48000, 0.5f), true);
    mixer.play(source);
    // Lets the mixer play at full level first, so that the change below has a level to glide down
    // from.
    mixFrames(mixer, 64);
    mixer.setParameter("volume", kSilenceDb);
    const std::vector<float> out = mixFrames(mixer, 64);
    // Staying above 0.4 rules out a jump to silence, and the next check shows that the level is
    // nevertheless on its way down.
    EXPECT_GT(out[0], 0.4f);
    EXPECT_LT(out[2 * 63], out[0]);
}

TEST_F(MixerTest, ParametersReportUnknownNamesAndClampValues) {
    float value = 1.0f;
    // An unknown name must leave the caller's variable alone. The starting value of 1 differs from
    // the 0 dB of a newly exposed parameter, so a stray write would show.
    EXPECT_FALSE(mixer.getParameter("volume", value));
    EXPECT_FALSE(mixer.setParameter("volume", 0.0f));
    EXPECT_EQ(value, 1.0f);

    ASSERT_TRUE(mixer.exposeParameter("volume", mixer.root()));
    EXPECT_FALSE(mixer.exposeParameter("volume", mixer.root()));
    ASSERT_TRUE(mixer.getParameter("volume", value));
    EXPECT_EQ(value, 0.0f);

    // A value out of range is clamped, not refused, and the group's own volume then reads the same
    // as the parameter.
    mixer.setParameter("volume", -200.0f);
    mixer.getParameter("volume", value);
    EXPECT_EQ(value, kSilenceDb);
    EXPECT_EQ(mixer.groupVolume(mixer.root()), kSilenceDb);
    mixer.setParameter("volume", 99.0f);
    mixer.getParameter("volume", value);
    EXPECT_EQ(value, kMaxGainDb);
}

} // namespace
