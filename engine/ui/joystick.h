#pragma once
// An on-screen stick. The finger pulls the handle away from the centre of the
// background, up to handleRange times the background's radius; the two axes are
// that offset over the radius, clamped to the unit circle, with y up. Offsets
// shorter than the dead zone count as none. On release the handle springs back.
// While no finger is on it, the arrow keys / WASD, a controller's d-pad and its
// left stick drive the same axes (keys and buttons that something else has
// claimed, such as the focus of a modal panel, do not). A hidden or disabled
// joystick reads zero, and so does any joystick while the scene is paused: the
// pause screen has the input.
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/rect_layout.h"

namespace eng {

class Joystick : public Component,
                 public PointerDownListener,
                 public DragPrepareListener,
                 public DragListener,
                 public PointerUpListener {
public:
    Ref<RectLayout> background; // default: the layout on this object
    Ref<RectLayout> handle;
    float handleRange = 1.0f;
    float deadZone = 0.1f;
    bool useKeys = true;
    bool useStick = true;

    void describe(FieldVisitor& v) override;
    void onCreate() override;
    void onDisable() override;

    float horizontal() const { return direction().x; }
    float vertical() const { return direction().y; }
    Vec2 direction() const;
    bool isHeld() const { return held_; }

    void onPointerDown(const PointerEvent& event) override;
    void onDragPrepare(PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;

private:
    void follow(Vec2 pixel);
    void recentre();
    Vec2 applyDeadZone(Vec2 raw) const;
    Vec2 deviceInput() const;

    bool held_ = false;
    Vec2 fingerInput_{0.0f}; // y up, before the dead zone
};

} // namespace eng
