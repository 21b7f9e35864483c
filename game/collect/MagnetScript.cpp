/*
 * Starts the flight of a loose valuable towards magnetOB when it enters the pull area; paying for
 * it is left to the collector.
 */
#include "game/collect/MagnetScript.h"

#include "engine/anim/tween.h"
#include "engine/physics_scene/rigid_body_2d.h"
#include "game/run/ValueOreOB.h"

namespace game {

void MagnetScript::describe(eng::FieldVisitor& v) { v("magnetOB", magnetOB); }

void MagnetScript::onTriggerEnter(const eng::Collision& other) {
    eng::SceneObject* entering = other.other;
    if (!entering || entering->isBeingDestroyed()) return;
    if (entering->tag() != "Collectable" || !entering->getComponent<ValueOreOB>()) return;
    if (auto* body = entering->getComponent<eng::RigidBody2D>()) {
        if (body->isKinematic()) return;
        // The speeds are cleared as well, since a kinematic body would keep drifting with them and
        // work against the tween.
        body->setKinematic(true);
        body->setVelocity(eng::Vec2(0.0f));
        body->setAngularVelocity(0.0f);
    }
    if (magnetOB) eng::tweenFollow(*entering, *magnetOB, kPullSeconds);
}

} // namespace game
