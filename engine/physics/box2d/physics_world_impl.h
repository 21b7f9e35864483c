#pragma once
// Private to the physics backend: the state behind PhysicsWorld and what its
// files share. The world's code is split by concept:
//   physics_world_stepping.cpp  construction, gravity, the step, contact delivery
//   physics_world_bodies.cpp    creating, destroying and driving bodies
//   physics_world_shapes.cpp    boxes, circles and edges, their settings, the debug view
//   physics_world_queries.cpp   point, ray and box queries
#include <box2d/box2d.h>

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/slot_table.h"
#include "engine/physics/box2d/box2d_bridge.h"
#include "engine/physics/contact_ledger.h"
#include "engine/physics/physics_world.h"

namespace eng {

struct BodySlot {
    b2Body* body = nullptr;
    uint64_t userData = 0;
    std::vector<ShapeId> shapes;
    std::optional<float> pendingRotation;
};

struct ShapeSlot {
    BodyId body;
    ShapeKind kind = ShapeKind::Box;
    ShapeDef def;
    std::vector<b2Fixture*> fixtures; // one per segment for edges
    std::vector<Vec2> sourcePoints; // edge points as given, in the shape's frame
    std::vector<b2Vec2> bodyPoints; // the same placed on the body, duplicates merged
};

// Box2D reports fixture contacts; the ledger keeps them per shape pair.
class LedgerListener final : public b2ContactListener {
public:
    explicit LedgerListener(ContactLedger& ledger) : ledger_(ledger) {}
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

private:
    ContactLedger& ledger_;
};

// Runs `callback(b2Fixture*)` for every fixture whose bounds overlap the box;
// the callback answers whether to go on.
template <class Callback>
void queryAabb(const b2World& world, const b2AABB& box, Callback callback) {
    class Adapter final : public b2QueryCallback {
    public:
        explicit Adapter(Callback callback) : callback_(std::move(callback)) {}
        bool ReportFixture(b2Fixture* fixture) override { return callback_(fixture); }

    private:
        Callback callback_;
    };
    Adapter adapter(std::move(callback));
    world.QueryAABB(&adapter, box);
}

// Says that a call got an id whose body or shape is gone. The call is ignored
// either way; only debug builds say it, since a stale id is a caller's bug but
// never a danger.
void reportStaleId(const char* call, const char* kind, uint32_t index, uint32_t generation);

struct PhysicsWorld::Impl {
    // Declared before the world so Box2D never outlives its listener.
    ContactLedger ledger;
    LedgerListener listener{ledger};
    b2World world;
    SlotTable<BodyId, BodySlot> bodies;
    SlotTable<ShapeId, ShapeSlot> shapes;
    ContactHandler handler;
    std::vector<ContactEvent> events;
    std::vector<BodyId> rotating;
    std::vector<std::pair<BodyId, float>> spinToRestore;
    bool delivering = false;

    explicit Impl(Vec2 gravity);

    // Ids handed in by callers resolve through these: null for an empty or a
    // stale id, and a stale one is reported under the name of the call.
    BodySlot* liveBody(BodyId id, const char* call) {
        BodySlot* slot = bodies.get(id);
        if (!slot && !id.isNull()) reportStaleId(call, "body", id.index, id.generation);
        return slot;
    }
    b2Body* liveB2Body(BodyId id, const char* call) {
        const BodySlot* slot = liveBody(id, call);
        return slot ? slot->body : nullptr;
    }
    ShapeSlot* liveShape(ShapeId id, const char* call) {
        ShapeSlot* slot = shapes.get(id);
        if (!slot && !id.isNull()) reportStaleId(call, "shape", id.index, id.generation);
        return slot;
    }

    // The world's own lookups, silent: inside the world a gone body or shape is
    // an expected answer.
    b2Body* body(BodyId id) const {
        const BodySlot* slot = bodies.get(id);
        return slot ? slot->body : nullptr;
    }

    // --- shapes (physics_world_shapes.cpp) ---
    b2FixtureDef fixtureDef(ShapeId id, const ShapeDef& def, const b2Shape* shape) const;
    ShapeId addShape(BodyId bodyId, ShapeKind kind, const ShapeDef& def, const char* call);
    void attachSolid(ShapeId id, const b2Shape& shape);
    void placeEdgePoints(ShapeSlot& slot, std::span<const Vec2> points);
    void shapeSegment(const ShapeSlot& slot, size_t index, b2EdgeShape& edge) const;
    void wakeTouching(ShapeId id, b2Body* owner);
    void wakeAround(const ShapeSlot& slot, b2Body* owner);
    void rebuildEdge(ShapeId id, ShapeSlot& slot, std::span<const Vec2> points);
    void destroyShapeSlot(ShapeId id);

    // --- stepping and contacts (physics_world_stepping.cpp) ---
    std::optional<ContactSide> sideOf(ShapeId id) const;
    void applyPendingRotations(float dt);
    void restoreSpin();
    void deliverEvents();
};

} // namespace eng
