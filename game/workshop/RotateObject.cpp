/*
 * Turns pointer motion into rotation of the machine. Pointer down and up switch _isRotating, and
 * while it is set onFrame() turns transformOBRotate, and this object too when it is a different
 * one. Until clickPlay() sets cantRotate, each frame ends by putting the machine back where
 * onStart() found it.
 */
#include "game/workshop/RotateObject.h"

#include "engine/core/scene.h"

namespace game {

void RotateObject::describe(eng::FieldVisitor& v) {
    v("_sensitivity", _sensitivity);
    v("_mouseReference", _mouseReference);
    v("_mouseOffset", _mouseOffset);
    v("_rotation", _rotation);
    v("_isRotating", _isRotating);
    v("locationOB", locationOB);
    v("rb", rb);
    v("transformOBRotate", transformOBRotate);
    v("cantRotate", cantRotate);
    v.handler("clickPlay", this, &RotateObject::clickPlay);
}

eng::Vec3 RotateObject::pointer() const {
    eng::Vec2 pixel = scene().input().pointerPosition;
    return eng::Vec3(pixel.x, -pixel.y, 0.0f);
}

void RotateObject::onStart() {
    if (transformOBRotate) locationOB = transformOBRotate->position();
    _sensitivity = 0.4f;
    _rotation = eng::Vec3(0.0f);
}

void RotateObject::onPointerDown(const eng::PointerEvent&) {
    _isRotating = true;
    _mouseReference = pointer();
}

void RotateObject::onPointerUp(const eng::PointerEvent&) {
    _isRotating = false;
    holdInPlace();
}

void RotateObject::holdInPlace() {
    if (transformOBRotate) transformOBRotate->setPosition(locationOB);
    if (rb) rb->sleep();
}

void RotateObject::onFrame() {
    if (_isRotating) {
        const eng::Vec3 now = pointer();
        _mouseOffset = now - _mouseReference;
        // Both axes add up: 10 pixels right and 5 up give -(10 + 5) * 0.4 = -6 degrees about z,
        // while 10 right and 10 down cancel out.
        _rotation.z = -(_mouseOffset.x + _mouseOffset.y) * _sensitivity;
        const eng::Quat turn = eng::Quat(_rotation * eng::kDegToRad);
        if (transformOBRotate) transformOBRotate->setLocalRotation(transformOBRotate->localRotation() * turn);
        // When this object is the machine itself, it has been turned already.
        if (&object() != transformOBRotate.get()) object().setLocalRotation(object().localRotation() * turn);
        // Makes the next offset cover one frame only; otherwise the whole drag would be applied
        // again each frame.
        _mouseReference = now;
    }
    if (!cantRotate) holdInPlace();
}

void RotateObject::clickPlay() {
    // Ends the hold in onFrame(), which would keep resetting the position and putting the body to
    // sleep.
    cantRotate = true;
    if (transformOBRotate) transformOBRotate->setRotation(eng::Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

} // namespace game
