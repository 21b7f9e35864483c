/*
 * Keeps one body in the physics world matched to a scene object. pullPose carries changes made to
 * the object into the body before a step, and pushPose writes the simulated pose back after it. To
 * tell the two directions apart, the synced fields remember the object's pose and version at the
 * last exchange, while the pushed fields remember the body's pose. The body is made once, by
 * onEnable or earlier by a collider that needs it, and is then switched on and off until
 * onDestroy.
 */
#include "engine/physics_scene/rigid_body_2d.h"

#include <glm/gtx/quaternion.hpp>

#include "engine/physics_scene/colliders_2d.h"
#include "engine/physics_scene/physics_system.h"

namespace eng {

namespace {
BodyType parseType(const std::string& s) {
    if (s == "kinematic") return BodyType::Kinematic;
    if (s == "static") return BodyType::Static;
    // Any other text, including "Static" with a capital, gives a dynamic body.
    return BodyType::Dynamic;
}
float zAngle(const SceneObject& o) { return glm::eulerAngles(o.rotation()).z; }
} // namespace

void RigidBody2D::describe(FieldVisitor& v) {
    v("bodyType", bodyType);
    v("gravityScale", gravityScale);
    v("linearDamping", linearDamping);
    v("angularDamping", angularDamping);
    v("fixedRotation", fixedRotation);
    v("bullet", bullet);
}

PhysicsWorld* RigidBody2D::world() const {
    PhysicsSystem* p = physicsOf(*this);
    return p ? &p->world() : nullptr;
}

void RigidBody2D::createBody() {
    PhysicsWorld* w = world();
    // Both onEnable and PhysicsSystem::bodyFor may call this; whichever comes second finds the
    // body already made.
    if (!w || !body_.isNull()) return;
    BodyDef def;
    def.type = parseType(bodyType);
    def.position = Vec2(object().position());
    def.angle = zAngle(object());
    def.gravityScale = gravityScale;
    def.linearDamping = linearDamping;
    def.angularDamping = angularDamping;
    def.fixedRotation = fixedRotation;
    def.bullet = bullet;
    def.userData = PhysicsSystem::pack(object().handle());
    body_ = w->createBody(def);
    // The starting pose counts as already exchanged, so the first pullPose has nothing to do
    // unless the object moves in between.
    syncedPosition_ = object().position();
    syncedAngle_ = def.angle;
    syncedVersion_ = object().worldPoseVersion();
    pushedPosition_ = def.position;
    pushedAngle_ = def.angle;
    physicsOf(*this)->addBody(this);
}

void RigidBody2D::onEnable() {
    if (body_.isNull()) {
        createBody();
        // Colliders made before the body was there join it now.
        for (Collider2D* c : object().getComponentsInChildren<Collider2D>())
            if (c->isActiveAndEnabled() && c->object().getComponentInParent<RigidBody2D>() == this) c->rebuild();
    } else if (PhysicsWorld* w = world()) {
        // The body was kept while disabled, so it only needs switching on. The object may have
        // been moved in the meantime, and pullPose brings the body to it.
        w->setEnabled(body_, true);
        pullPose();
    }
}

void RigidBody2D::onDisable() {
    if (PhysicsWorld* w = world(); w && !body_.isNull()) w->setEnabled(body_, false);
}

void RigidBody2D::onDestroy() {
    if (PhysicsSystem* p = physicsOf(*this)) {
        p->removeBody(this);
        if (!body_.isNull()) p->world().destroyBody(body_);
    }
    // With a null id, later calls to onEnable or onDisable do not touch the destroyed body.
    body_ = {};
}

void RigidBody2D::pullPose() {
    uint64_t version = object().worldPoseVersion();
    if (version == syncedVersion_) return; // nobody moved it since the last sync
    PhysicsWorld* w = world();
    if (!w) return;
    syncedVersion_ = version;
    Vec3 p = object().position();
    float a = zAngle(object());
    pushedPosition_ = Vec2(p); // the object's pose now, so a body left there need not be written back
    pushedAngle_ = a;
    // The version can change with the pose the same, and then the body is not teleported.
    if (p != syncedPosition_ || a != syncedAngle_) {
        w->setTransform(body_, Vec2(p), a);
        syncedPosition_ = p;
        syncedAngle_ = a;
    }
}

void RigidBody2D::pushPose() {
    PhysicsWorld* w = world();
    // Static bodies are never moved by the simulation. Kinematic ones are written back just like
    // dynamic ones.
    if (!w || w->bodyType(body_) == BodyType::Static) return;
    Vec2 p = w->position(body_);
    float a = w->angle(body_);
    // A body at rest leaves its object (and whatever watches its pose) alone.
    if (object().worldPoseVersion() == syncedVersion_ && p == pushedPosition_ && a == pushedAngle_) return;
    pushedPosition_ = p;
    pushedAngle_ = a;
    // The world is flat, so the object keeps its own z, and below its tilt about x and y.
    Vec3 pos = object().position();
    pos.x = p.x;
    pos.y = p.y;
    object().setPosition(pos);
    Vec3 euler = glm::eulerAngles(object().rotation());
    euler.z = a;
    object().setRotation(Quat(euler));
    // Read back from the object rather than copied from p and a, since going through a quaternion
    // can change the number: 4 radians may return as about -2.28. Comparing with the raw angle
    // would look like a move by hand in pullPose.
    syncedPosition_ = object().position();
    syncedAngle_ = zAngle(object());
    syncedVersion_ = object().worldPoseVersion();
}

// The world's answer comes first; the text setting is used only when there is no world.
bool RigidBody2D::isKinematic() const {
    PhysicsWorld* w = world();
    return w ? w->bodyType(body_) == BodyType::Kinematic : bodyType == "kinematic";
}

void RigidBody2D::setKinematic(bool kinematic) {
    // The text changes too, so a body made later gets the same type. Passing false gives a dynamic
    // body even if it was static before.
    bodyType = kinematic ? "kinematic" : "dynamic";
    if (PhysicsWorld* w = world()) w->setBodyType(body_, parseType(bodyType));
}

Vec2 RigidBody2D::velocity() const {
    PhysicsWorld* w = world();
    return w ? w->linearVelocity(body_) : Vec2(0.0f);
}

void RigidBody2D::setVelocity(Vec2 v) {
    if (PhysicsWorld* w = world()) w->setLinearVelocity(body_, v);
}

float RigidBody2D::angularVelocity() const {
    PhysicsWorld* w = world();
    // The world works in radians and this class in degrees: pi radians per second reads as 180.
    return w ? w->angularVelocity(body_) * kRadToDeg : 0.0f;
}

void RigidBody2D::setAngularVelocity(float degreesPerSecond) {
    if (PhysicsWorld* w = world()) w->setAngularVelocity(body_, degreesPerSecond * kDegToRad);
}

void RigidBody2D::moveRotation(float degrees) {
    if (PhysicsWorld* w = world()) w->moveRotation(body_, degrees * kDegToRad);
}

float RigidBody2D::rotationDegrees() const {
    PhysicsWorld* w = world();
    return w ? w->angle(body_) * kRadToDeg : 0.0f;
}

void RigidBody2D::wakeUp() {
    if (PhysicsWorld* w = world()) w->wakeUp(body_);
}

void RigidBody2D::sleep() {
    if (PhysicsWorld* w = world()) w->putToSleep(body_);
}

bool RigidBody2D::isAwake() const {
    PhysicsWorld* w = world();
    return w && w->isAwake(body_);
}

void RigidBody2D::addImpulse(Vec2 impulse) {
    if (PhysicsWorld* w = world()) w->applyLinearImpulse(body_, impulse);
}

} // namespace eng
