#pragma once
// Amplitude envelopes: the shape of a sound's loudness over time.
#include "engine/audio/synth_signal.h"

namespace eng::synth {

// Attack to full level, decay to the sustain level, hold while the gate is open,
// then release to silence. Times in seconds, sustain as a level 0..1.
struct Adsr {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.1f;

    // Level at `time` for a note whose gate stays open for `gateSeconds`.
    float levelAt(float time, float gateSeconds) const;
};

// The envelope of a note held for `gateSeconds`; it lasts gate + release.
Signal envelope(const Adsr& adsr, float gateSeconds);
// Shapes a whole signal: its gate closes `release` before its end.
void applyEnvelope(Signal& signal, const Adsr& adsr);
// Multiplies by exp(-t / timeConstant) from `startSeconds` on (before: unchanged):
// the natural fade of anything struck.
void applyExponentialDecay(Signal& signal, float timeConstant, float startSeconds = 0.0f);

} // namespace eng::synth
