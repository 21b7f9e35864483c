#include "app/sandbox/ScriptedCarving.h"

#include <cmath>

namespace sandbox {

namespace {
// The path of the finger, 0..1 of the screen: a winding tunnel down the middle,
// then a side gallery.
eng::Vec2 pathAt(float t) {
    if (t < 0.7f) {
        float u = t / 0.7f;
        return {0.5f + 0.18f * std::sin(u * 9.0f), 0.24f + 0.62f * u};
    }
    float u = (t - 0.7f) / 0.3f;
    return {0.2f + 0.6f * u, 0.55f + 0.05f * std::sin(u * 12.0f)};
}
} // namespace

void ScriptedCarving::feed(eng::InputState& input, long frame, eng::Vec2 screen) {
    (void)seed_;
    constexpr long start = 45; // after the fade-in overlay is gone
    if (frame < start || frame > kLastFrame) return;
    float t = static_cast<float>(frame - start) / static_cast<float>(kLastFrame - start);
    eng::Vec2 at = pathAt(t) * screen;
    if (frame == start || frame == start + 98)
        input.pointerDown(at);
    else if (frame == start + 97 || frame == kLastFrame)
        input.pointerUp(at);
    else
        input.pointerMove(at);
}

} // namespace sandbox
