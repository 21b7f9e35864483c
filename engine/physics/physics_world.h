#pragma once
// A 2D physics world of rigid bodies and their shapes, addressed by
// generation-checked handles. Everything goes in and out as plain data; a call
// with a stale handle does nothing and a getter answers with a neutral value.
//
// Units are world units and seconds, angles radians, counter-clockwise positive.
// Contact events are gathered during step() and handed to the contact handler
// only after the simulation has finished, so the handler may create, destroy,
// disable or move bodies and shapes freely (see contact_event.h).
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/body_def.h"
#include "engine/physics/contact_event.h"
#include "engine/physics/physics_ids.h"
#include "engine/physics/physics_query.h"
#include "engine/physics/shape_def.h"
#include "engine/physics/shape_outline.h"

namespace eng {

class PhysicsWorld {
public:
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    explicit PhysicsWorld(Vec2 gravity = {0.0f, -9.81f});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- World ---
    void setGravity(Vec2 gravity);
    Vec2 gravity() const;
    // Advances the simulation, then delivers the step's contact events.
    // A call from inside the contact handler is refused; dt <= 0 does nothing.
    void step(float dt);
    void setContactHandler(ContactHandler handler);

    // --- Bodies ---
    BodyId createBody(const BodyDef& def);
    // Destroys the body and all its shapes.
    void destroyBody(BodyId body);
    bool contains(BodyId body) const;
    size_t bodyCount() const;
    std::vector<ShapeId> shapesOf(BodyId body) const;

    BodyType bodyType(BodyId body) const;
    void setBodyType(BodyId body, BodyType type); // the kinematic switch

    Vec2 position(BodyId body) const;
    float angle(BodyId body) const;
    // Teleports: no velocity is derived from the jump.
    void setTransform(BodyId body, Vec2 position, float angle);
    void setPosition(BodyId body, Vec2 position);
    void setAngle(BodyId body, float angle);
    // Turns the body to this angle during the next step, by the shortest way,
    // sweeping through contacts on the way; its own spin is kept.
    void moveRotation(BodyId body, float angle);

    Vec2 linearVelocity(BodyId body) const;
    void setLinearVelocity(BodyId body, Vec2 velocity);
    float angularVelocity(BodyId body) const;
    void setAngularVelocity(BodyId body, float velocity);
    void applyLinearImpulse(BodyId body, Vec2 impulse); // at the centre of mass
    float mass(BodyId body) const;

    float gravityScale(BodyId body) const;
    void setGravityScale(BodyId body, float scale);
    bool fixedRotation(BodyId body) const;
    void setFixedRotation(BodyId body, bool fixed);
    void setDamping(BodyId body, float linear, float angular);

    bool isAwake(BodyId body) const;
    void wakeUp(BodyId body);
    void putToSleep(BodyId body); // also stops it
    // A disabled body's shapes leave the world: no contacts, no queries.
    bool isEnabled(BodyId body) const;
    void setEnabled(BodyId body, bool enabled);

    uint64_t userData(BodyId body) const;
    void setUserData(BodyId body, uint64_t userData);

    // --- Shapes ---
    // Whether a shape is a trigger is fixed when it is added.
    ShapeId addBox(BodyId body, Vec2 halfSize, const ShapeDef& def = {});
    ShapeId addCircle(BodyId body, float radius, const ShapeDef& def = {});
    // An open polyline through the points, in the shape's frame (the def's
    // offset places it on the body). Fewer than two points make an empty edge.
    ShapeId addEdge(BodyId body, std::span<const Vec2> points, const ShapeDef& def = {});
    // Replaces an edge's points. Cheap enough to run several times per frame:
    // segments are rebuilt in place, so bodies resting on the edge keep their
    // contacts. Bodies touching the old or the new outline are woken. Returns
    // false for a stale handle or a shape that is not an edge.
    bool setEdgePoints(ShapeId shape, std::span<const Vec2> points);
    std::span<const Vec2> edgePoints(ShapeId shape) const;
    void destroyShape(ShapeId shape);
    bool contains(ShapeId shape) const;
    size_t shapeCount() const;

    BodyId bodyOf(ShapeId shape) const;
    ShapeKind shapeKind(ShapeId shape) const;
    bool isTrigger(ShapeId shape) const;
    float friction(ShapeId shape) const;
    void setFriction(ShapeId shape, float friction);
    float restitution(ShapeId shape) const;
    void setRestitution(ShapeId shape, float restitution);
    float density(ShapeId shape) const;
    void setDensity(ShapeId shape, float density);
    uint64_t userData(ShapeId shape) const;
    void setUserData(ShapeId shape, uint64_t userData);

    // --- Queries (enabled bodies only) ---
    // Shapes with an area containing the point; edges have none.
    std::vector<ShapeId> queryPoint(Vec2 point, const QueryFilter& filter = {}) const;
    // The closest shape crossed by the segment from..to.
    std::optional<RayHit> rayCast(Vec2 from, Vec2 to, const QueryFilter& filter = {}) const;
    // Shapes overlapping the box (exact test, not just their bounds).
    std::vector<ShapeId> queryBox(Vec2 lower, Vec2 upper, const QueryFilter& filter = {}) const;

    // --- Debug view ---
    // Every enabled shape's outline in world coordinates.
    std::vector<ShapeOutline> debugOutlines() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace eng
