#include "game/audio/GameSoundBank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

#include "engine/audio/audio_clip.h"
#include "engine/audio/synth_signal.h"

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
