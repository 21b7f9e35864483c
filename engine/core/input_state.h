#pragma once
// What the player does this frame: pointer, touches, keys, a game controller's
// stick and buttons, and whether the window has the focus. The window backend
// fills it from real devices; tests and bots inject it.
//
// Keys and a controller's buttons have three readings: held now, pressed this
// frame and released this frame. A part of the game that takes a press for
// itself (the focus navigation of a modal panel) claims the key: until it is let
// go, everyone else reads it as not held and not pressed, so an arrow that moved
// the focus does not also drive the machine.
//
// Two views of the fingers: `touches` is where each finger is now (a finger that
// went down and up within the frame is already Ended), and touchEvents() is every
// press, move and release of the frame in the order they came, so a tap shorter
// than a frame is still seen as a press followed by a release.
#include <array>
#include <vector>

#include "engine/core/math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0; // 0 is the pointer (the mouse's left button or the first finger)
    Vec2 position{0.0f}; // pixels, y down from the top-left corner
    Vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

enum class Key { Left, Right, Up, Down, W, A, S, D, Space, Enter, Escape, F11, F5, C, P, M, Tab, Shift, KeypadEnter, Count };

// A game controller's d-pad, face and menu buttons (any connected controller),
// by their place on a standard pad (A: the bottom face button).
enum class PadButton { DpadUp, DpadDown, DpadLeft, DpadRight, A, B, Start, Back, Count };

// One input call as it came in. The frame's calls, played back in order through
// apply(), leave the same state and events as the original calls (recordings).
struct InputEvent {
    enum class Kind : unsigned char { Down, Move, Up, KeyDown, KeyUp, PadDown, PadUp, FocusLost, FocusGained };
    Kind kind = Kind::Down;
    int fingerId = 0; // Down, Move, Up: 0 is the pointer
    Vec2 pixel{0.0f}; // Down, Move, Up
    Key key = Key::Left; // KeyDown, KeyUp
    PadButton button = PadButton::A; // PadDown, PadUp
    bool operator==(const InputEvent&) const = default;
};

class InputState {
public:
    // --- pointer (mouse left button or first finger) ---
    Vec2 pointerPosition{0.0f};
    bool pointerHeld = false;
    bool pointerPressedThisFrame = false;
    bool pointerReleasedThisFrame = false;

    // --- touches now; with a mouse the left button acts as touch 0 ---
    std::vector<Touch> touches;
    int touchCount() const { return static_cast<int>(touches.size()); }
    const Touch& touch(int index) const { return touches.at(static_cast<size_t>(index)); }

    // --- this frame's presses (Began), moves (Moved) and releases (Ended), in
    // arrival order; an event's delta is the movement since that finger's last event ---
    const std::vector<Touch>& touchEvents() const { return events_; }

    // --- keyboard ---
    bool keyHeld(Key k) const { return held_[index(k)] && !claimed_[index(k)]; }
    bool keyPressed(Key k) const { return pressed_[index(k)] && !claimed_[index(k)]; }
    // A release is news to everyone, claimed or not.
    bool keyReleased(Key k) const { return released_[index(k)]; }
    void setKey(Key k, bool down);
    // Takes this frame's press of the key away from whatever reads input after the
    // caller (an overlay that answered the key), the key still held.
    void consumePress(Key k) { pressed_[index(k)] = false; }
    // Takes a held key away from everyone else until it is released; no effect on a key that is up.
    void claimKey(Key k);
    bool keyClaimed(Key k) const { return claimed_[index(k)]; }

    // --- game controller buttons (any pad), read and claimed like keys ---
    bool padHeld(PadButton b) const { return padHeld_[index(b)] && !padClaimed_[index(b)]; }
    bool padPressed(PadButton b) const { return padPressed_[index(b)] && !padClaimed_[index(b)]; }
    bool padReleased(PadButton b) const { return padReleased_[index(b)]; }
    void setPadButton(PadButton b, bool down);
    void claimPadButton(PadButton b);
    bool padClaimed(PadButton b) const { return padClaimed_[index(b)]; }

    // Any key or controller button pressed this frame, or the stick off centre:
    // the player is on a keyboard or a controller now.
    bool keysOrPadUsed() const;

    // --- game controller left stick, already dead-zoned, -1..1, y up ---
    Vec2 stick{0.0f};

    // --- the window's focus: lost when the player switches away or minimizes ---
    bool windowFocused() const { return focused_; }
    bool focusLostThisFrame() const { return focusLost_; }
    void setWindowFocus(bool focused);

    // Called once per frame before new events arrive: clears the edges and the
    // event list, ages touches.
    void beginFrame();

    // Every press, move, release, key, controller button and focus call of this frame in arrival order,
    // including those that changed nothing (a move with no finger down still moves
    // the pointer position); cleared by beginFrame().
    const std::vector<InputEvent>& receivedEvents() const { return received_; }
    // Makes the call the event stands for.
    void apply(const InputEvent& event);

    // Injection used by headless runs (and by the window backend itself).
    void pointerDown(Vec2 pixel);
    void pointerMove(Vec2 pixel);
    void pointerUp(Vec2 pixel);
    // Fingers other than the pointer (ids from 1); finger 0 goes through the pointer calls.
    void fingerDown(int fingerId, Vec2 pixel);
    void fingerMove(int fingerId, Vec2 pixel);
    void fingerUp(int fingerId, Vec2 pixel);

private:
    static size_t index(Key k) { return static_cast<size_t>(k); }
    static size_t index(PadButton b) { return static_cast<size_t>(b); }
    Touch* findDown(int fingerId);
    void down(int fingerId, Vec2 pixel);
    void move(int fingerId, Vec2 pixel);
    void up(int fingerId, Vec2 pixel);

    using KeyFlags = std::array<bool, static_cast<size_t>(Key::Count)>;
    using PadFlags = std::array<bool, static_cast<size_t>(PadButton::Count)>;
    KeyFlags held_{}, pressed_{}, released_{}, claimed_{};
    PadFlags padHeld_{}, padPressed_{}, padReleased_{}, padClaimed_{};
    bool focused_ = true;
    bool focusLost_ = false;
    std::vector<Touch> events_;
    std::vector<InputEvent> received_;
};

} // namespace eng
