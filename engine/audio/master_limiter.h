#pragma once
// The last stage of the mix: rides the level of the summed stereo signal so that
// several loud sounds at once never pass the ceiling. Below the ceiling the
// signal passes bit for bit. When a sample would go over, the gain drops at once
// to just what that sample needs (so nothing ever clips), holds there for a
// little longer than one cycle of the lowest tones, then glides back up. A held,
// slowly moving gain turns the peaks down without bending the waveform, which a
// per-sample curve would do audibly on every loud beat.
#include <cstddef>

namespace eng {

class MasterLimiter {
public:
    // The ceiling as a linear level; the mixer uses kMasterCeiling.
    explicit MasterLimiter(float ceiling);

    // Limits `frames` interleaved stereo frames in place. Non-finite samples become
    // silence first, so one broken clip cannot hold the gain down for good.
    void process(float* interleavedStereo, size_t frames);

    // The gain in use just now: 1 while nothing is being held down.
    float gain() const { return gain_; }
    // Since construction: the loudest sample that came in, how many samples
    // (channels counted apart) came in at or over full scale, which a plain sum
    // would have clipped, and how many were turned down.
    float peakIn() const { return peakIn_; }
    size_t samplesOverFullScaleIn() const { return overFullScaleIn_; }
    size_t samplesReduced() const { return samplesReduced_; }

private:
    float ceiling_;
    float gain_ = 1.0f;
    size_t holdLeft_ = 0;
    float peakIn_ = 0.0f;
    size_t overFullScaleIn_ = 0;
    size_t samplesReduced_ = 0;
};

// -0.9 dBFS: headroom for the conversion to 16-bit and for resampling after us.
constexpr float kMasterCeiling = 0.9f;

} // namespace eng
