/*
 * On start, gives the object's rigid body a random velocity inside an upward cone and a random
 * spin; without a body it does nothing.
 */
#include "game/run/DebrisToss.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/physics_scene/rigid_body_2d.h"

namespace game {

void DebrisToss::describe(eng::FieldVisitor& v) {
    v("speedMin", speedMin);
    v("speedMax", speedMax);
    v("coneHalfAngle", coneHalfAngle, 0.0f, 180.0f);
    v("spin", spin);
}

void DebrisToss::onStart() {
    auto* body = object().getComponent<eng::RigidBody2D>();
    if (!body) return;
    // For example, 30 degrees at speed 4 gives a velocity of about (-2, 3.46).
    const float angle = eng::rng().range(-coneHalfAngle, coneHalfAngle) * eng::kDegToRad;
    const float speed = eng::rng().range(speedMin, speedMax);
    // Zero degrees is straight up; positive angles lean to the left.
    body->setVelocity(eng::Vec2(-std::sin(angle), std::cos(angle)) * speed);
    body->setAngularVelocity(eng::rng().range(-spin, spin));
}

} // namespace game
