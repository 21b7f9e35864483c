// Queries of the world: shapes under a point, the closest shape along a ray,
// shapes overlapping a box. Disabled bodies take part in none of them.
#include <algorithm>
#include <utility>

#include "engine/physics/box2d/physics_world_impl.h"

namespace eng {

using box2d::fromB2;
using box2d::toB2;

namespace {

// A null ignoreBody turns the body test off, so a default filter of that kind skips no body.
bool passes(const QueryFilter& filter, b2Fixture* fixture) {
    if (!filter.includeTriggers && fixture->IsSensor()) return false;
    if (!filter.ignoreBody.isNull() && box2d::bodyOf(fixture->GetBody()) == filter.ignoreBody) return false;
    return true;
}

void sortUnique(std::vector<ShapeId>& shapes) {
    // Generation breaks ties on index, so equal ids end up side by side, which std::unique needs.
    // Callers therefore get the shapes in id order, not by distance.
    auto less = [](ShapeId a, ShapeId b) {
        return a.index != b.index ? a.index < b.index : a.generation < b.generation;
    };
    std::sort(shapes.begin(), shapes.end(), less);
    shapes.erase(std::unique(shapes.begin(), shapes.end()), shapes.end());
}

} // namespace

std::vector<ShapeId> PhysicsWorld::queryPoint(Vec2 point, const QueryFilter& filter) const {
    std::vector<ShapeId> found;
    const b2Vec2 p = toB2(point);
    b2AABB box;
    box.lowerBound = p - b2Vec2(b2_epsilon, b2_epsilon);
    box.upperBound = p + b2Vec2(b2_epsilon, b2_epsilon);
    queryAabb(impl_->world, box, [&](b2Fixture* fixture) {
        // The tiny box just gathers candidates by their bounds; TestPoint decides. Edges have no
        // interior, so a point query does not find them.
        if (passes(filter, fixture) && fixture->TestPoint(p)) found.push_back(box2d::shapeOf(fixture));
        return true;
    });
    sortUnique(found);
    return found;
}

std::optional<RayHit> PhysicsWorld::rayCast(Vec2 from, Vec2 to, const QueryFilter& filter) const {
    // Box2D asserts on a ray of zero length.
    if (from == to) return std::nullopt;

    class ClosestHit final : public b2RayCastCallback {
    public:
        explicit ClosestHit(const QueryFilter& filter) : filter_(filter) {}
        float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
            // Minus one tells Box2D to pass over this fixture and leave the ray's length as it is.
            if (!passes(filter_, fixture)) return -1.0f;
            // Overwriting is right because each accepted hit shortens the ray: after a hit at 0.6,
            // a later report at 0.3 is nearer and replaces it.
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
    // The corners may come in any order: (3, 1) and (1, 4) become low (1, 1) and high (3, 4),
    // hence half size (1, 1.5) and centre (2, 2.5).
    const b2Vec2 low = b2Min(toB2(lower), toB2(upper));
    const b2Vec2 high = b2Max(toB2(lower), toB2(upper));
    b2PolygonShape probe;
    const b2Vec2 half = 0.5f * (high - low);
    probe.SetAsBox(std::max(half.x, b2_epsilon), std::max(half.y, b2_epsilon), 0.5f * (low + high), 0.0f);
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    box.lowerBound = low;
    box.upperBound = high;
    queryAabb(impl_->world, box, [&](b2Fixture* fixture) {
        // Bounds of a rotated shape can overlap the box while the shape itself does not, so the
        // exact test follows.
        if (passes(filter, fixture) &&
            b2TestOverlap(fixture->GetShape(), 0, &probe, 0, fixture->GetBody()->GetTransform(), identity))
            found.push_back(box2d::shapeOf(fixture));
        return true;
    });
    // An edge has one fixture per segment and is pushed once for each that overlaps.
    sortUnique(found);
    return found;
}

} // namespace eng
