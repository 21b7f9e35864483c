// Shapes: boxes, circles and edges on a body, edge rebuilds in place, the
// shape settings, and the debug view of every outline.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/physics/box2d/physics_world_impl.h"

namespace eng {

using box2d::fromB2;
using box2d::toB2;

namespace {

// Consecutive edge points closer than this are merged: a zero-length segment has
// no direction to collide with.
constexpr float kMinSegmentLengthSquared = 1e-4f * 1e-4f;
// Smallest box half size and circle radius Box2D can build a hull for.
constexpr float kMinExtent = b2_linearSlop;
// Corners lie 15 degrees apart.
constexpr int kCircleOutlineSegments = 24;

} // namespace

// The result points at the given shape without owning it. CreateFixture clones the shape, so
// callers may pass one from the stack as long as it lives until that call. The packed id in the
// user data leads from a fixture back to its ShapeSlot.
b2FixtureDef PhysicsWorld::Impl::fixtureDef(ShapeId id, const ShapeDef& def, const b2Shape* shape) const {
    b2FixtureDef fixture;
    fixture.shape = shape;
    fixture.friction = def.friction;
    fixture.restitution = def.restitution;
    fixture.density = def.density;
    fixture.isSensor = def.trigger;
    fixture.filter.categoryBits = def.layers;
    fixture.filter.maskBits = def.meetsLayers;
    fixture.userData.pointer = box2d::pack(id);
    return fixture;
}

// Registers the slot and lists it under its body, but creates no fixture; the caller adds those
// next through attachSolid or rebuildEdge. A null or stale body gives a null id, and nothing is
// registered.
ShapeId PhysicsWorld::Impl::addShape(BodyId bodyId, ShapeKind kind, const ShapeDef& def, const char* call) {
    BodySlot* owner = liveBody(bodyId, call);
    if (!owner) return {};
    ShapeSlot slot;
    slot.body = bodyId;
    slot.kind = kind;
    slot.def = def;
    const ShapeId id = shapes.add(std::move(slot));
    owner->shapes.push_back(id);
    return id;
}

// Needs an id that addShape has just returned, since neither the slot nor its body is checked for
// null here.
void PhysicsWorld::Impl::attachSolid(ShapeId id, const b2Shape& shape) {
    ShapeSlot& slot = *shapes.get(id);
    const b2FixtureDef def = fixtureDef(id, slot.def, &shape);
    slot.fixtures.push_back(body(slot.body)->CreateFixture(&def));
}

void PhysicsWorld::Impl::placeEdgePoints(ShapeSlot& slot, std::span<const Vec2> points) {
    const b2Rot rotation(slot.def.offsetAngle);
    const b2Vec2 offset = toB2(slot.def.offset);
    // Kept exactly as given, because setEdgePoints compares new input with these and not with the
    // placed points.
    slot.sourcePoints.assign(points.begin(), points.end());
    slot.bodyPoints.clear();
    for (Vec2 point : points) {
        // Turn first, then shift: with a quarter turn and offset (2, 0), the point (1, 0) goes to
        // (0, 1) and ends at (2, 1).
        const b2Vec2 placed = b2Mul(rotation, toB2(point)) + offset;
        // The distance is taken to the last point kept, not to the previous input. With points at
        // 0, 0.00006 and 0.00012 on a line, the second is dropped and the third stays, so a run of
        // tiny steps still advances.
        if (!slot.bodyPoints.empty() && b2DistanceSquared(placed, slot.bodyPoints.back()) < kMinSegmentLengthSquared)
            continue;
        slot.bodyPoints.push_back(placed);
    }
    // One point alone makes no segment. Clearing it leaves two cases for the users of bodyPoints:
    // empty, or at least one segment.
    if (slot.bodyPoints.size() < 2) slot.bodyPoints.clear();
}

// Needs at least two placed points and an index below the segment count, which is one less than
// the point count.
void PhysicsWorld::Impl::shapeSegment(const ShapeSlot& slot, size_t index, b2EdgeShape& edge) const {
    const std::vector<b2Vec2>& p = slot.bodyPoints;
    const size_t last = p.size() - 1;
    if (!slot.def.oneSidedEdge) {
        edge.SetTwoSided(p[index], p[index + 1]);
        return;
    }
    // The neighbours smooth the junctions; open ends continue straight on.
    const b2Vec2 before = index > 0 ? p[index - 1] : 2.0f * p[0] - p[1];
    // For points (0, 0), (1, 0), (1, 1), segment 0 gets the made-up neighbour (-1, 0) before it
    // and the real (1, 1) after it. Segment 1 gets the real (0, 0) before it and the made-up (1,
    // 2) after it.
    const b2Vec2 after = index + 1 < last ? p[index + 2] : 2.0f * p[last] - p[last - 1];
    edge.SetOneSided(before, p[index], p[index + 1], after);
}

// Wakes the bodies whose contact with this shape is touching right now.
void PhysicsWorld::Impl::wakeTouching(ShapeId id, b2Body* owner) {
    const uintptr_t word = box2d::pack(id);
    // The list also holds contacts whose bounds merely overlap, hence the touching test. Either
    // fixture of a contact may belong to this shape, so both are compared with the packed id.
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
void PhysicsWorld::Impl::wakeAround(const ShapeSlot& slot, b2Body* owner) {
    if (slot.bodyPoints.empty()) return;
    const b2Transform& xf = owner->GetTransform();
    b2AABB box;
    // Starting from a real point keeps the world origin out of the box when the outline lies far
    // from it.
    box.lowerBound = box.upperBound = b2Mul(xf, slot.bodyPoints.front());
    for (const b2Vec2& point : slot.bodyPoints) {
        const b2Vec2 world = b2Mul(xf, point);
        box.lowerBound = b2Min(box.lowerBound, world);
        box.upperBound = b2Max(box.upperBound, world);
    }
    queryAabb(world, box, [owner](b2Fixture* fixture) {
        b2Body* other = fixture->GetBody();
        if (other != owner) other->SetAwake(true);
        return true;
    });
}

// Shared by addEdge, where the slot has no fixtures yet, and setEdgePoints. Fixture i stands for
// segment i throughout. Going from four segments to two reshapes two fixtures and destroys two;
// going from two to four reshapes two and creates two.
void PhysicsWorld::Impl::rebuildEdge(ShapeId id, ShapeSlot& slot, std::span<const Vec2> points) {
    b2Body* owner = body(slot.body);
    const bool inWorld = owner->IsEnabled();
    // Must come before the reshaping, while the contacts still describe the old outline. Otherwise
    // a body asleep on ground that moves away would stay asleep in the air. A disabled body has no
    // contacts, so there is nobody to wake.
    if (inWorld) wakeTouching(id, owner);
    placeEdgePoints(slot, points);

    const size_t segments = slot.bodyPoints.empty() ? 0 : slot.bodyPoints.size() - 1;
    const size_t reused = std::min(segments, slot.fixtures.size());
    // Reshaping fixtures in place keeps their contacts, and with them the
    // impulses that hold a resting body still.
    for (size_t i = 0; i < reused; ++i) shapeSegment(slot, i, *static_cast<b2EdgeShape*>(slot.fixtures[i]->GetShape()));
    // Removing from the back keeps the remaining fixtures matched to their segment numbers.
    while (slot.fixtures.size() > segments) {
        owner->DestroyFixture(slot.fixtures.back());
        slot.fixtures.pop_back();
    }
    // The fixture count equals the reused count by now, so this adds just the segments that have
    // no fixture yet.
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
    // Uses the new bodyPoints, so it reaches bodies that had no contact with the old outline and
    // that wakeTouching could not find.
    if (inWorld) wakeAround(slot, owner);
}

// Fixtures go first, while the slot still holds their pointers, then the body's list entry, then
// the slot. A null or stale id is passed over without a report, as is a body that is already gone.
void PhysicsWorld::Impl::destroyShapeSlot(ShapeId id) {
    ShapeSlot* slot = shapes.get(id);
    if (!slot) return;
    if (b2Body* owner = body(slot->body)) {
        for (b2Fixture* fixture : slot->fixtures) owner->DestroyFixture(fixture);
    }
    if (BodySlot* owner = bodies.get(slot->body)) std::erase(owner->shapes, id);
    shapes.remove(id);
}

ShapeId PhysicsWorld::addBox(BodyId body, Vec2 halfSize, const ShapeDef& def) {
    const ShapeId id = impl_->addShape(body, ShapeKind::Box, def, "addBox");
    if (id.isNull()) return id;
    b2PolygonShape box;
    // Sizes below the minimum, zero and negative ones included, are raised to it, while the stored
    // def stays as given. The offset and angle go into the vertices, so the fixture's shape is
    // already in the body's frame.
    box.SetAsBox(std::max(halfSize.x, kMinExtent), std::max(halfSize.y, kMinExtent), toB2(def.offset), def.offsetAngle);
    impl_->attachSolid(id, box);
    return id;
}

ShapeId PhysicsWorld::addCircle(BodyId body, float radius, const ShapeDef& def) {
    const ShapeId id = impl_->addShape(body, ShapeKind::Circle, def, "addCircle");
    if (id.isNull()) return id;
    b2CircleShape circle;
    // The offset angle plays no part, since turning a circle about its own centre changes nothing.
    circle.m_p = toB2(def.offset);
    circle.m_radius = std::max(radius, kMinExtent);
    impl_->attachSolid(id, circle);
    return id;
}

// Fewer than two distinct points still give a valid id, for a shape without fixtures. It collides
// with nothing until setEdgePoints hands it a usable outline.
ShapeId PhysicsWorld::addEdge(BodyId body, std::span<const Vec2> points, const ShapeDef& def) {
    const ShapeId id = impl_->addShape(body, ShapeKind::Edge, def, "addEdge");
    if (id.isNull()) return id;
    impl_->rebuildEdge(id, *impl_->shapes.get(id), points);
    return id;
}

// True means the shape now has these points, whether or not anything had to be rebuilt. False
// means the id is null or stale, or names a box or circle.
bool PhysicsWorld::setEdgePoints(ShapeId id, std::span<const Vec2> points) {
    ShapeSlot* slot = impl_->liveShape(id, "setEdgePoints");
    if (!slot || slot->kind != ShapeKind::Edge) return false;
    // Terrain rebuilds hand in unchanged outlines all the time; leaving those
    // alone also lets bodies resting on them fall asleep.
    if (std::ranges::equal(slot->sourcePoints, points)) return true;
    impl_->rebuildEdge(id, *slot, points);
    return true;
}

// The span looks into the slot's own storage, so copy the points before changing the outline or
// destroying the shape. Boxes and circles give an empty span, the same as a stale id.
std::span<const Vec2> PhysicsWorld::edgePoints(ShapeId id) const {
    const ShapeSlot* slot = impl_->liveShape(id, "edgePoints");
    return slot ? std::span<const Vec2>(slot->sourcePoints) : std::span<const Vec2>{};
}

void PhysicsWorld::destroyShape(ShapeId id) { impl_->destroyShapeSlot(id); }
bool PhysicsWorld::contains(ShapeId id) const { return impl_->shapes.get(id) != nullptr; }
size_t PhysicsWorld::shapeCount() const { return impl_->shapes.size(); }

BodyId PhysicsWorld::bodyOf(ShapeId id) const {
    const ShapeSlot* slot = impl_->liveShape(id, "bodyOf");
    return slot ? slot->body : BodyId{};
}

ShapeKind PhysicsWorld::shapeKind(ShapeId id) const {
    const ShapeSlot* slot = impl_->liveShape(id, "shapeKind");
    // A stale id also answers Box; contains tells the two cases apart.
    return slot ? slot->kind : ShapeKind::Box;
}

bool PhysicsWorld::isTrigger(ShapeId id) const {
    const ShapeSlot* slot = impl_->liveShape(id, "isTrigger");
    return slot && slot->def.trigger;
}

float PhysicsWorld::friction(ShapeId id) const {
    const ShapeSlot* slot = impl_->liveShape(id, "friction");
    return slot ? slot->def.friction : 0.0f;
}

void PhysicsWorld::setFriction(ShapeId id, float friction) {
    ShapeSlot* slot = impl_->liveShape(id, "setFriction");
    if (!slot) return;
    // The def must follow the fixtures, because rebuildEdge creates later segments from it.
    // Setting the fixtures alone would leave new segments with the old friction.
    slot->def.friction = friction;
    for (b2Fixture* fixture : slot->fixtures) fixture->SetFriction(friction);
}

float PhysicsWorld::restitution(ShapeId id) const {
    const ShapeSlot* slot = impl_->liveShape(id, "restitution");
    return slot ? slot->def.restitution : 0.0f;
}

void PhysicsWorld::setRestitution(ShapeId id, float restitution) {
    ShapeSlot* slot = impl_->liveShape(id, "setRestitution");
    if (!slot) return;
    // Stored for segments created later, as with friction.
    slot->def.restitution = restitution;
    for (b2Fixture* fixture : slot->fixtures) fixture->SetRestitution(restitution);
}

float PhysicsWorld::density(ShapeId id) const {
    const ShapeSlot* slot = impl_->liveShape(id, "density");
    return slot ? slot->def.density : 0.0f;
}

void PhysicsWorld::setDensity(ShapeId id, float density) {
    ShapeSlot* slot = impl_->liveShape(id, "setDensity");
    if (!slot) return;
    slot->def.density = density;
    // Edge fixtures are created with density zero, so for edges the value is just remembered and
    // read back by density.
    if (slot->kind == ShapeKind::Edge) return;
    for (b2Fixture* fixture : slot->fixtures) fixture->SetDensity(density);
    // SetDensity leaves the body's mass alone; without this call the body would go on moving with
    // its old mass.
    impl_->body(slot->body)->ResetMassData();
}

uint64_t PhysicsWorld::userData(ShapeId id) const {
    const ShapeSlot* slot = impl_->liveShape(id, "userData");
    return slot ? slot->def.userData : 0;
}

void PhysicsWorld::setUserData(ShapeId id, uint64_t userData) {
    // No fixture needs touching: sideOf reads the value from the def when contact events are
    // collected.
    if (ShapeSlot* slot = impl_->liveShape(id, "setUserData")) slot->def.userData = userData;
}

std::vector<ShapeOutline> PhysicsWorld::debugOutlines() const {
    std::vector<ShapeOutline> outlines;
    impl_->shapes.forEach([&](ShapeId id, const ShapeSlot& slot) {
        b2Body* b = impl_->body(slot.body);
        // Also skips edges whose points merged to nothing, and protects the front() calls below.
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
                // The cast relies on kind: addBox attaches one polygon and addCircle one circle,
                // and a slot's kind is not changed afterwards.
                const auto* box = static_cast<const b2PolygonShape*>(slot.fixtures.front()->GetShape());
                for (int i = 0; i < box->m_count; ++i) outline.points.push_back(fromB2(b2Mul(xf, box->m_vertices[i])));
                outline.closed = true;
                break;
            }
            case ShapeKind::Circle: {
                const auto* circle = static_cast<const b2CircleShape*>(slot.fixtures.front()->GetShape());
                const b2Vec2 centre = b2Mul(xf, circle->m_p);
                for (int i = 0; i < kCircleOutlineSegments; ++i) {
                    // Corner 6 of 24 is a quarter turn, which puts it at the centre plus (0,
                    // radius).
                    const float turn = 2.0f * kPi * static_cast<float>(i) / kCircleOutlineSegments;
                    outline.points.push_back(fromB2(centre) + circle->m_radius * Vec2{std::cos(turn), std::sin(turn)});
                }
                outline.closed = true;
                break;
            }
            case ShapeKind::Edge:
                // Draws the placed points that collide, not the source points, so merged
                // duplicates do not show.
                for (const b2Vec2& point : slot.bodyPoints) outline.points.push_back(fromB2(b2Mul(xf, point)));
                break;
        }
        outlines.push_back(std::move(outline));
    });
    return outlines;
}

} // namespace eng
