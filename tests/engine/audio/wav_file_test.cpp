/*
 * Checks that clips survive being saved and loaded as WAV, that other sample rates are converted,
 * and that bad input gives a null clip and a log entry instead of a crash. One test goes through a
 * temporary file; the conversion test builds its bytes in memory, so its rate, channels and level
 * are known exactly. The last test covers how raw samples become a clip.
 */
#include "engine/audio/wav_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

using namespace eng;

namespace {

// The process id keeps test runs that go on side by side from writing the same file. Callers
// remove what they create.
std::filesystem::path tempPath(const char* name) {
    return std::filesystem::temp_directory_path() / (std::string("drill_audio_") + std::to_string(::getpid()) + name);
}

// A 16-bit mono WAV at `rate` holding a constant level, written by hand.
std::vector<uint8_t> makeWav(int rate, int channels, size_t frames, int16_t level) {
    std::vector<uint8_t> bytes;
    // Writes the lowest byte first, as WAV requires: put(16, 4) appends 16, 0, 0, 0.
    auto put = [&](uint32_t value, int count) {
        for (int i = 0; i < count; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    // Copies exactly four characters, so the text must have at least four; its ending zero is left
    // out.
    auto tag = [&](const char* text) { bytes.insert(bytes.end(), text, text + 4); };
    const uint32_t dataBytes = static_cast<uint32_t>(frames * channels * 2);
    tag("RIFF");
    // The RIFF size counts what follows this field: 36 more header bytes and the samples.
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(static_cast<uint32_t>(channels), 2);
    put(static_cast<uint32_t>(rate), 4);
    // Bytes per second, then bytes per frame below; 44100 Hz stereo gives 176400 and 4.
    put(static_cast<uint32_t>(rate * channels * 2), 4);
    put(static_cast<uint32_t>(channels * 2), 2);
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    // The cast keeps the bit pattern of a negative level, and the low two bytes are written.
    for (size_t i = 0; i < frames * channels; ++i) put(static_cast<uint16_t>(level), 2);
    return bytes;
}

} // namespace

TEST(WavFileTest, SaveThenLoadKeepsSamples) {
    std::vector<float> samples(4800);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(0.01f * static_cast<float>(i));
    const auto clip = AudioClip::fromSamples("sine", 1, samples);
    const auto path = tempPath("roundtrip.wav");
    ASSERT_TRUE(saveWavFile(*clip, path.string()));

    const auto loaded = loadWavFile(path.string());
    // Removed before the checks, so a failed load leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->channels(), 1);
    ASSERT_EQ(loaded->frameCount(), samples.size());
    // Every 97th sample is enough; the tolerance is two steps of a 16-bit sample.
    for (size_t i = 0; i < samples.size(); i += 97) EXPECT_NEAR(loaded->samples()[i], samples[i], 1.0f / 16384);
}

TEST(WavFileTest, OtherRatesAreConvertedToTheMixRateKeepingTheirLength) {
    struct Case {
        int rate;
        int channels;
    };
    for (const Case c : {Case{22050, 1}, Case{44100, 2}, Case{96000, 1}}) {
        SCOPED_TRACE(c.rate);
        // Half as many frames as the rate makes half a second, and 16384 of 32768 is the level
        // 0.5.
        const auto bytes = makeWav(c.rate, c.channels, static_cast<size_t>(c.rate) / 2, 16384);
        const auto clip = loadWavFromMemory(bytes, "converted");
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_NEAR(clip->lengthSeconds(), 0.5f, 0.01f);
        // Away from the edges the level survives resampling.
        EXPECT_NEAR(clip->sample(clip->frameCount() / 2, 0), 0.5f, 0.01f);
    }
}

TEST(WavFileTest, BrokenInputLogsAWarningAndGivesNoClip) {
    LogCapture log;
    EXPECT_EQ(loadWavFile(tempPath("missing.wav").string()), nullptr);
    const std::vector<uint8_t> garbage = {'R', 'I', 'F', 'F', 1, 2, 3};
    EXPECT_EQ(loadWavFromMemory(garbage, "garbage"), nullptr);
    // One warning for each of the two failures.
    EXPECT_EQ(log.count(LogLevel::Warning), 2);
}

TEST(AudioClipTest, RejectsOddChannelCountsAndDropsPartialFrames) {
    LogCapture log;
    // Twelve samples divide evenly into six channels, so only the channel count can be the reason
    // for the refusal.
    EXPECT_EQ(AudioClip::fromSamples("surround", 6, std::vector<float>(12)), nullptr);
    EXPECT_EQ(log.count(LogLevel::Error), 1);

    // Five values make two stereo frames, and the fifth is dropped. Frame 1, channel 1 is index 1
    // * 2 + 1 = 3, the value 0.4.
    const auto clip = AudioClip::fromSamples("odd", 2, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f});
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frameCount(), 2u);
    EXPECT_FLOAT_EQ(clip->sample(1, 1), 0.4f);
    EXPECT_FLOAT_EQ(clip->lengthSeconds(), 2.0f / kMixSampleRate);
}
