#pragma once
// Measures a recording of the game's sound output: overall levels, and for every
// start of a named sound whether that sound is really in the output, found by
// matching the output against the sound's own samples at the frame it started.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class AudioClip;
}

namespace audio_check {

struct NamedSound {
    std::string name;
    std::shared_ptr<const eng::AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
};

struct SoundStart {
    std::string name;
    uint64_t frame; // output frame the start took effect at
    bool muted; // the sound switch was off
    uint64_t endFrame; // the next start or stop of the same source, or the end of the recording
};

// What was found in the output at one start.
struct StartFinding {
    SoundStart start;
    size_t windowFrames; // how much of the sound could be measured before it was cut off or stopped
    float windowRmsDb; // the whole output over that stretch
    float foundLevel; // the sound's own level in the output, as a share of its set volume
    bool measurable; // long enough to tell (at least 20 ms)
    bool ok; // heard when on; silent when the switch was off
};

struct Levels {
    size_t frames = 0;
    float peak = 0.0f;
    size_t clippedSamples = 0; // at or beyond full scale: what a 16-bit file or a DAC cuts
    float rmsDb = -200.0f;
    float meanLeft = 0.0f, meanRight = 0.0f; // a steady offset would thump the speaker
};

float toDb(float linear);
Levels measureLevels(const std::vector<float>& interleavedStereo);
std::vector<StartFinding> findStarts(const std::vector<float>& interleavedStereo, const std::vector<SoundStart>& starts,
                                     const std::vector<NamedSound>& sounds);

} // namespace audio_check
