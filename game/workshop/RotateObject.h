#pragma once
// The workshop's machine preview: dragging on it spins the machine about the
// screen's depth axis, and until Play it is held in place every frame (position
// reset, rigid body asleep) so physics does not move it. Play straightens it
// and lets it go.
#include "engine/core/scene_object.h"
#include "engine/physics_scene/rigid_body_2d.h"
#include "engine/ui/pointer_handlers.h"

namespace game {

class RotateObject : public eng::Component, public eng::PointerDownListener, public eng::PointerUpListener {
public:
    float _sensitivity = 0.4f; // degrees per pixel
    // Pointer positions in pixels with y up (the input's y is negated), so that
    // moving right or up gives a positive offset.
    eng::Vec3 _mouseReference{0.0f};
    eng::Vec3 _mouseOffset{0.0f};
    eng::Vec3 _rotation{0.0f}; // Euler angles in degrees applied this frame
    bool _isRotating = false;
    eng::Vec3 locationOB{0.0f};
    eng::Ref<eng::RigidBody2D> rb;
    eng::Ref<eng::SceneObject> transformOBRotate;
    bool cantRotate = false;

    void describe(eng::FieldVisitor& v) override;
    void onStart() override;
    void onFrame() override;
    void onPointerDown(const eng::PointerEvent& event) override;
    void onPointerUp(const eng::PointerEvent& event) override;

    void clickPlay();

private:
    eng::Vec3 pointer() const;
    void holdInPlace();
};

} // namespace game
