#pragma once
// Reading and writing WAV files. Loading converts any format SDL can decode to
// float samples at the mixer's rate (mono stays mono, anything wider becomes stereo).
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace eng {

class AudioClip;

// Null, with a warning naming the file, when it is missing or not a WAV SDL can read.
std::shared_ptr<AudioClip> loadWavFile(const std::string& path);
std::shared_ptr<AudioClip> loadWavFromMemory(std::span<const uint8_t> bytes, std::string name);

// Writes 16-bit PCM at the mixer's rate; false (with a warning) when the file cannot be written.
bool saveWavFile(const AudioClip& clip, const std::string& path);

} // namespace eng
