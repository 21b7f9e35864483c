#pragma once
// Colliders: boxes, circles and edge polylines, solid or triggers. A collider
// joins the nearest rigid body above it; without one its object gets a static
// body. Hiding or destroying the object takes its colliders out of the world.
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/physics/physics_world.h"

namespace eng {

class Collider2D : public Component {
public:
    bool isTrigger = false;
    float friction = 0.4f;
    float restitution = 0.0f;
    float density = 1.0f;
    Vec2 offset{0.0f};
    // Layer bits: a trigger that only cares for one kind of object meets only its
    // layer, so it never pairs with the ground (see ShapeDef).
    std::int32_t layers = 1;
    std::int32_t meetsLayers = 0xFFFF;

    void describe(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    ShapeId shape() const { return shape_; }
    // Rebuilds the shape (after a size change, or after the body appeared).
    void rebuild();

protected:
    virtual ShapeId createShape(PhysicsWorld& world, BodyId body, const ShapeDef& def, Vec2 scale) = 0;
    PhysicsWorld* world() const;
    ShapeId shape_;

private:
    void destroyShape();
};

class BoxCollider2D final : public Collider2D {
public:
    Vec2 size{1.0f};
    void describe(FieldVisitor& v) override;

protected:
    ShapeId createShape(PhysicsWorld& world, BodyId body, const ShapeDef& def, Vec2 scale) override;
};

class CircleCollider2D final : public Collider2D {
public:
    float radius = 0.5f;
    void describe(FieldVisitor& v) override;

protected:
    ShapeId createShape(PhysicsWorld& world, BodyId body, const ShapeDef& def, Vec2 scale) override;
};

class EdgeCollider2D final : public Collider2D {
public:
    void describe(FieldVisitor& v) override;
    const std::vector<Vec2>& points() const { return points_; }
    // Replaces the polyline (object-local points); cheap, keeps resting bodies still.
    void setPoints(const std::vector<Vec2>& points);

protected:
    ShapeId createShape(PhysicsWorld& world, BodyId body, const ShapeDef& def, Vec2 scale) override;

private:
    std::vector<Vec2> points_;
    std::vector<Vec2> scratch_;
};

class ComponentRegistry;
void registerPhysicsComponents(ComponentRegistry& registry);

} // namespace eng
