#include "app/tools/audio_report.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"

namespace audio_check {

namespace {
// The stretch after each start that is matched: long enough to average out the
// other sounds playing at the same time, short enough to stay within the sound.
constexpr size_t kWindowFrames = static_cast<size_t>(0.3 * eng::kMixSampleRate);
constexpr size_t kShortestMeasurable = static_cast<size_t>(0.02 * eng::kMixSampleRate);
// Heard: at least half its set level reaches the output (the master limiter may
// turn a sound down while others are loud, never by that much for long).
constexpr float kHeardShare = 0.5f;
// Muted: nothing of it comes through.
constexpr float kSilentShare = 0.01f;

const NamedSound* soundNamed(const std::vector<NamedSound>& sounds, const std::string& name) {
    for (const NamedSound& s : sounds)
        if (s.name == name) return &s;
    return nullptr;
}

// The clip's mono sample at a fractional position (zero past the end).
float clipAt(const eng::AudioClip& clip, double position) {
    const size_t index = static_cast<size_t>(position);
    if (index + 1 >= clip.frameCount()) return index < clip.frameCount() ? clip.sample(index, 0) : 0.0f;
    const float fraction = static_cast<float>(position - static_cast<double>(index));
    const float a = 0.5f * (clip.sample(index, 0) + clip.sample(index, 1));
    const float b = 0.5f * (clip.sample(index + 1, 0) + clip.sample(index + 1, 1));
    return a + (b - a) * fraction;
}
} // namespace

float toDb(float linear) { return linear > 0.0f ? 20.0f * std::log10(linear) : -200.0f; }

Levels measureLevels(const std::vector<float>& out) {
    Levels levels;
    levels.frames = out.size() / 2;
    double sum = 0.0, left = 0.0, right = 0.0;
    for (size_t i = 0; i + 1 < out.size(); i += 2) {
        for (float sample : {out[i], out[i + 1]}) {
            levels.peak = std::max(levels.peak, std::fabs(sample));
            if (std::fabs(sample) >= 1.0f) ++levels.clippedSamples;
            sum += double(sample) * sample;
        }
        left += out[i];
        right += out[i + 1];
    }
    if (levels.frames > 0) {
        levels.rmsDb = toDb(static_cast<float>(std::sqrt(sum / static_cast<double>(out.size()))));
        levels.meanLeft = static_cast<float>(left / static_cast<double>(levels.frames));
        levels.meanRight = static_cast<float>(right / static_cast<double>(levels.frames));
    }
    return levels;
}

std::vector<StartFinding> findStarts(const std::vector<float>& out, const std::vector<SoundStart>& starts,
                                     const std::vector<NamedSound>& sounds) {
    const size_t frames = out.size() / 2;
    std::vector<StartFinding> findings;
    for (const SoundStart& start : starts) {
        StartFinding f{start, 0, -200.0f, 0.0f, false, false};
        const NamedSound* sound = soundNamed(sounds, start.name);
        if (!sound || !sound->clip || start.frame >= frames) {
            findings.push_back(f);
            continue;
        }
        const eng::AudioClip& clip = *sound->clip;
        const double step = sound->pitch > 0.0f ? sound->pitch : 1.0;
        const auto clipFrames = static_cast<size_t>(static_cast<double>(clip.frameCount()) / step);
        const uint64_t end = std::min<uint64_t>({start.endFrame, frames, start.frame + clipFrames});
        f.windowFrames = std::min<size_t>(kWindowFrames, static_cast<size_t>(end - start.frame));
        f.measurable = f.windowFrames >= kShortestMeasurable;

        // The output projected onto the sound: what share of its samples is in there.
        double dot = 0.0, own = 0.0, energy = 0.0;
        for (size_t i = 0; i < f.windowFrames; ++i) {
            const size_t at = static_cast<size_t>(start.frame) + i;
            const float reference = clipAt(clip, static_cast<double>(i) * step);
            const float mono = 0.5f * (out[2 * at] + out[2 * at + 1]);
            dot += double(mono) * reference;
            own += double(reference) * reference;
            energy += double(out[2 * at]) * out[2 * at] + double(out[2 * at + 1]) * out[2 * at + 1];
        }
        if (f.windowFrames > 0) {
            f.windowRmsDb = toDb(static_cast<float>(std::sqrt(energy / (2.0 * static_cast<double>(f.windowFrames)))));
        }
        if (own > 0.0 && sound->volume > 0.0f) f.foundLevel = static_cast<float>(dot / own) / sound->volume;
        if (start.muted)
            f.ok = std::fabs(f.foundLevel) < kSilentShare; // the output as a whole is checked over the muted spans
        else
            f.ok = !f.measurable || f.foundLevel >= kHeardShare;
        findings.push_back(f);
    }
    return findings;
}

} // namespace audio_check
