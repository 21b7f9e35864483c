/*
 * Converts between WAV data and AudioClips. Both loaders open an SDL stream and hand it to one
 * shared path, which decodes it, resamples it to the mixer's rate as float and moves the samples
 * into a new clip. Saving goes the other way without SDL: it writes the header field by field,
 * then the samples as 16-bit integers. Failures are logged and reported through the return value.
 */
#include "engine/audio/wav_file.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

namespace eng {

namespace {

// Runs decoded WAV data through an SDL_AudioStream to float at the mixer's rate.
std::vector<float> convertToMixFormat(const SDL_AudioSpec& wavFormat, const Uint8* data, Uint32 length,
                                      int outChannels) {
    SDL_AudioStream* stream = SDL_NewAudioStream(wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_F32SYS,
                                                 static_cast<Uint8>(outChannels), kMixSampleRate);
    if (!stream) return {};
    // The resampler holds back the last few hundred input frames even when flushed,
    // so feed silence behind the data and cut the output to the converted length.
    const int frameBytes = SDL_AUDIO_BITSIZE(wavFormat.format) / 8 * wavFormat.channels;
    // Silence is the midpoint 0x80 for unsigned 8-bit data and zero for the other formats; zero
    // bytes in 8-bit data would be a full negative swing and would click at the end.
    const std::vector<Uint8> padding(static_cast<size_t>(frameBytes) * 2048, wavFormat.format == AUDIO_U8 ? 0x80 : 0);
    const size_t inputFrames = frameBytes > 0 ? length / static_cast<Uint32>(frameBytes) : 0;
    // The length the clip should have, counted in samples over all channels. For example, 22050
    // stereo frames at 44100 Hz become 24000 frames at 48 kHz, so 48000 samples.
    const size_t wantedSamples =
        static_cast<size_t>(std::llround(static_cast<double>(inputFrames) * kMixSampleRate / wavFormat.freq)) *
        static_cast<size_t>(outChannels);

    std::vector<float> samples;
    // The steps run in order and stop at the first failure, which leaves samples empty; the caller
    // takes that as a failed conversion.
    if (SDL_AudioStreamPut(stream, data, static_cast<int>(length)) == 0 &&
        SDL_AudioStreamPut(stream, padding.data(), static_cast<int>(padding.size())) == 0 &&
        SDL_AudioStreamFlush(stream) == 0) {
        float chunk[4096];
        int got;
        // SDL reports bytes, not samples, and gives zero when drained or a negative value on
        // error; both end the loop.
        while (samples.size() < wantedSamples && (got = SDL_AudioStreamGet(stream, chunk, sizeof(chunk))) > 0) {
            samples.insert(samples.end(), chunk, chunk + static_cast<size_t>(got) / sizeof(float));
        }
        // The last chunk can run into the padding, so the surplus is cut to keep loops free of
        // added silence.
        if (samples.size() > wantedSamples) samples.resize(wantedSamples);
    }
    SDL_FreeAudioStream(stream);
    return samples;
}

std::shared_ptr<AudioClip> loadFromRw(SDL_RWops* rw, std::string name) {
    if (!rw) {
        logWarning("Audio: cannot open '" + name + "': " + SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec wavFormat{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    // The argument 1 makes SDL close rw, on failure too, so no path here closes it again.
    if (!SDL_LoadWAV_RW(rw, 1, &wavFormat, &data, &length)) {
        logWarning("Audio: cannot read WAV '" + name + "': " + SDL_GetError());
        return nullptr;
    }
    const int outChannels = wavFormat.channels == 1 ? 1 : 2;
    std::vector<float> samples = convertToMixFormat(wavFormat, data, length, outChannels);
    SDL_FreeWAV(data);
    // A WAV with an empty data chunk passes as an empty clip; getting nothing out of actual data
    // counts as an error.
    if (samples.empty() && length > 0) {
        logWarning("Audio: cannot convert WAV '" + name + "': " + SDL_GetError());
        return nullptr;
    }
    return AudioClip::fromSamples(std::move(name), outChannels, std::move(samples));
}

// Writes the lowest byte first whatever the byte order of the machine: 0x1234 in two bytes goes
// out as 0x34, 0x12.
void writeLittleEndian(std::ofstream& file, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) file.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

std::shared_ptr<AudioClip> loadWavFile(const std::string& path) {
    return loadFromRw(SDL_RWFromFile(path.c_str(), "rb"), path);
}

std::shared_ptr<AudioClip> loadWavFromMemory(std::span<const uint8_t> bytes, std::string name) {
    // SDL reads the bytes in place, and decoding finishes before this returns, so the caller's
    // buffer need not live longer than the call.
    return loadFromRw(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), std::move(name));
}

bool saveWavFile(const AudioClip& clip, const std::string& path) {
    std::ofstream file(path, std::ios::binary);
    if (!file) {
        logWarning("Audio: cannot write '" + path + "'");
        return false;
    }
    const uint32_t channels = static_cast<uint32_t>(clip.channels());
    const uint32_t dataBytes = static_cast<uint32_t>(clip.samples().size() * 2);
    file.write("RIFF", 4);
    // The RIFF size leaves out its own tag and size field: the full header is 44 bytes, minus 8
    // gives 36.
    writeLittleEndian(file, 36 + dataBytes, 4);
    file.write("WAVEfmt ", 8);
    writeLittleEndian(file, 16, 4); // fmt chunk size
    writeLittleEndian(file, 1, 2); // PCM
    writeLittleEndian(file, channels, 2);
    writeLittleEndian(file, kMixSampleRate, 4);
    writeLittleEndian(file, kMixSampleRate * channels * 2, 4); // bytes per second
    writeLittleEndian(file, channels * 2, 2); // bytes per frame
    writeLittleEndian(file, 16, 2); // bits per sample
    file.write("data", 4);
    writeLittleEndian(file, dataBytes, 4);
    for (float sample : clip.samples()) {
        // Clamping comes first because a sample above 1 would overflow 16 bits and wrap to the
        // opposite sign. Full scale maps to 32767 and -32767.
        const float scaled = std::round(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
        // Going through a signed integer matters, since converting a negative float straight to
        // unsigned is undefined. -1.0 becomes -32767 and is stored as 0x8001.
        writeLittleEndian(file, static_cast<uint32_t>(static_cast<int32_t>(scaled)) & 0xFFFF, 2);
    }
    if (!file) {
        logWarning("Audio: writing '" + path + "' failed");
        return false;
    }
    return true;
}

} // namespace eng
