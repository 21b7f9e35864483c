/*
 * Turns raw input calls into state the game can poll during a frame. Each device call logs an
 * InputEvent in received_, then updates held flags, one-frame edges and touches, so the log can be
 * replayed through apply(). Finger 0 is routed to the pointer calls, which keep the pointer fields
 * and then share down(), move() and up() with the other fingers. Edges and both event lists
 * accumulate until beginFrame(), which therefore has to run before a frame's new input.
 */
#include "engine/core/input_state.h"

#include <algorithm>

namespace eng {

void InputState::setKey(Key k, bool down) {
    received_.push_back(InputEvent{down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, 0, Vec2(0.0f), k});
    size_t i = index(k);
    // Only a change from up to down counts, so a repeated down for a held key is no new press. A
    // tap within one frame leaves pressed_ and released_ both set.
    if (down && !held_[i]) pressed_[i] = true;
    if (!down && held_[i]) {
        released_[i] = true;
        claimed_[i] = false;
    }
    held_[i] = down;
}

void InputState::claimKey(Key k) {
    // A claim ends only when a held key is released, so claiming a key that is up would swallow
    // its next press.
    if (held_[index(k)]) claimed_[index(k)] = true;
}

void InputState::setPadButton(PadButton b, bool down) {
    InputEvent event{down ? InputEvent::Kind::PadDown : InputEvent::Kind::PadUp};
    event.button = b;
    received_.push_back(event);
    size_t i = index(b);
    if (down && !padHeld_[i]) padPressed_[i] = true;
    if (!down && padHeld_[i]) {
        padReleased_[i] = true;
        padClaimed_[i] = false;
    }
    padHeld_[i] = down;
}

void InputState::claimPadButton(PadButton b) {
    if (padHeld_[index(b)]) padClaimed_[index(b)] = true;
}

bool InputState::keysOrPadUsed() const {
    auto any = [](const auto& flags) { return std::find(flags.begin(), flags.end(), true) != flags.end(); };
    // Reads the raw flags, so a claimed press still counts here, while one taken by consumePress()
    // does not.
    return any(pressed_) || any(padPressed_) || stick != Vec2(0.0f);
}

void InputState::setWindowFocus(bool focused) {
    received_.push_back(InputEvent{focused ? InputEvent::Kind::FocusGained : InputEvent::Kind::FocusLost});
    // Stays set until beginFrame(), so a loss is reported even if focus returns within the same
    // frame.
    if (focused_ && !focused) focusLost_ = true;
    focused_ = focused;
}

void InputState::beginFrame() {
    pointerPressedThisFrame = false;
    pointerReleasedThisFrame = false;
    pressed_.fill(false);
    released_.fill(false);
    padPressed_.fill(false);
    padReleased_.fill(false);
    focusLost_ = false;
    events_.clear();
    received_.clear();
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

Touch* InputState::findDown(int fingerId) {
    for (Touch& t : touches)
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    return nullptr;
}

void InputState::down(int fingerId, Vec2 pixel) {
    // Drops any earlier entry of this finger, ended or not, so an id appears at most once in
    // touches; events_ keeps the earlier tap.
    touches.erase(
        std::remove_if(touches.begin(), touches.end(), [fingerId](const Touch& t) { return t.fingerId == fingerId; }),
        touches.end());
    Touch began{fingerId, pixel, Vec2(0.0f), TouchPhase::Began};
    // The pointer is always touch 0 while it is down.
    touches.insert(fingerId == 0 ? touches.begin() : touches.end(), began);
    events_.push_back(began);
}

void InputState::move(int fingerId, Vec2 pixel) {
    Touch* t = findDown(fingerId);
    if (!t) return; // a mouse moving with no button held is no touch
    Vec2 delta = pixel - t->position;
    if (delta == Vec2(0.0f)) return;
    // Sums the frame's movement, while each event carries its own part: x going 10, 14, 19 gives a
    // deltaPosition of 9 and events of 4 and 5.
    t->deltaPosition += delta;
    t->position = pixel;
    // A new touch stays Began for its whole frame, so code polling touches still sees the press.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    events_.push_back(Touch{fingerId, pixel, delta, TouchPhase::Moved});
}

void InputState::up(int fingerId, Vec2 pixel) {
    Touch* t = findDown(fingerId);
    if (!t) return; // a release whose press we never saw
    Vec2 delta = pixel - t->position;
    t->deltaPosition += delta;
    t->position = pixel;
    t->phase = TouchPhase::Ended;
    events_.push_back(Touch{fingerId, pixel, delta, TouchPhase::Ended});
}

void InputState::pointerDown(Vec2 pixel) {
    received_.push_back(InputEvent{InputEvent::Kind::Down, 0, pixel, Key::Left});
    pointerPosition = pixel;
    pointerHeld = true;
    pointerPressedThisFrame = true;
    down(0, pixel);
}

void InputState::pointerMove(Vec2 pixel) {
    received_.push_back(InputEvent{InputEvent::Kind::Move, 0, pixel, Key::Left});
    pointerPosition = pixel;
    move(0, pixel);
}

void InputState::pointerUp(Vec2 pixel) {
    received_.push_back(InputEvent{InputEvent::Kind::Up, 0, pixel, Key::Left});
    pointerPosition = pixel;
    pointerHeld = false;
    pointerReleasedThisFrame = true;
    up(0, pixel);
}

void InputState::fingerDown(int fingerId, Vec2 pixel) {
    // The pointer call does its own logging; logging here as well would make a replay press twice.
    if (fingerId == 0) {
        pointerDown(pixel);
    } else {
        received_.push_back(InputEvent{InputEvent::Kind::Down, fingerId, pixel, Key::Left});
        down(fingerId, pixel);
    }
}

void InputState::fingerMove(int fingerId, Vec2 pixel) {
    if (fingerId == 0) {
        pointerMove(pixel);
    } else {
        received_.push_back(InputEvent{InputEvent::Kind::Move, fingerId, pixel, Key::Left});
        move(fingerId, pixel);
    }
}

void InputState::fingerUp(int fingerId, Vec2 pixel) {
    if (fingerId == 0) {
        pointerUp(pixel);
    } else {
        received_.push_back(InputEvent{InputEvent::Kind::Up, fingerId, pixel, Key::Left});
        up(fingerId, pixel);
    }
}

// Logs the event again through the call it makes, so don't loop over this object's own
// receivedEvents() while applying them: the list grows underneath.
void InputState::apply(const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::Down:
            fingerDown(event.fingerId, event.pixel);
            break;
        case InputEvent::Kind::Move:
            fingerMove(event.fingerId, event.pixel);
            break;
        case InputEvent::Kind::Up:
            fingerUp(event.fingerId, event.pixel);
            break;
        case InputEvent::Kind::KeyDown:
        case InputEvent::Kind::KeyUp:
            setKey(event.key, event.kind == InputEvent::Kind::KeyDown);
            break;
        case InputEvent::Kind::PadDown:
        case InputEvent::Kind::PadUp:
            setPadButton(event.button, event.kind == InputEvent::Kind::PadDown);
            break;
        case InputEvent::Kind::FocusLost:
        case InputEvent::Kind::FocusGained:
            setWindowFocus(event.kind == InputEvent::Kind::FocusGained);
            break;
    }
}

} // namespace eng
