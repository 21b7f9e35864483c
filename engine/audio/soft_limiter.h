#pragma once
// Keeps the summed mix inside [-1, 1] without the hard edges of a clamp: samples
// below the knee pass untouched, louder ones bend smoothly towards full scale.
namespace eng {

constexpr float kLimiterKnee = 0.9f;

// Non-finite input answers 0 so one broken clip cannot poison the device.
float softLimit(float sample);

} // namespace eng
