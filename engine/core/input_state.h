#pragma once
// What the player does this frame: pointer, touches, keys and the stick axes.
// The window backend fills it from real devices; tests and bots inject it.
#include <array>
#include <vector>

#include "engine/core/math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0.0f}; // pixels, y down from the top-left corner
    Vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

enum class Key { Left, Right, Up, Down, W, A, S, D, Space, Enter, Escape, F11, C, P, M, Tab, Count };

class InputState {
public:
    // --- pointer (mouse left button or first finger) ---
    Vec2 pointerPosition{0.0f};
    bool pointerHeld = false;
    bool pointerPressedThisFrame = false;
    bool pointerReleasedThisFrame = false;

    // --- touches; with a mouse the left button acts as touch 0 ---
    std::vector<Touch> touches;
    int touchCount() const { return static_cast<int>(touches.size()); }
    const Touch& touch(int index) const { return touches.at(static_cast<size_t>(index)); }

    // --- keyboard ---
    bool keyHeld(Key k) const { return held_[index(k)]; }
    bool keyPressed(Key k) const { return pressed_[index(k)]; }
    void setKey(Key k, bool down);

    // --- game controller left stick, already dead-zoned, -1..1, y up ---
    Vec2 stick{0.0f};

    // Called once per frame before new events arrive: clears the edges, ages touches.
    void beginFrame();

    // Injection used by headless runs (and by the window backend itself).
    void pointerDown(Vec2 pixel);
    void pointerMove(Vec2 pixel);
    void pointerUp(Vec2 pixel);

private:
    static size_t index(Key k) { return static_cast<size_t>(k); }
    std::array<bool, static_cast<size_t>(Key::Count)> held_{};
    std::array<bool, static_cast<size_t>(Key::Count)> pressed_{};
};

} // namespace eng
