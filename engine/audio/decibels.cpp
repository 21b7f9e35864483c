/*
 * Converts levels with gain = 10^(dB / 20), clamped at both ends.
 */
#include "engine/audio/decibels.h"

#include <algorithm>
#include <cmath>

namespace eng {

float decibelsToGain(float db) {
    if (!(db > kSilenceDb)) return 0.0f; // also catches NaN
    // 0 dB gives 1, -20 dB gives 0.1, and +20 dB or more gives 10.
    return std::pow(10.0f, std::min(db, kMaxGainDb) / 20.0f);
}

float gainToDecibels(float gain) {
    const float silenceGain = std::pow(10.0f, kSilenceDb / 20.0f);
    if (!(gain > silenceGain)) return kSilenceDb;
    return std::min(20.0f * std::log10(gain), kMaxGainDb);
}

} // namespace eng
