// Bodies: creation and destruction, type, pose and motion, mass and
// damping settings, sleep and enable switches, user data.
#include "engine/physics/box2d/physics_world_impl.h"

namespace eng {

using box2d::fromB2;
using box2d::toB2;

// Puts Box2D bodies behind ids. An id names a table slot holding the body, the ids of its shapes
// and the caller's user data, and calls look that slot up before they touch Box2D. Creation also
// stores the id in the body itself, so code that has only the Box2D body can find its way back.
// For an id without a live body, getters return a neutral value such as zero and setters do
// nothing.
BodyId PhysicsWorld::createBody(const BodyDef& def) {
    // The slot comes first because its id must exist before it can be packed into the definition
    // below.
    const BodyId id = impl_->bodies.add(BodySlot{});
    // Points into the table's vector, so it holds only until another body is added.
    BodySlot& slot = *impl_->bodies.get(id);
    slot.userData = def.userData;
    b2BodyDef body;
    body.type = toB2(def.type);
    body.position = toB2(def.position);
    body.angle = def.angle;
    body.linearVelocity = toB2(def.linearVelocity);
    body.angularVelocity = def.angularVelocity;
    body.linearDamping = def.linearDamping;
    body.angularDamping = def.angularDamping;
    body.gravityScale = def.gravityScale;
    body.fixedRotation = def.fixedRotation;
    body.allowSleep = def.allowSleep;
    body.awake = def.awake;
    body.enabled = def.enabled;
    body.bullet = def.bullet;
    // Index in the high 32 bits, generation in the low: index 3, generation 2 packs to
    // 0x300000002. The caller's own value lives in the slot instead.
    body.userData.pointer = box2d::pack(id);
    slot.body = impl_->world.CreateBody(&body);
    return id;
}

void PhysicsWorld::destroyBody(BodyId id) {
    BodySlot* slot = impl_->bodies.get(id);
    if (!slot) return;
    // Box2D reports the ends of the body's contacts to the ledger while it
    // destroys them; the shapes' slots must still be there to name them.
    impl_->world.DestroyBody(slot->body);
    // Box2D freed the fixtures along with the body, so only table entries remain. The body's slot
    // goes last because it owns the list being walked.
    for (ShapeId shape : slot->shapes) impl_->shapes.remove(shape);
    impl_->bodies.remove(id);
}

bool PhysicsWorld::contains(BodyId id) const { return impl_->bodies.get(id) != nullptr; }
size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }

// Returns a copy, so the caller's list does not change when shapes are added or removed.
std::vector<ShapeId> PhysicsWorld::shapesOf(BodyId id) const {
    const BodySlot* slot = impl_->liveBody(id, "shapesOf");
    return slot ? slot->shapes : std::vector<ShapeId>{};
}

// Static is also the answer for a dead id; contains tells the two apart.
BodyType PhysicsWorld::bodyType(BodyId id) const {
    const b2Body* b = impl_->liveB2Body(id, "bodyType");
    return b ? fromB2(b->GetType()) : BodyType::Static;
}

void PhysicsWorld::setBodyType(BodyId id, BodyType type) {
    b2Body* b = impl_->liveB2Body(id, "setBodyType");
    if (!b || b->GetType() == toB2(type)) return;
    b->SetType(toB2(type));
    // Box2D drops the body's contacts on a type change; refitting the body
    // makes it find them again at the very next step, so touches carry on.
    b->SetTransform(b->GetPosition(), b->GetAngle());
}

Vec2 PhysicsWorld::position(BodyId id) const {
    const b2Body* b = impl_->liveB2Body(id, "position");
    return b ? fromB2(b->GetPosition()) : Vec2{0.0f, 0.0f};
}

float PhysicsWorld::angle(BodyId id) const {
    const b2Body* b = impl_->liveB2Body(id, "angle");
    return b ? b->GetAngle() : 0.0f;
}

void PhysicsWorld::setTransform(BodyId id, Vec2 position, float angle) {
    if (b2Body* b = impl_->liveB2Body(id, "setTransform")) {
        b->SetTransform(toB2(position), angle);
        // SetTransform does not wake a sleeping body, so it is woken here to react to its new
        // surroundings. Its velocity is kept.
        b->SetAwake(true);
    }
}

void PhysicsWorld::setPosition(BodyId id, Vec2 position) {
    if (b2Body* b = impl_->liveB2Body(id, "setPosition")) {
        b->SetTransform(toB2(position), b->GetAngle());
        b->SetAwake(true);
    }
}

void PhysicsWorld::setAngle(BodyId id, float angle) {
    if (b2Body* b = impl_->liveB2Body(id, "setAngle")) {
        // Turns the body about its origin, not its centre of mass.
        b->SetTransform(b->GetPosition(), angle);
        b->SetAwake(true);
    }
}

void PhysicsWorld::moveRotation(BodyId id, float angle) {
    BodySlot* slot = impl_->liveBody(id, "moveRotation");
    if (!slot) return;
    // Queued only if no rotation is pending: calls with 0.5 and then 0.8 list the body once, and
    // 0.8 wins. The body itself does not turn here, unlike in setAngle.
    if (!slot->pendingRotation) impl_->rotating.push_back(id);
    slot->pendingRotation = angle;
}

Vec2 PhysicsWorld::linearVelocity(BodyId id) const {
    const b2Body* b = impl_->liveB2Body(id, "linearVelocity");
    return b ? fromB2(b->GetLinearVelocity()) : Vec2{0.0f, 0.0f};
}

void PhysicsWorld::setLinearVelocity(BodyId id, Vec2 velocity) {
    // Box2D ignores this on a static body, and wakes a sleeping one only for a non-zero velocity.
    if (b2Body* b = impl_->liveB2Body(id, "setLinearVelocity")) b->SetLinearVelocity(toB2(velocity));
}

float PhysicsWorld::angularVelocity(BodyId id) const {
    const b2Body* b = impl_->liveB2Body(id, "angularVelocity");
    return b ? b->GetAngularVelocity() : 0.0f;
}

void PhysicsWorld::setAngularVelocity(BodyId id, float velocity) {
    if (b2Body* b = impl_->liveB2Body(id, "setAngularVelocity")) b->SetAngularVelocity(velocity);
}

void PhysicsWorld::applyLinearImpulse(BodyId id, Vec2 impulse) {
    // Acts at the centre of mass, so it adds no spin: an impulse of 6 on a mass of 2 adds 3 to the
    // speed along it. Only dynamic bodies respond, and true wakes a sleeping one.
    if (b2Body* b = impl_->liveB2Body(id, "applyLinearImpulse")) b->ApplyLinearImpulseToCenter(toB2(impulse), true);
}

// Static and kinematic bodies report zero as well, so check before dividing by it.
float PhysicsWorld::mass(BodyId id) const {
    const b2Body* b = impl_->liveB2Body(id, "mass");
    return b ? b->GetMass() : 0.0f;
}

float PhysicsWorld::gravityScale(BodyId id) const {
    const b2Body* b = impl_->liveB2Body(id, "gravityScale");
    return b ? b->GetGravityScale() : 0.0f;
}

void PhysicsWorld::setGravityScale(BodyId id, float scale) {
    if (b2Body* b = impl_->liveB2Body(id, "setGravityScale")) {
        b->SetGravityScale(scale);
        // Gravity is not applied to sleeping bodies, so without this a resting body would ignore
        // the new scale.
        b->SetAwake(true);
    }
}

bool PhysicsWorld::fixedRotation(BodyId id) const {
    const b2Body* b = impl_->liveB2Body(id, "fixedRotation");
    return b && b->IsFixedRotation();
}

void PhysicsWorld::setFixedRotation(BodyId id, bool fixed) {
    // A change of this flag also makes Box2D zero the angular velocity and recompute the mass
    // data.
    if (b2Body* b = impl_->liveB2Body(id, "setFixedRotation")) b->SetFixedRotation(fixed);
}

void PhysicsWorld::setDamping(BodyId id, float linear, float angular) {
    if (b2Body* b = impl_->liveB2Body(id, "setDamping")) {
        b->SetLinearDamping(linear);
        b->SetAngularDamping(angular);
    }
}

bool PhysicsWorld::isAwake(BodyId id) const {
    const b2Body* b = impl_->liveB2Body(id, "isAwake");
    return b && b->IsAwake();
}

void PhysicsWorld::wakeUp(BodyId id) {
    if (b2Body* b = impl_->liveB2Body(id, "wakeUp")) b->SetAwake(true);
}

void PhysicsWorld::putToSleep(BodyId id) {
    // Putting a body to sleep also clears its velocities and accumulated forces, so waking it
    // later does not resume the old motion.
    if (b2Body* b = impl_->liveB2Body(id, "putToSleep")) b->SetAwake(false);
}

bool PhysicsWorld::isEnabled(BodyId id) const {
    const b2Body* b = impl_->liveB2Body(id, "isEnabled");
    return b && b->IsEnabled();
}

void PhysicsWorld::setEnabled(BodyId id, bool enabled) {
    // Disabling takes the shapes out of collision and destroys the contacts, but the body, its
    // shapes and their ids remain.
    if (b2Body* b = impl_->liveB2Body(id, "setEnabled")) b->SetEnabled(enabled);
}

uint64_t PhysicsWorld::userData(BodyId id) const {
    const BodySlot* slot = impl_->liveBody(id, "userData");
    return slot ? slot->userData : 0;
}

void PhysicsWorld::setUserData(BodyId id, uint64_t userData) {
    // Only the slot changes. Box2D's own word must keep the packed id, or bodyOf would return a
    // wrong one.
    if (BodySlot* slot = impl_->liveBody(id, "setUserData")) slot->userData = userData;
}

} // namespace eng
