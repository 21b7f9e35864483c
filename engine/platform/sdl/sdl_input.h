#pragma once
// Turns SDL events into the scene's InputState, one input call per event so that
// presses and releases within a frame all arrive: the mouse's left button and the
// first finger are the pointer (touch 0), further fingers are extra touches,
// keys by scancode, a game controller's left stick with a dead zone and its
// buttons (the d-pad among them), and the window's focus coming and going.
#include <vector>

#include "engine/core/input_state.h"
#include "engine/platform/finger_ids.h"

union SDL_Event;
typedef struct _SDL_GameController SDL_GameController;

namespace eng {

class SdlInput {
public:
    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // pixelScale maps window coordinates to drawable pixels; drawable is the drawable size.
    void handle(const SDL_Event& event, InputState& input, Vec2 pixelScale, Vec2 drawable);
    void refreshStick(InputState& input);

private:
    std::vector<SDL_GameController*> controllers_;
    FingerIds fingers_;
};

} // namespace eng
