#pragma once
// A scripted finger for demos, screenshots and soak runs: it presses, drags and
// releases in a fixed pattern, carving tunnels as a player would.
#include "engine/core/input_state.h"

namespace sandbox {

class ScriptedCarving {
public:
    explicit ScriptedCarving(unsigned seed = 7) : seed_(seed) {}
    // Feeds this frame's pointer events for a screen of that size.
    void feed(eng::InputState& input, long frame, eng::Vec2 screen);
    bool finished(long frame) const { return frame > kLastFrame; }

private:
    static constexpr long kLastFrame = 185;
    unsigned seed_;
};

} // namespace sandbox
