#pragma once
// Conversions between decibels and linear gain. -80 dB and below count as silence,
// the way mixer faders treat their lowest position.
namespace eng {

constexpr float kSilenceDb = -80.0f;
constexpr float kMaxGainDb = 20.0f;

float decibelsToGain(float db);
// Gains at or below the silence threshold answer kSilenceDb.
float gainToDecibels(float gain);

} // namespace eng
