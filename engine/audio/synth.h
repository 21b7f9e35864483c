#pragma once
// Sound synthesis toolkit: build mono signals from oscillators, noise, envelopes
// and filters, shape them with the signal helpers, and turn them into AudioClips.
// Every signal is a vector of float samples at kMixSampleRate.
#include "engine/audio/synth_envelope.h"
#include "engine/audio/synth_filter.h"
#include "engine/audio/synth_noise.h"
#include "engine/audio/synth_oscillator.h"
#include "engine/audio/synth_signal.h"
