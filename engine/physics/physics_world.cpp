/*
 * Maps plain handles onto a Box2D world. Two slot tables turn body and shape handles into b2Body
 * and b2Fixture pointers, and the Box2D objects carry their packed handle in user data for the way
 * back. A body slot lists its shapes and a shape slot names its body, so both sides must change
 * together. A step turns requested rotations into temporary spin, runs Box2D, puts the old spin
 * back and only then delivers the contacts the ledger gathered. An edge is one shape made of one
 * fixture per segment, so queries have to drop repeated ids.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/physics/box2d_bridge.h"
#include "engine/physics/contact_ledger.h"
#include "engine/physics/slot_table.h"

namespace eng {

using box2d::fromB2;
using box2d::toB2;

namespace {

// Consecutive edge points closer than this are merged: a zero-length segment has
// no direction to collide with.
constexpr float kMinSegmentLengthSquared = 1e-4f * 1e-4f;
// Smallest box half size and circle radius Box2D can build a hull for.
constexpr float kMinExtent = b2_linearSlop;
// The outline gets a point every 15 degrees.
constexpr int kCircleOutlineSegments = 24;

// The same turn expressed in [-pi, pi], so a move goes the short way round.
float wrapAngle(float angle) { return std::remainder(angle, 2.0f * kPi); }

// Shared by the point, box and ray queries. With triggers included and a null ignoreBody,
// everything passes.
bool passes(const QueryFilter& filter, b2Fixture* fixture) {
    if (!filter.includeTriggers && fixture->IsSensor()) return false;
    if (!filter.ignoreBody.isNull() && box2d::bodyOf(fixture->GetBody()) == filter.ignoreBody) return false;
    return true;
}

// An edge is found once for each of its fixtures that matches, so three matching segments give the
// same id three times. Sorting puts equal ids side by side, which std::unique needs, and makes the
// result order independent of Box2D's tree.
void sortUnique(std::vector<ShapeId>& shapes) {
    auto less = [](ShapeId a, ShapeId b) {
        return a.index != b.index ? a.index < b.index : a.generation < b.generation;
    };
    std::sort(shapes.begin(), shapes.end(), less);
    shapes.erase(std::unique(shapes.begin(), shapes.end()), shapes.end());
}

// Box2D reports fixture contacts; the ledger keeps them per shape pair.
class LedgerListener final : public b2ContactListener {
public:
    explicit LedgerListener(ContactLedger& ledger) : ledger_(ledger) {}

    // Runs in the middle of b2World::Step, when Box2D forbids changes to the world, so it only
    // notes the pair. One sensor among the two fixtures is enough to make it a trigger touch.
    void BeginContact(b2Contact* contact) override {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        ledger_.touchBegan(box2d::shapeOf(a), box2d::shapeOf(b), a->IsSensor() || b->IsSensor());
    }
    // Also runs outside a step: Box2D ends touching contacts when a fixture or body is destroyed,
    // a body is disabled or its type changes.
    void EndContact(b2Contact* contact) override {
        ledger_.touchEnded(box2d::shapeOf(contact->GetFixtureA()), box2d::shapeOf(contact->GetFixtureB()));
    }

private:
    ContactLedger& ledger_;
};

// Lets a lambda serve as Box2D's query callback. The lambda's return value goes straight to Box2D:
// true continues the search, false stops it.
template <class Callback>
class QueryAdapter final : public b2QueryCallback {
public:
    explicit QueryAdapter(Callback callback) : callback_(std::move(callback)) {}
    bool ReportFixture(b2Fixture* fixture) override { return callback_(fixture); }

private:
    Callback callback_;
};

// Reports candidates only: Box2D compares the box with its enlarged fixture bounds, so a caller
// that needs an exact answer must test the shape itself.
template <class Callback>
void queryAabb(const b2World& world, const b2AABB& box, Callback callback) {
    QueryAdapter<Callback> adapter(std::move(callback));
    world.QueryAABB(&adapter, box);
}

} // namespace

struct BodySlot {
    b2Body* body = nullptr;
    // Kept here rather than in Box2D, whose user data field already holds the packed handle.
    uint64_t userData = 0;
    std::vector<ShapeId> shapes;
    // Holds a value exactly while the body is queued in Impl::rotating, which keeps a body from
    // being queued twice.
    std::optional<float> pendingRotation;
};

// One shape as the caller sees it, whatever number of fixtures it takes. An edge with no usable
// segment has a slot but no fixtures.
struct ShapeSlot {
    BodyId body;
    ShapeKind kind = ShapeKind::Box;
    // The setters keep this current, because an edge rebuild creates new fixtures from it.
    ShapeDef def;
    // For an edge, fixture i is segment i, from bodyPoints[i] to bodyPoints[i + 1].
    std::vector<b2Fixture*> fixtures; // one per segment for edges
    std::vector<Vec2> sourcePoints; // edge points as given, in the shape's frame
    // Either empty or at least two points: n points give n - 1 fixtures.
    std::vector<b2Vec2> bodyPoints; // the same placed on the body, duplicates merged
};

struct PhysicsWorld::Impl {
    // Declared before the world so Box2D never outlives its listener.
    ContactLedger ledger;
    LedgerListener listener{ledger};
    b2World world;
    SlotTable<BodyId, BodySlot> bodies;
    SlotTable<ShapeId, ShapeSlot> shapes;
    ContactHandler handler;
    // Reused from step to step to save allocations. Its contents must not change during delivery,
    // which is one reason step() is refused then.
    std::vector<ContactEvent> events;
    // May hold handles of bodies destroyed since they were queued; they are skipped when the
    // rotations are applied.
    std::vector<BodyId> rotating;
    // Each rotated body with the spin it had before the step; filled and emptied within one step.
    std::vector<std::pair<BodyId, float>> spinToRestore;
    bool delivering = false;

    explicit Impl(Vec2 gravity) : world(toB2(gravity)) { world.SetContactListener(&listener); }

    b2Body* body(BodyId id) const {
        const BodySlot* slot = bodies.get(id);
        return slot ? slot->body : nullptr;
    }

    // Describes a shape for a contact event with its current user data. Gives nullopt once the
    // shape is gone.
    std::optional<ContactSide> sideOf(ShapeId id) const {
        const ShapeSlot* shape = shapes.get(id);
        if (!shape) return std::nullopt;
        const BodySlot* owner = bodies.get(shape->body);
        return ContactSide{id, shape->body, shape->def.userData, owner ? owner->userData : 0};
    }

    // The result points at the given shape without owning it. Box2D clones the shape in
    // CreateFixture, so a local shape is fine as long as it lives until that call.
    b2FixtureDef fixtureDef(ShapeId id, const ShapeDef& def, const b2Shape* shape) const {
        b2FixtureDef fixture;
        fixture.shape = shape;
        fixture.friction = def.friction;
        fixture.restitution = def.restitution;
        fixture.density = def.density;
        fixture.isSensor = def.trigger;
        fixture.userData.pointer = box2d::pack(id);
        return fixture;
    }

    // Makes the record and links it to its body but creates no fixture; the caller does that next.
    // The id has to exist first because fixtures carry it. A stale body gives a null id and
    // changes nothing.
    ShapeId addShape(BodyId bodyId, ShapeKind kind, const ShapeDef& def) {
        BodySlot* owner = bodies.get(bodyId);
        if (!owner) return {};
        ShapeSlot slot;
        slot.body = bodyId;
        slot.kind = kind;
        slot.def = def;
        const ShapeId id = shapes.add(std::move(slot));
        owner->shapes.push_back(id);
        return id;
    }

    // For boxes and circles, which have a single fixture. The id must come fresh from addShape,
    // since neither the slot nor the body is checked here.
    void attachSolid(ShapeId id, const b2Shape& shape) {
        ShapeSlot& slot = *shapes.get(id);
        const b2FixtureDef def = fixtureDef(id, slot.def, &shape);
        slot.fixtures.push_back(body(slot.body)->CreateFixture(&def));
    }

    void placeEdgePoints(ShapeSlot& slot, std::span<const Vec2> points) {
        const b2Rot rotation(slot.def.offsetAngle);
        const b2Vec2 offset = toB2(slot.def.offset);
        // Stored untouched, so edgePoints() returns what was given and setEdgePoints() can compare
        // new input with it.
        slot.sourcePoints.assign(points.begin(), points.end());
        slot.bodyPoints.clear();
        for (Vec2 point : points) {
            // The def's rotation comes first, then its offset. With no offset or rotation, (0,0),
            // (0.00005,0), (1,0) becomes (0,0), (1,0): the second point's squared distance of
            // 2.5e-9 is below the 1e-8 limit. Each point is compared with the last one kept, so a
            // run of tiny steps still adds a point once it has gone far enough.
            const b2Vec2 placed = b2Mul(rotation, toB2(point)) + offset;
            if (!slot.bodyPoints.empty() &&
                b2DistanceSquared(placed, slot.bodyPoints.back()) < kMinSegmentLengthSquared)
                continue;
            slot.bodyPoints.push_back(placed);
        }
        // A single point left over makes no segment; clearing it keeps the rule that bodyPoints is
        // empty or has at least two entries.
        if (slot.bodyPoints.size() < 2) slot.bodyPoints.clear();
    }

    // Needs at least two body points and index below the segment count; with an empty list the
    // size arithmetic would wrap around.
    void shapeSegment(const ShapeSlot& slot, size_t index, b2EdgeShape& edge) const {
        const std::vector<b2Vec2>& p = slot.bodyPoints;
        const size_t last = p.size() - 1;
        if (!slot.def.oneSidedEdge) {
            edge.SetTwoSided(p[index], p[index + 1]);
            return;
        }
        // The neighbours smooth the junctions; open ends continue straight on.
        const b2Vec2 before = index > 0 ? p[index - 1] : 2.0f * p[0] - p[1];
        // At an open end the missing neighbour is the end segment mirrored outward: for points
        // (0,0), (2,0), (5,0) the one before is (-2,0) and the one after is (8,0).
        const b2Vec2 after = index + 1 < last ? p[index + 2] : 2.0f * p[last] - p[last - 1];
        edge.SetOneSided(before, p[index], p[index + 1], after);
    }

    // Wakes the bodies whose contact with this shape is touching right now.
    void wakeTouching(ShapeId id, b2Body* owner) {
        // Fixtures carry the packed shape id, so one comparison matches any segment of the edge
        // and leaves out the owner's other shapes.
        const uintptr_t word = box2d::pack(id);
        for (b2ContactEdge* edge = owner->GetContactList(); edge; edge = edge->next) {
            b2Contact* contact = edge->contact;
            if (!contact->IsTouching()) continue;
            if (contact->GetFixtureA()->GetUserData().pointer == word ||
                contact->GetFixtureB()->GetUserData().pointer == word)
                edge->other->SetAwake(true);
        }
    }

    // Wakes bodies near the outline, so a sleeping body the new outline reaches
    // notices it.
    void wakeAround(const ShapeSlot& slot, b2Body* owner) {
        if (slot.bodyPoints.empty()) return;
        const b2Transform& xf = owner->GetTransform();
        b2AABB box;
        // Starts from the first point rather than the origin, which would otherwise be pulled into
        // the box.
        box.lowerBound = box.upperBound = b2Mul(xf, slot.bodyPoints.front());
        for (const b2Vec2& point : slot.bodyPoints) {
            const b2Vec2 world = b2Mul(xf, point);
            box.lowerBound = b2Min(box.lowerBound, world);
            box.upperBound = b2Max(box.upperBound, world);
        }
        queryAabb(world, box, [owner](b2Fixture* fixture) {
            b2Body* other = fixture->GetBody();
            // Bounds are enough here: waking a body that turns out not to touch costs little,
            // while a missed one would stay asleep. The owner is left as it is.
            if (other != owner) other->SetAwake(true);
            return true;
        });
    }

    // Used both for a new edge, which has no fixtures yet, and for changed points. With 4 points
    // there are 3 segments: 5 old fixtures mean 3 reshaped and 2 destroyed, 1 old fixture means 1
    // reshaped and 2 created.
    void rebuildEdge(ShapeId id, ShapeSlot& slot, std::span<const Vec2> points) {
        b2Body* owner = body(slot.body);
        const bool inWorld = owner->IsEnabled();
        // Has to come before any reshaping, while the contact list still describes the old
        // outline. A body that rested on a removed stretch then wakes and can fall.
        if (inWorld) wakeTouching(id, owner);
        placeEdgePoints(slot, points);

        const size_t segments = slot.bodyPoints.empty() ? 0 : slot.bodyPoints.size() - 1;
        const size_t reused = std::min(segments, slot.fixtures.size());
        // Reshaping fixtures in place keeps their contacts, and with them the
        // impulses that hold a resting body still.
        for (size_t i = 0; i < reused; ++i)
            shapeSegment(slot, i, *static_cast<b2EdgeShape*>(slot.fixtures[i]->GetShape()));
        // Removing from the back leaves the remaining fixtures matched to their segment numbers.
        while (slot.fixtures.size() > segments) {
            owner->DestroyFixture(slot.fixtures.back());
            slot.fixtures.pop_back();
        }
        for (size_t i = slot.fixtures.size(); i < segments; ++i) {
            b2EdgeShape edge;
            shapeSegment(slot, i, edge);
            b2FixtureDef def = fixtureDef(id, slot.def, &edge);
            def.density = 0.0f; // no area, and no mass update on dynamic bodies
            slot.fixtures.push_back(owner->CreateFixture(&def));
        }
        // Setting the body's own transform again refits the reshaped fixtures'
        // broad-phase bounds and looks for new contacts at the next step.
        if (reused > 0) owner->SetTransform(owner->GetPosition(), owner->GetAngle());
        if (inWorld) wakeAround(slot, owner);
    }

    // The fixtures go first, so contact ends are reported while the slot still exists; then the
    // body's list and the table drop the id. A stale id does nothing.
    void destroyShapeSlot(ShapeId id) {
        ShapeSlot* slot = shapes.get(id);
        if (!slot) return;
        if (b2Body* owner = body(slot->body)) {
            for (b2Fixture* fixture : slot->fixtures) owner->DestroyFixture(fixture);
        }
        if (BodySlot* owner = bodies.get(slot->body)) std::erase(owner->shapes, id);
        shapes.remove(id);
    }

    // Box2D is given the spin that covers the remaining turn in one step, so the body sweeps
    // through contacts instead of jumping.
    void applyPendingRotations(float dt) {
        spinToRestore.clear();
        for (BodyId id : rotating) {
            BodySlot* slot = bodies.get(id);
            if (!slot || !slot->pendingRotation) continue;
            b2Body* b = slot->body;
            const float target = *slot->pendingRotation;
            // Cleared even for a static body, whose request is dropped; otherwise the body could
            // never be queued again.
            slot->pendingRotation.reset();
            if (b->GetType() == b2_staticBody) continue;
            spinToRestore.emplace_back(id, b->GetAngularVelocity());
            // From -3.0 to a target of 3.0 the difference is 6.0, which wraps to about -0.283; at
            // dt = 1/60 that is a spin of about -17 rad/s. Without wrapping the body would turn
            // nearly a full circle the other way.
            b->SetAngularVelocity(wrapAngle(target - b->GetAngle()) / dt);
        }
        rotating.clear();
    }

    // Puts back the spin from before the step, so neither the temporary spin nor any change the
    // step made to it remains on these bodies.
    void restoreSpin() {
        for (auto [id, spin] : spinToRestore)
            if (b2Body* b = body(id)) b->SetAngularVelocity(spin);
        spinToRestore.clear();
    }

    // Runs after Box2D has finished, so handlers may change the world. Each event is checked again
    // just before delivery because earlier handler calls can make it outdated.
    void deliverEvents() {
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
            const bool isEnd =
                event.type == ContactEventType::CollisionEnd || event.type == ContactEventType::TriggerExit;
            // A begin with a destroyed partner is pointless and dropped, but an end still goes
            // out, marked otherDestroyed, so the surviving side can undo what it did at the begin.
            if (!otherAlive && !isEnd) continue;
            event.otherDestroyed = !otherAlive;
            // The ledger hears of every event that gets this far, even with no handler set, but
            // not of the skipped ones.
            ledger.delivered(event);
            if (current) current(event);
        }
        delivering = false;
    }
};

PhysicsWorld::PhysicsWorld(Vec2 gravity) : impl_(std::make_unique<Impl>(gravity)) {}
PhysicsWorld::~PhysicsWorld() = default;

// --- World ---

void PhysicsWorld::setGravity(Vec2 gravity) { impl_->world.SetGravity(toB2(gravity)); }
Vec2 PhysicsWorld::gravity() const { return fromB2(impl_->world.GetGravity()); }

void PhysicsWorld::step(float dt) {
    // A nested step would clear and refill the event list that the delivery loop is still walking.
    if (impl_->delivering) {
        logError("PhysicsWorld::step called from a contact handler; ignored");
        return;
    }
    // Written as a negation so that NaN is refused as well. Requested rotations stay queued until
    // a step really runs.
    if (!(dt > 0.0f)) return;
    impl_->applyPendingRotations(dt);
    impl_->world.Step(dt, kVelocityIterations, kPositionIterations);
    impl_->restoreSpin();
    impl_->deliverEvents();
}

// When called from inside a handler, the new one takes over at the next delivery; the current
// round finishes with the old.
void PhysicsWorld::setContactHandler(ContactHandler handler) { impl_->handler = std::move(handler); }

// --- Bodies ---

BodyId PhysicsWorld::createBody(const BodyDef& def) {
    // The slot is made before the Box2D body because the body definition carries the packed
    // handle.
    const BodyId id = impl_->bodies.add(BodySlot{});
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
    for (ShapeId shape : slot->shapes) impl_->shapes.remove(shape);
    impl_->bodies.remove(id);
}

bool PhysicsWorld::contains(BodyId id) const { return impl_->bodies.get(id) != nullptr; }
size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }

std::vector<ShapeId> PhysicsWorld::shapesOf(BodyId id) const {
    const BodySlot* slot = impl_->bodies.get(id);
    return slot ? slot->shapes : std::vector<ShapeId>{};
}

BodyType PhysicsWorld::bodyType(BodyId id) const {
    const b2Body* b = impl_->body(id);
    return b ? fromB2(b->GetType()) : BodyType::Static;
}

// Setting the same type again returns early, which keeps the existing contacts.
void PhysicsWorld::setBodyType(BodyId id, BodyType type) {
    b2Body* b = impl_->body(id);
    if (!b || b->GetType() == toB2(type)) return;
    b->SetType(toB2(type));
    // Box2D drops the body's contacts on a type change; refitting the body
    // makes it find them again at the very next step, so touches carry on.
    b->SetTransform(b->GetPosition(), b->GetAngle());
}

Vec2 PhysicsWorld::position(BodyId id) const {
    const b2Body* b = impl_->body(id);
    return b ? fromB2(b->GetPosition()) : Vec2{0.0f, 0.0f};
}

float PhysicsWorld::angle(BodyId id) const {
    const b2Body* b = impl_->body(id);
    return b ? b->GetAngle() : 0.0f;
}

void PhysicsWorld::setTransform(BodyId id, Vec2 position, float angle) {
    if (b2Body* b = impl_->body(id)) {
        b->SetTransform(toB2(position), angle);
        // Box2D does not wake a body when its transform is set, so a sleeping one moved into the
        // air would hang there.
        b->SetAwake(true);
    }
}

// A stale handle reads as angle 0 here, which does no harm because setTransform() ignores the
// handle too.
void PhysicsWorld::setPosition(BodyId id, Vec2 position) { setTransform(id, position, angle(id)); }
void PhysicsWorld::setAngle(BodyId id, float angle) { setTransform(id, position(id), angle); }

void PhysicsWorld::moveRotation(BodyId id, float angle) {
    BodySlot* slot = impl_->bodies.get(id);
    if (!slot) return;
    // Several calls before a step queue the body once, and the last angle wins.
    if (!slot->pendingRotation) impl_->rotating.push_back(id);
    slot->pendingRotation = angle;
}

Vec2 PhysicsWorld::linearVelocity(BodyId id) const {
    const b2Body* b = impl_->body(id);
    return b ? fromB2(b->GetLinearVelocity()) : Vec2{0.0f, 0.0f};
}

void PhysicsWorld::setLinearVelocity(BodyId id, Vec2 velocity) {
    if (b2Body* b = impl_->body(id)) b->SetLinearVelocity(toB2(velocity));
}

float PhysicsWorld::angularVelocity(BodyId id) const {
    const b2Body* b = impl_->body(id);
    return b ? b->GetAngularVelocity() : 0.0f;
}

void PhysicsWorld::setAngularVelocity(BodyId id, float velocity) {
    if (b2Body* b = impl_->body(id)) b->SetAngularVelocity(velocity);
}

void PhysicsWorld::applyLinearImpulse(BodyId id, Vec2 impulse) {
    // The true wakes a sleeping body; Box2D would ignore the impulse otherwise.
    if (b2Body* b = impl_->body(id)) b->ApplyLinearImpulseToCenter(toB2(impulse), true);
}

float PhysicsWorld::mass(BodyId id) const {
    const b2Body* b = impl_->body(id);
    return b ? b->GetMass() : 0.0f;
}

float PhysicsWorld::gravityScale(BodyId id) const {
    const b2Body* b = impl_->body(id);
    return b ? b->GetGravityScale() : 0.0f;
}

void PhysicsWorld::setGravityScale(BodyId id, float scale) {
    if (b2Body* b = impl_->body(id)) {
        b->SetGravityScale(scale);
        // A sleeping body is not simulated and would not react to the new scale.
        b->SetAwake(true);
    }
}

bool PhysicsWorld::fixedRotation(BodyId id) const {
    const b2Body* b = impl_->body(id);
    return b && b->IsFixedRotation();
}

void PhysicsWorld::setFixedRotation(BodyId id, bool fixed) {
    // Box2D also sets the body's spin to zero when this value changes.
    if (b2Body* b = impl_->body(id)) b->SetFixedRotation(fixed);
}

void PhysicsWorld::setDamping(BodyId id, float linear, float angular) {
    if (b2Body* b = impl_->body(id)) {
        b->SetLinearDamping(linear);
        b->SetAngularDamping(angular);
    }
}

bool PhysicsWorld::isAwake(BodyId id) const {
    const b2Body* b = impl_->body(id);
    return b && b->IsAwake();
}

void PhysicsWorld::wakeUp(BodyId id) {
    if (b2Body* b = impl_->body(id)) b->SetAwake(true);
}

void PhysicsWorld::putToSleep(BodyId id) {
    if (b2Body* b = impl_->body(id)) b->SetAwake(false);
}

bool PhysicsWorld::isEnabled(BodyId id) const {
    const b2Body* b = impl_->body(id);
    return b && b->IsEnabled();
}

void PhysicsWorld::setEnabled(BodyId id, bool enabled) {
    if (b2Body* b = impl_->body(id)) b->SetEnabled(enabled);
}

uint64_t PhysicsWorld::userData(BodyId id) const {
    const BodySlot* slot = impl_->bodies.get(id);
    return slot ? slot->userData : 0;
}

void PhysicsWorld::setUserData(BodyId id, uint64_t userData) {
    if (BodySlot* slot = impl_->bodies.get(id)) slot->userData = userData;
}

// --- Shapes ---

ShapeId PhysicsWorld::addBox(BodyId body, Vec2 halfSize, const ShapeDef& def) {
    const ShapeId id = impl_->addShape(body, ShapeKind::Box, def);
    if (id.isNull()) return id;
    b2PolygonShape box;
    // Offset and angle are built into the box's vertices. Zero or negative half sizes are raised
    // to the minimum, so (2, 0) becomes a thin slab instead of a degenerate hull.
    box.SetAsBox(std::max(halfSize.x, kMinExtent), std::max(halfSize.y, kMinExtent), toB2(def.offset), def.offsetAngle);
    impl_->attachSolid(id, box);
    return id;
}

ShapeId PhysicsWorld::addCircle(BodyId body, float radius, const ShapeDef& def) {
    const ShapeId id = impl_->addShape(body, ShapeKind::Circle, def);
    if (id.isNull()) return id;
    b2CircleShape circle;
    circle.m_p = toB2(def.offset);
    circle.m_radius = std::max(radius, kMinExtent);
    impl_->attachSolid(id, circle);
    return id;
}

ShapeId PhysicsWorld::addEdge(BodyId body, std::span<const Vec2> points, const ShapeDef& def) {
    const ShapeId id = impl_->addShape(body, ShapeKind::Edge, def);
    // A null id here means the body handle was stale. Too few points still give a valid id, and
    // setEdgePoints() can fill the edge later.
    if (id.isNull()) return id;
    impl_->rebuildEdge(id, *impl_->shapes.get(id), points);
    return id;
}

bool PhysicsWorld::setEdgePoints(ShapeId id, std::span<const Vec2> points) {
    ShapeSlot* slot = impl_->shapes.get(id);
    if (!slot || slot->kind != ShapeKind::Edge) return false;
    // Terrain rebuilds hand in unchanged outlines all the time; leaving those
    // alone also lets bodies resting on them fall asleep.
    if (std::ranges::equal(slot->sourcePoints, points)) return true;
    impl_->rebuildEdge(id, *slot, points);
    return true;
}

std::span<const Vec2> PhysicsWorld::edgePoints(ShapeId id) const {
    // The span looks into the slot's own vector, so don't keep it across a call that changes or
    // removes this shape.
    const ShapeSlot* slot = impl_->shapes.get(id);
    return slot ? std::span<const Vec2>(slot->sourcePoints) : std::span<const Vec2>{};
}

void PhysicsWorld::destroyShape(ShapeId id) { impl_->destroyShapeSlot(id); }
bool PhysicsWorld::contains(ShapeId id) const { return impl_->shapes.get(id) != nullptr; }
size_t PhysicsWorld::shapeCount() const { return impl_->shapes.size(); }

BodyId PhysicsWorld::bodyOf(ShapeId id) const {
    const ShapeSlot* slot = impl_->shapes.get(id);
    return slot ? slot->body : BodyId{};
}

ShapeKind PhysicsWorld::shapeKind(ShapeId id) const {
    const ShapeSlot* slot = impl_->shapes.get(id);
    return slot ? slot->kind : ShapeKind::Box;
}

bool PhysicsWorld::isTrigger(ShapeId id) const {
    const ShapeSlot* slot = impl_->shapes.get(id);
    return slot && slot->def.trigger;
}

float PhysicsWorld::friction(ShapeId id) const {
    const ShapeSlot* slot = impl_->shapes.get(id);
    return slot ? slot->def.friction : 0.0f;
}

void PhysicsWorld::setFriction(ShapeId id, float friction) {
    ShapeSlot* slot = impl_->shapes.get(id);
    if (!slot) return;
    // Recorded in the def too, for segments that a later edge rebuild creates. Box2D mixes
    // friction when a contact is made, so contacts that already exist keep their old value.
    slot->def.friction = friction;
    for (b2Fixture* fixture : slot->fixtures) fixture->SetFriction(friction);
}

float PhysicsWorld::restitution(ShapeId id) const {
    const ShapeSlot* slot = impl_->shapes.get(id);
    return slot ? slot->def.restitution : 0.0f;
}

void PhysicsWorld::setRestitution(ShapeId id, float restitution) {
    ShapeSlot* slot = impl_->shapes.get(id);
    if (!slot) return;
    slot->def.restitution = restitution;
    for (b2Fixture* fixture : slot->fixtures) fixture->SetRestitution(restitution);
}

float PhysicsWorld::density(ShapeId id) const {
    const ShapeSlot* slot = impl_->shapes.get(id);
    return slot ? slot->def.density : 0.0f;
}

void PhysicsWorld::setDensity(ShapeId id, float density) {
    ShapeSlot* slot = impl_->shapes.get(id);
    if (!slot) return;
    slot->def.density = density;
    // Edge fixtures are made with density 0 and add no mass, so for an edge the value is only
    // remembered for density().
    if (slot->kind == ShapeKind::Edge) return;
    for (b2Fixture* fixture : slot->fixtures) fixture->SetDensity(density);
    // Box2D does not update the body's mass on SetDensity by itself.
    impl_->body(slot->body)->ResetMassData();
}

uint64_t PhysicsWorld::userData(ShapeId id) const {
    const ShapeSlot* slot = impl_->shapes.get(id);
    return slot ? slot->def.userData : 0;
}

void PhysicsWorld::setUserData(ShapeId id, uint64_t userData) {
    if (ShapeSlot* slot = impl_->shapes.get(id)) slot->def.userData = userData;
}

// --- Queries ---

std::vector<ShapeId> PhysicsWorld::queryPoint(Vec2 point, const QueryFilter& filter) const {
    std::vector<ShapeId> found;
    const b2Vec2 p = toB2(point);
    b2AABB box;
    // A tiny box around the point collects the candidates, and TestPoint then decides exactly.
    box.lowerBound = p - b2Vec2(b2_epsilon, b2_epsilon);
    box.upperBound = p + b2Vec2(b2_epsilon, b2_epsilon);
    queryAabb(impl_->world, box, [&](b2Fixture* fixture) {
        if (passes(filter, fixture) && fixture->TestPoint(p)) found.push_back(box2d::shapeOf(fixture));
        return true;
    });
    sortUnique(found);
    return found;
}

std::optional<RayHit> PhysicsWorld::rayCast(Vec2 from, Vec2 to, const QueryFilter& filter) const {
    // Box2D needs a ray with a length; equal ends have no direction.
    if (from == to) return std::nullopt;

    class ClosestHit final : public b2RayCastCallback {
    public:
        explicit ClosestHit(const QueryFilter& filter) : filter_(filter) {}
        float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
            // In Box2D, -1 means to go on as if this fixture were not there, so the ray is not
            // shortened.
            if (!passes(filter_, fixture)) return -1.0f;
            // Fixtures arrive in no order of distance. Overwriting is right because each accepted
            // hit shortens the ray: after a hit at 0.6, only one nearer than that, say at 0.3, can
            // replace it.
            hit = RayHit{box2d::shapeOf(fixture), box2d::bodyOf(fixture->GetBody()), fromB2(point), fromB2(normal),
                         fraction};
            return fraction; // clip the ray: only closer hits are reported from here on
        }
        std::optional<RayHit> hit;

    private:
        const QueryFilter& filter_;
    };

    ClosestHit callback(filter);
    impl_->world.RayCast(&callback, toB2(from), toB2(to));
    return callback.hit;
}

std::vector<ShapeId> PhysicsWorld::queryBox(Vec2 lower, Vec2 upper, const QueryFilter& filter) const {
    std::vector<ShapeId> found;
    // The corners may come in any order: (3,1) and (1,4) give low (1,1) and high (3,4), so half
    // sizes 1 and 1.5 around the centre (2,2.5).
    const b2Vec2 low = b2Min(toB2(lower), toB2(upper));
    const b2Vec2 high = b2Max(toB2(lower), toB2(upper));
    b2PolygonShape probe;
    const b2Vec2 half = 0.5f * (high - low);
    // The probe is built in world coordinates, hence the identity transform below. The lower limit
    // keeps a box without width or height from collapsing into an invalid polygon.
    probe.SetAsBox(std::max(half.x, b2_epsilon), std::max(half.y, b2_epsilon), 0.5f * (low + high), 0.0f);
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    box.lowerBound = low;
    box.upperBound = high;
    queryAabb(impl_->world, box, [&](b2Fixture* fixture) {
        if (passes(filter, fixture) &&
            b2TestOverlap(fixture->GetShape(), 0, &probe, 0, fixture->GetBody()->GetTransform(), identity))
            found.push_back(box2d::shapeOf(fixture));
        return true;
    });
    sortUnique(found);
    return found;
}

// --- Debug view ---

std::vector<ShapeOutline> PhysicsWorld::debugOutlines() const {
    std::vector<ShapeOutline> outlines;
    impl_->shapes.forEach([&](ShapeId id, const ShapeSlot& slot) {
        b2Body* b = impl_->body(slot.body);
        // Skips disabled bodies and edges that have no segments.
        if (!b || !b->IsEnabled() || slot.fixtures.empty()) return;
        const b2Transform& xf = b->GetTransform();
        ShapeOutline outline;
        outline.shape = id;
        outline.body = slot.body;
        outline.kind = slot.kind;
        outline.bodyType = fromB2(b->GetType());
        outline.trigger = slot.def.trigger;
        outline.awake = b->IsAwake();
        switch (slot.kind) {
            case ShapeKind::Box: {
                const auto* box = static_cast<const b2PolygonShape*>(slot.fixtures.front()->GetShape());
                // The vertices already include the shape's offset and angle, so only the body's
                // transform is left to apply.
                for (int i = 0; i < box->m_count; ++i) outline.points.push_back(fromB2(b2Mul(xf, box->m_vertices[i])));
                outline.closed = true;
                break;
            }
            case ShapeKind::Circle: {
                const auto* circle = static_cast<const b2CircleShape*>(slot.fixtures.front()->GetShape());
                const b2Vec2 centre = b2Mul(xf, circle->m_p);
                for (int i = 0; i < kCircleOutlineSegments; ++i) {
                    // Step 6 of 24 is a quarter turn, straight above the centre. The angles are in
                    // world space, so the outline does not show the body's rotation.
                    const float turn = 2.0f * kPi * static_cast<float>(i) / kCircleOutlineSegments;
                    outline.points.push_back(fromB2(centre) + circle->m_radius * Vec2{std::cos(turn), std::sin(turn)});
                }
                outline.closed = true;
                break;
            }
            case ShapeKind::Edge:
                // Draws the merged points that collide, not the source points as given.
                for (const b2Vec2& point : slot.bodyPoints) outline.points.push_back(fromB2(b2Mul(xf, point)));
                break;
        }
        outlines.push_back(std::move(outline));
    });
    return outlines;
}

} // namespace eng
