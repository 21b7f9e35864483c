// The world as a whole: construction, gravity, the step with its pending
// rotations, and the delivery of contact events once the step is over. Also
// the report of stale ids, shared by every call.
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/box2d/physics_world_impl.h"

namespace eng {

using box2d::fromB2;
using box2d::toB2;

namespace {

// The same turn expressed in [-pi, pi], so a move goes the short way round.
float wrapAngle(float angle) { return std::remainder(angle, 2.0f * kPi); }

} // namespace

void reportStaleId([[maybe_unused]] const char* call, [[maybe_unused]] const char* kind,
                   [[maybe_unused]] uint32_t index, [[maybe_unused]] uint32_t generation) {
#ifndef NDEBUG
    logWarning(std::string("PhysicsWorld::") + call + ": stale " + kind + " id " + std::to_string(index) + "/" +
               std::to_string(generation) + " ignored");
#endif
}

void LedgerListener::BeginContact(b2Contact* contact) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    ledger_.touchBegan(box2d::shapeOf(a), box2d::shapeOf(b), a->IsSensor() || b->IsSensor());
}

void LedgerListener::EndContact(b2Contact* contact) {
    ledger_.touchEnded(box2d::shapeOf(contact->GetFixtureA()), box2d::shapeOf(contact->GetFixtureB()));
}

PhysicsWorld::Impl::Impl(Vec2 gravity) : world(toB2(gravity)) {
    world.SetContactListener(&listener);
    // Nothing here applies forces (gravity reaches the bodies through the solver),
    // so the per-step walk over every body to zero them is skipped.
    world.SetAutoClearForces(false);
}

std::optional<ContactSide> PhysicsWorld::Impl::sideOf(ShapeId id) const {
    const ShapeSlot* shape = shapes.get(id);
    if (!shape) return std::nullopt;
    const BodySlot* owner = bodies.get(shape->body);
    return ContactSide{id, shape->body, shape->def.userData, owner ? owner->userData : 0};
}

void PhysicsWorld::Impl::applyPendingRotations(float dt) {
    spinToRestore.clear();
    for (BodyId id : rotating) {
        BodySlot* slot = bodies.get(id);
        if (!slot || !slot->pendingRotation) continue;
        b2Body* b = slot->body;
        const float target = *slot->pendingRotation;
        slot->pendingRotation.reset();
        if (b->GetType() == b2_staticBody) continue;
        spinToRestore.emplace_back(id, b->GetAngularVelocity());
        b->SetAngularVelocity(wrapAngle(target - b->GetAngle()) / dt);
    }
    rotating.clear();
}

void PhysicsWorld::Impl::restoreSpin() {
    for (auto [id, spin] : spinToRestore)
        if (b2Body* b = body(id)) b->SetAngularVelocity(spin);
    spinToRestore.clear();
}

void PhysicsWorld::Impl::deliverEvents() {
    events.clear();
    ledger.collect([this](ShapeId id) { return sideOf(id); }, events);
    if (events.empty()) return;
    // A copy, so a handler that replaces itself does not pull the rug.
    const ContactHandler current = handler;
    delivering = true;
    for (size_t i = 0; i < events.size(); ++i) {
        ContactEvent event = events[i];
        // An earlier handler call may have destroyed either side.
        if (!shapes.get(event.self.shape)) continue;
        const bool otherAlive = shapes.get(event.other.shape) != nullptr;
        const bool isEnd = event.type == ContactEventType::CollisionEnd || event.type == ContactEventType::TriggerExit;
        if (!otherAlive && !isEnd) continue;
        event.otherDestroyed = !otherAlive;
        ledger.delivered(event);
        if (current) current(event);
    }
    delivering = false;
}

PhysicsWorld::PhysicsWorld(Vec2 gravity) : impl_(std::make_unique<Impl>(gravity)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::setGravity(Vec2 gravity) { impl_->world.SetGravity(toB2(gravity)); }
Vec2 PhysicsWorld::gravity() const { return fromB2(impl_->world.GetGravity()); }

void PhysicsWorld::step(float dt) {
    if (impl_->delivering) {
        logError("PhysicsWorld::step called from a contact handler; ignored");
        return;
    }
    if (!(dt > 0.0f)) return;
    impl_->applyPendingRotations(dt);
    impl_->world.Step(dt, kVelocityIterations, kPositionIterations);
    impl_->restoreSpin();
    impl_->deliverEvents();
}

void PhysicsWorld::setContactHandler(ContactHandler handler) { impl_->handler = std::move(handler); }

} // namespace eng
