#include "engine/audio/master_limiter.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"

namespace eng {

namespace {
// 25 ms: longer than one cycle of the lowest tone the game plays (the 42 Hz engine
// body), so the gain does not rise and fall within a wave and shape it.
constexpr size_t kHoldFrames = static_cast<size_t>(0.025 * kMixSampleRate);
// The way back up: a time constant of 80 ms is quick enough that a loud moment
// does not leave a dip behind it, slow enough that the rise is not heard as pumping.
const float kReleaseCoefficient = 1.0f - std::exp(-1.0f / (0.08f * kMixSampleRate));
// Close enough to unity to count as back: from here on samples pass untouched.
constexpr float kUnityThreshold = 0.999f;
// A frame within 2 % of the ceiling counts as a peak that keeps the gain held.
constexpr float kHoldRefresh = 0.98f;

float finite(float sample) { return std::isfinite(sample) ? sample : 0.0f; }
} // namespace

MasterLimiter::MasterLimiter(float ceiling) : ceiling_(ceiling > 0.0f ? ceiling : kMasterCeiling) {}

void MasterLimiter::process(float* out, size_t frames) {
    for (size_t i = 0; i < frames; ++i) {
        float& left = out[i * 2];
        float& right = out[i * 2 + 1];
        left = finite(left);
        right = finite(right);
        const float loudest = std::max(std::fabs(left), std::fabs(right));
        peakIn_ = std::max(peakIn_, loudest);
        overFullScaleIn_ +=
            static_cast<size_t>(std::fabs(left) >= 1.0f) + static_cast<size_t>(std::fabs(right) >= 1.0f);

        // Attack: this very frame gets the gain it needs. Every frame that comes
        // close to the ceiling starts the hold over, so a steady loud tone keeps
        // one steady gain from peak to peak.
        if (loudest * gain_ > ceiling_) gain_ = ceiling_ / loudest;
        if (loudest * gain_ >= ceiling_ * kHoldRefresh) {
            holdLeft_ = kHoldFrames;
        } else if (holdLeft_ > 0) {
            --holdLeft_;
        } else if (gain_ < 1.0f) {
            gain_ += (1.0f - gain_) * kReleaseCoefficient;
            if (gain_ > kUnityThreshold) gain_ = 1.0f;
            // Rising may not lift this frame over the ceiling.
            if (loudest * gain_ > ceiling_) gain_ = ceiling_ / loudest;
        }
        if (gain_ < 1.0f) {
            samplesReduced_ += static_cast<size_t>(left != 0.0f) + static_cast<size_t>(right != 0.0f);
            // The product can land a rounding step above the ceiling; it may not.
            left = std::clamp(left * gain_, -ceiling_, ceiling_);
            right = std::clamp(right * gain_, -ceiling_, ceiling_);
        }
    }
}

} // namespace eng
