/*
 * Plays the mixer through an SDL output device, or keeps it running at real-time pace when there
 * is none. After a successful open, SDL calls back from its own audio thread and the mixer writes
 * straight into the device buffer. If the audio subsystem or the device fails to start, the object
 * stays usable, and pump calls the mixer from the caller's thread instead and discards the result.
 * The mixer is held by reference, so it must outlive this object.
 */
#include "engine/audio/audio_device.h"

#include <SDL.h>

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/core/log.h"

namespace eng {

namespace {

// length counts bytes, and one stereo frame is two floats, so 4096 bytes ask the mixer for 512
// frames.
void SDLCALL fillDeviceBuffer(void* userdata, Uint8* stream, int length) {
    auto* mixer = static_cast<Mixer*>(userdata);
    mixer->mix(reinterpret_cast<float*>(stream), static_cast<size_t>(length) / (2 * sizeof(float)));
}

} // namespace

AudioDevice::AudioDevice(Mixer& mixer, int bufferFrames) : mixer_(mixer), bufferFrames_(std::max(64, bufferFrames)) {
    silentBuffer_.resize(static_cast<size_t>(bufferFrames_) * 2);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning(std::string("Audio: no audio driver available, sound is off: ") + SDL_GetError());
        return;
    }
    // Recorded separately from the device id, because the subsystem still needs its matching quit
    // when opening the device fails below.
    subsystemStarted_ = true;

    SDL_AudioSpec desired{};
    desired.freq = kMixSampleRate;
    desired.format = AUDIO_F32SYS;
    desired.channels = 2;
    // The cap keeps the value within the 16-bit field.
    desired.samples = static_cast<Uint16>(std::min(bufferFrames_, 8192));
    desired.callback = fillDeviceBuffer;
    desired.userdata = &mixer_;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the hardware wants, so the
    // callback always sees 48 kHz float stereo.
    deviceId_ = SDL_OpenAudioDevice(nullptr, 0, &desired, &obtained, 0);
    if (deviceId_ == 0) {
        logWarning(std::string("Audio: cannot open an output device, sound is off: ") + SDL_GetError());
        return;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    driverName_ = driver ? driver : "";
    bufferFrames_ = obtained.samples;
    // SDL opens devices paused; the callback starts running after this call.
    SDL_PauseAudioDevice(deviceId_, 0);
}

AudioDevice::~AudioDevice() {
    if (deviceId_ != 0) SDL_CloseAudioDevice(deviceId_); // waits for a running callback
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::pump(double elapsedSeconds) {
    // The negated comparison also turns away NaN, which would otherwise stick in pendingFrames_.
    if (isOpen() || !(elapsedSeconds > 0.0)) return;
    // A long stall (debugger, loading) should not replay seconds of audio at once.
    pendingFrames_ = std::min(pendingFrames_ + elapsedSeconds * kMixSampleRate, double(kMixSampleRate));
    const size_t chunk = silentBuffer_.size() / 2;
    while (pendingFrames_ >= 1.0) {
        const size_t frames = std::min(chunk, static_cast<size_t>(pendingFrames_));
        mixer_.mix(silentBuffer_.data(), frames);
        // The fraction stays for the next call: 1598.4 pending frames mix 1598 and carry 0.4, so
        // rounding does not slow playback over time.
        pendingFrames_ -= static_cast<double>(frames);
    }
}

} // namespace eng
