#pragma once
// The touches on the screen now, read from the scene's input.
#include "engine/core/input_state.h"

namespace game {

class TouchUtility {
public:
    static bool Enabled;
    // The input the touches are read from; the runtime clipper binds its scene's.
    static void Bind(const eng::InputState* input);
    static int TouchCount();
    static eng::Touch GetTouch(int index);

private:
    static const eng::InputState* input_;
};

} // namespace game
