/*
 * Turns a finger on an on-screen stick, or keys and a pad while no finger holds it, into a
 * direction vector. Pointer down and drag go through follow(), which stores the clamped finger
 * offset and moves the handle; pointer up and disabling undo both through recentre(). Device input
 * is not stored: direction() reads it from the scene at the time of the call and puts whichever
 * source it chose through the dead zone.
 */
#include "engine/ui/joystick.h"

#include <glm/geometric.hpp>

#include "engine/core/scene.h"

namespace eng {

namespace {
Vec2 clampToUnitCircle(Vec2 v) {
    float length = glm::length(v);
    // (3, 4) has length 5 and becomes (0.6, 0.8). Shorter vectors pass unchanged, so zero is not
    // divided by its own length.
    return length > 1.0f ? v / length : v;
}
} // namespace

void Joystick::describe(FieldVisitor& v) {
    v("background", background);
    v("handle", handle);
    v("handleRange", handleRange);
    v("deadZone", deadZone);
    v("useKeys", useKeys);
    v("useStick", useStick);
}

void Joystick::onCreate() {
    if (!background) background.reset(object().getComponent<RectLayout>());
}

// Without this, a press cut short by disabling would leave held_ set and the old finger offset in
// force once enabled again.
void Joystick::onDisable() { recentre(); }

Vec2 Joystick::applyDeadZone(Vec2 raw) const {
    // Two held keys give (1, 1), clamped to about (0.71, 0.71), so diagonals are no faster.
    // Lengths past the dead zone are not rescaled: with 0.1, a length of 0.11 stays 0.11.
    Vec2 v = clampToUnitCircle(raw);
    return glm::length(v) <= deadZone ? Vec2(0.0f) : v;
}

Vec2 Joystick::deviceInput() const {
    const InputState& input = scene().input();
    if (useKeys) {
        auto held = [&](Key a, Key b) { return input.keyHeld(a) || input.keyHeld(b); };
        Vec2 keys{0.0f};
        if (held(Key::Right, Key::D)) keys.x += 1.0f;
        if (held(Key::Left, Key::A)) keys.x -= 1.0f;
        if (held(Key::Up, Key::W)) keys.y += 1.0f;
        if (held(Key::Down, Key::S)) keys.y -= 1.0f;
        // Opposite keys cancel to zero, which counts as no key input and lets the pad speak.
        if (keys != Vec2(0.0f)) return keys;
    }
    if (!useStick) return Vec2(0.0f);
    Vec2 pad{0.0f};
    if (input.padHeld(PadButton::DpadRight)) pad.x += 1.0f;
    if (input.padHeld(PadButton::DpadLeft)) pad.x -= 1.0f;
    if (input.padHeld(PadButton::DpadUp)) pad.y += 1.0f;
    if (input.padHeld(PadButton::DpadDown)) pad.y -= 1.0f;
    return pad != Vec2(0.0f) ? pad : input.stick;
}

Vec2 Joystick::direction() const {
    if (!isActiveAndEnabled() || time().paused) return Vec2(0.0f);
    return applyDeadZone(held_ ? fingerInput_ : deviceInput());
}

void Joystick::follow(Vec2 pixel) {
    RectLayout* base = background.get();
    if (!base) return;
    ScreenRect rect = base->screenRect();
    Vec2 radius = rect.size * 0.5f;
    // A background with no extent would divide by zero below; the last finger input stays as it
    // was.
    if (radius.x <= 0.0f || radius.y <= 0.0f) return;
    // With a background 200 pixels wide centred at x = 300, a pointer at x = 350 gives 0.5.
    Vec2 offset = (pixel - rect.center()) / radius;
    fingerInput_ = clampToUnitCircle(Vec2(offset.x, -offset.y));
    if (RectLayout* knob = handle.get()) {
        // The handle's offset is in its parent's canvas units; the background's own units match when it is the parent.
        Vec2 unitsRadius = radius / rect.scale * handleRange;
        // Uses the clamped input with y turned down again, so the handle stops at the rim while
        // the finger goes on.
        knob->offset = Vec2(fingerInput_.x, -fingerInput_.y) * unitsRadius;
    }
}

void Joystick::recentre() {
    held_ = false;
    fingerInput_ = Vec2(0.0f);
    if (RectLayout* knob = handle.get()) knob->offset = Vec2(0.0f);
}

void Joystick::onPointerDown(const PointerEvent& event) {
    held_ = true;
    follow(event.position);
}

void Joystick::onDragPrepare(PointerEvent& event) { event.useDragThreshold = false; }

void Joystick::onDrag(const PointerEvent& event) {
    if (held_) follow(event.position);
}

void Joystick::onPointerUp(const PointerEvent&) { recentre(); }

} // namespace eng
