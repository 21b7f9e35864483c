#include "engine/core/input_state.h"

#include <algorithm>

namespace eng {

void InputState::setKey(Key k, bool down) {
    if (down && !held_[index(k)]) pressed_[index(k)] = true;
    held_[index(k)] = down;
}

void InputState::beginFrame() {
    pointerPressedThisFrame = false;
    pointerReleasedThisFrame = false;
    pressed_.fill(false);
    // Ended touches leave; the rest stand still until something moves them.
    touches.erase(
        std::remove_if(touches.begin(), touches.end(),
                       [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
        touches.end());
    for (Touch& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0.0f);
    }
}

void InputState::pointerDown(Vec2 pixel) {
    pointerPosition = pixel;
    pointerHeld = true;
    pointerPressedThisFrame = true;
    touches.erase(std::remove_if(touches.begin(), touches.end(), [](const Touch& t) { return t.fingerId == 0; }),
                  touches.end());
    touches.insert(touches.begin(), Touch{0, pixel, Vec2(0.0f), TouchPhase::Began});
}

void InputState::pointerMove(Vec2 pixel) {
    Vec2 delta = pixel - pointerPosition;
    pointerPosition = pixel;
    for (Touch& t : touches) {
        if (t.fingerId != 0) continue;
        t.deltaPosition += delta;
        t.position = pixel;
        if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
    }
}

void InputState::pointerUp(Vec2 pixel) {
    pointerPosition = pixel;
    pointerHeld = false;
    pointerReleasedThisFrame = true;
    for (Touch& t : touches) {
        if (t.fingerId != 0) continue;
        t.position = pixel;
        t.phase = TouchPhase::Ended;
    }
}

} // namespace eng
