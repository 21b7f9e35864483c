#pragma once
// The sound card: opens SDL's audio output and lets its callback pull samples from
// a Mixer on the audio thread. When no device can be opened the game keeps running
// silently; pump() then advances the mixer so sounds still start and finish in time.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Mixer;

class AudioDevice {
public:
    // Opens the default output of SDL's current driver (SDL_AUDIODRIVER picks one,
    // e.g. "dummy" or "disk"). Logs a warning and stays closed on failure.
    explicit AudioDevice(Mixer& mixer, int bufferFrames = 1024);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool isOpen() const { return deviceId_ != 0; }
    // The SDL driver in use, empty when closed.
    const std::string& driverName() const { return driverName_; }
    int bufferFrames() const { return bufferFrames_; }

    // Call once per frame with real elapsed time. Does nothing while a device pulls
    // samples; otherwise mixes that much audio into a discarded buffer.
    void pump(double elapsedSeconds);

private:
    Mixer& mixer_;
    uint32_t deviceId_ = 0;
    bool subsystemStarted_ = false;
    int bufferFrames_;
    std::string driverName_;
    double pendingFrames_ = 0.0;
    std::vector<float> silentBuffer_;
};

} // namespace eng
