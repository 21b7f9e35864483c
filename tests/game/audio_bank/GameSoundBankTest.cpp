#include "game/audio/GameSoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/audio/synth_signal.h"
#include "engine/core/math.h"

using namespace game;
namespace synth = eng::synth;

namespace {

struct Expectation {
    std::string_view name;
    float minSeconds;
    float maxSeconds;
    bool loops;
};

// Every sound the game asks for by name, with the length that suits its use.
const Expectation kExpected[] = {
    {"CaveAtmosphere", 4.0f, 12.0f, true}, {"ButtonSound", 0.03f, 0.2f, false}, {"Buy", 0.3f, 1.0f, false},
    {"InstallPart", 0.2f, 0.7f, false},    {"StartEngine", 1.2f, 1.8f, false},  {"IdleEngine", 0.5f, 4.0f, true},
    {"DrillRock", 0.2f, 0.6f, false},      {"DrillRock2", 0.2f, 0.6f, false},   {"DrillAreia1", 0.15f, 0.5f, false},
    {"DrillAreia2", 0.15f, 0.5f, false},   {"NoGas", 1.0f, 2.5f, false},        {"DiamondCollect", 0.4f, 1.2f, false},
};

synth::Signal slice(const synth::Signal& signal, size_t begin, size_t end) {
    return synth::Signal(signal.begin() + static_cast<long>(begin), signal.begin() + static_cast<long>(end));
}

float adjacentStepRms(const synth::Signal& signal) {
    double sum = 0.0;
    for (size_t i = 1; i < signal.size(); ++i) sum += std::pow(signal[i] - signal[i - 1], 2.0);
    return static_cast<float>(std::sqrt(sum / static_cast<double>(signal.size() - 1)));
}

class GameSoundTest : public ::testing::TestWithParam<Expectation> {};

} // namespace

TEST(GameSoundListTest, ListsExactlyTheGamesSoundsWithTheirLoopFlags) {
    std::set<std::string_view> listed;
    for (const GameSoundEntry& entry : gameSoundList()) {
        EXPECT_TRUE(listed.insert(entry.name).second) << "listed twice: " << entry.name;
    }
    ASSERT_EQ(listed.size(), std::size(kExpected));
    for (const Expectation& expected : kExpected) {
        SCOPED_TRACE(expected.name);
        const auto found = std::find_if(gameSoundList().begin(), gameSoundList().end(),
                                        [&](const GameSoundEntry& entry) { return entry.name == expected.name; });
        ASSERT_NE(found, gameSoundList().end());
        EXPECT_EQ(found->loops, expected.loops);
    }
}

TEST(GameSoundListTest, UnknownNamesGiveNoClip) {
    EXPECT_EQ(makeGameSound("Explosion"), nullptr);
    EXPECT_EQ(makeGameSound("buy"), nullptr); // names are case-sensitive
    EXPECT_EQ(makeGameSound(""), nullptr);
    GameSoundBank bank;
    EXPECT_EQ(bank.get("Explosion"), nullptr);
}

TEST(GameSoundBankTest, BuildsEachSoundOnceAndSharesIt) {
    GameSoundBank bank;
    const auto first = bank.get("Buy");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(bank.get("Buy"), first);
    EXPECT_NE(bank.get("ButtonSound"), first);
}

TEST_P(GameSoundTest, IsAudibleUnclippedCentredAndOfFittingLength) {
    const Expectation& expected = GetParam();
    const auto clip = makeGameSound(expected.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), expected.name);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_GE(clip->lengthSeconds(), expected.minSeconds);
    EXPECT_LE(clip->lengthSeconds(), expected.maxSeconds);

    const synth::Signal& samples = clip->samples();
    for (float sample : samples) ASSERT_TRUE(std::isfinite(sample));
    EXPECT_LE(synth::peak(samples), 0.9f);
    EXPECT_GT(synth::peak(samples), 0.1f);
    EXPECT_NEAR(synth::mean(samples), 0.0f, 0.002f);
    // Loud enough to be heard over the others, quiet enough not to dominate them.
    const float loudness = synth::shortTermRms(samples);
    EXPECT_GT(loudness, expected.loops ? 0.03f : 0.08f);
    EXPECT_LT(loudness, 0.25f);
}

TEST_P(GameSoundTest, OneShotsStartAndEndSilentLoopsJoinWithoutASeam) {
    const Expectation& expected = GetParam();
    const auto clip = makeGameSound(expected.name);
    ASSERT_NE(clip, nullptr);
    const synth::Signal& samples = clip->samples();
    if (!expected.loops) {
        EXPECT_LT(std::fabs(samples.front()), 0.01f);
        EXPECT_LT(std::fabs(samples.back()), 0.001f);
        return;
    }
    // Across the seam the wave moves like anywhere else inside it ...
    const float seamStep = std::fabs(samples.front() - samples.back());
    EXPECT_LT(seamStep, 4.0f * adjacentStepRms(samples));
    // ... and neither end fades, which would dip at every repeat.
    const size_t edge = synth::framesFor(0.25f);
    const float head = synth::rms(slice(samples, 0, edge));
    const float tail = synth::rms(slice(samples, samples.size() - edge, samples.size()));
    const float whole = synth::rms(samples);
    EXPECT_GT(head, 0.4f * whole);
    EXPECT_GT(tail, 0.4f * whole);
}

TEST_P(GameSoundTest, OneShotsRiseWithoutAClickAndDieAwayAndNothingIsShrill) {
    const Expectation& expected = GetParam();
    const auto clip = makeGameSound(expected.name);
    ASSERT_NE(clip, nullptr);
    const synth::Signal& samples = clip->samples();
    const float top = synth::peak(samples);
    // Brightness: the RMS frequency, sqrt(mean slope² / mean level²), is the centre
    // of the sound's energy. White noise sits near 11 kHz and bites; the game's
    // sounds stay below 3.5 kHz, however gritty the drills are.
    const float brightness = adjacentStepRms(samples) / synth::rms(samples) * eng::kMixSampleRate / (2.0f * eng::kPi);
    EXPECT_LT(brightness, 3500.0f);
    if (expected.loops) return;
    // The first millisecond stays under a straight rise from silence to the
    // sound's peak: it fades in instead of starting with a jump.
    const size_t rise = synth::framesFor(0.001f);
    for (size_t i = 0; i < rise; ++i)
        ASSERT_LE(std::fabs(samples[i]), top * static_cast<float>(i + 1) / static_cast<float>(rise) + 1e-4f)
            << "frame " << i;
    // The last 2 ms are the end of a fade, not a cut.
    const size_t tail = synth::framesFor(0.002f);
    EXPECT_LT(synth::peak(slice(samples, samples.size() - tail, samples.size())), 0.02f * top);
}

TEST_P(GameSoundTest, IsTheSameEveryTime) {
    const auto a = makeGameSound(GetParam().name);
    const auto b = makeGameSound(GetParam().name);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->samples(), b->samples());
}

INSTANTIATE_TEST_SUITE_P(AllSounds, GameSoundTest, ::testing::ValuesIn(kExpected),
                         [](const ::testing::TestParamInfo<Expectation>& info) {
                             return std::string(info.param.name);
                         });

TEST(GameSoundBankTest, DrillVariantsDiffer) {
    EXPECT_NE(makeGameSound("DrillRock")->samples(), makeGameSound("DrillRock2")->samples());
    EXPECT_NE(makeGameSound("DrillAreia1")->samples(), makeGameSound("DrillAreia2")->samples());
}

// Every sound must stay exactly as it was first made, whatever order or thread
// builds it: the hashes of the samples' bits were taken from the plain version.
TEST(GameSoundIdentity, EverySoundHasTheSamplesTheGameHasAlwaysPlayed) {
    const std::pair<std::string_view, std::uint64_t> expected[] = {
        {"CaveAtmosphere", 15194441032661656508ull},
        {"ButtonSound", 14897150687379539018ull},
        {"Buy", 12791394383310985610ull},
        {"InstallPart", 9196504734939334915ull},
        {"StartEngine", 4629231946671214192ull},
        {"IdleEngine", 1075651592582161457ull},
        {"DrillRock", 211624745988201537ull},
        {"DrillRock2", 6184064286939881884ull},
        {"DrillAreia1", 9665799486364111399ull},
        {"DrillAreia2", 4140761053605945115ull},
        {"NoGas", 397967388033779837ull},
        {"DiamondCollect", 16275104318186870527ull},
    };
    for (const auto& [name, hash] : expected) {
        auto clip = makeGameSound(name);
        ASSERT_TRUE(clip) << name;
        std::uint64_t h = 1469598103934665603ull;
        for (float sample : clip->samples()) {
            std::uint32_t bits;
            std::memcpy(&bits, &sample, sizeof bits);
            for (int i = 0; i < 4; ++i) {
                h ^= (bits >> (8 * i)) & 0xffu;
                h *= 1099511628211ull;
            }
        }
        EXPECT_EQ(h, hash) << name;
    }
}

// --- the engine's idle loop ---------------------------------------------------------

namespace {

float stepRms(const synth::Signal& s) { return adjacentStepRms(s); }

// How sharply the wave bends at sample i: the second difference.
float bendAt(const synth::Signal& s, size_t before, size_t at, size_t after) {
    return s[after] - 2.0f * s[at] + s[before];
}

float bendRms(const synth::Signal& s) {
    double sum = 0.0;
    for (size_t i = 1; i + 1 < s.size(); ++i) sum += std::pow(bendAt(s, i - 1, i, i + 1), 2.0);
    return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size() - 2)));
}

// One channel of interleaved stereo.
synth::Signal channel(const std::vector<float>& stereo, size_t which) {
    synth::Signal out(stereo.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) out[i] = stereo[2 * i + which];
    return out;
}

} // namespace

TEST(EngineLoopTest, ItsEndRunsIntoItsStartWithTheSameLevelAndSlope) {
    const auto clip = makeGameSound("IdleEngine");
    ASSERT_NE(clip, nullptr);
    const synth::Signal& x = clip->samples();
    const size_t n = x.size();
    ASSERT_GT(n, 1000u);
    // The step over the seam is an ordinary step ...
    EXPECT_LT(std::fabs(x[0] - x[n - 1]), 3.0f * stepRms(x));
    // ... and the slope carries on: the two samples each side of the seam bend the
    // wave no more than the wave bends anywhere inside.
    const float typicalBend = bendRms(x);
    EXPECT_LT(std::fabs(bendAt(x, n - 2, n - 1, 0)), 4.0f * typicalBend);
    EXPECT_LT(std::fabs(bendAt(x, n - 1, 0, 1)), 4.0f * typicalBend);
    const float slopeIn = x[n - 1] - x[n - 2];
    const float slopeOut = x[1] - x[0];
    EXPECT_LT(std::fabs(slopeOut - slopeIn), 4.0f * typicalBend);
}

TEST(EngineLoopTest, TheMixerPlaysItRoundAndRoundWithoutABreakAtTheWrap) {
    const auto clip = makeGameSound("IdleEngine");
    ASSERT_NE(clip, nullptr);
    const double length = static_cast<double>(clip->frameCount());
    for (const float pitch : {1.0f, 0.9f, 1.15f}) {
        SCOPED_TRACE(pitch);
        eng::Mixer mixer;
        eng::SourceSettings settings;
        settings.clip = clip;
        settings.loop = true;
        settings.volume = 0.6f; // as the scene plays it
        settings.pitch = pitch;
        const eng::SourceHandle source = mixer.createSource(settings);
        mixer.play(source);
        // Two and a half passes, mixed in blocks of a sound card's size.
        const auto frames = static_cast<size_t>(2.5 * length / pitch);
        std::vector<float> out(frames * 2);
        for (size_t at = 0; at < frames; at += 1024)
            mixer.mix(out.data() + at * 2, std::min<size_t>(1024, frames - at));
        EXPECT_TRUE(mixer.isPlaying(source));

        const synth::Signal left = channel(out, 0);
        EXPECT_EQ(left, channel(out, 1));
        const float typicalStep = stepRms(left);
        const float typicalBend = bendRms(left);
        for (int pass = 1; pass <= 2; ++pass) {
            SCOPED_TRACE(pass);
            // The output frames around the moment the clip wraps to its start.
            const auto wrap = static_cast<size_t>(static_cast<double>(pass) * length / pitch);
            for (size_t i = wrap - 1; i <= wrap + 1; ++i) {
                EXPECT_LT(std::fabs(left[i] - left[i - 1]), 3.0f * typicalStep) << "frame " << i;
                EXPECT_LT(std::fabs(bendAt(left, i - 1, i, i + 1)), 4.0f * typicalBend) << "frame " << i;
            }
        }
    }
}
