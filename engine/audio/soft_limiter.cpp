#include "engine/audio/soft_limiter.h"

#include <cmath>

namespace eng {

float softLimit(float sample) {
    if (!std::isfinite(sample)) return 0.0f;
    const float magnitude = std::fabs(sample);
    if (magnitude <= kLimiterKnee) return sample;
    // tanh continues the line with slope 1 at the knee and never reaches 1.
    const float headroom = 1.0f - kLimiterKnee;
    const float bent = kLimiterKnee + headroom * std::tanh((magnitude - kLimiterKnee) / headroom);
    return std::copysign(bent, sample);
}

} // namespace eng
