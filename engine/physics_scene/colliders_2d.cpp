/*
 * Turns collider components into shapes in the physics world. Each shape is made in rebuild, which
 * asks the physics system for the body to join, works out where the collider's object sits in that
 * body's frame, and passes a filled-in ShapeDef to the subclass's createShape. Disabling or
 * destroying the component takes the shape out again. The shape carries the collider's packed
 * handle, which is how contacts and point queries find their way back to the component.
 */
#include "engine/physics_scene/colliders_2d.h"

#include <cmath>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/component_registry.h"
#include "engine/physics_scene/physics_system.h"
#include "engine/physics_scene/rigid_body_2d.h"

namespace eng {

namespace {

struct RelativePose {
    Vec2 position{0.0f};
    float angle = 0.0f;
    // The object's whole world scale, not its scale relative to the body: position is already a
    // difference in world units, so only the collider's own size and offset are multiplied by it.
    Vec2 scale{1.0f};
};

float zAngle(Quat q) { return glm::eulerAngles(q).z; }

Vec2 rotate(Vec2 v, float a) {
    float c = std::cos(a), s = std::sin(a);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// Where the collider's object sits in its body's frame.
RelativePose poseInBody(const SceneObject& object, const RigidBody2D* owner) {
    RelativePose pose;
    pose.scale = Vec2(object.worldScale());
    // Without a rigid body, or on the rigid body's own object, the two frames coincide and only
    // the scale matters.
    if (!owner || &owner->object() == &object) return pose;
    const SceneObject& body = owner->object();
    float bodyAngle = zAngle(body.rotation());
    // Undoing the body's rotation takes the world difference into the body's axes. With the body
    // at (10, 0) turned 90 degrees and the object at (10, 2), the difference (0, 2) becomes (2,
    // 0).
    pose.position = rotate(Vec2(object.position() - body.position()), -bodyAngle);
    pose.angle = zAngle(object.rotation()) - bodyAngle;
    return pose;
}

} // namespace

void Collider2D::describe(FieldVisitor& v) {
    v("isTrigger", isTrigger);
    v("friction", friction);
    v("restitution", restitution);
    v("density", density);
    v("offset", offset);
    v("layers", layers);
    v("meetsLayers", meetsLayers);
}

PhysicsWorld* Collider2D::world() const {
    PhysicsSystem* p = physicsOf(*this);
    return p ? &p->world() : nullptr;
}

void Collider2D::onEnable() { rebuild(); }

void Collider2D::onDisable() { destroyShape(); }

void Collider2D::onDestroy() { destroyShape(); }

void Collider2D::destroyShape() {
    PhysicsSystem* p = physicsOf(*this);
    // The null check lets onDestroy follow onDisable: the second call finds nothing left to do.
    if (!p || shape_.isNull()) return;
    p->world().destroyShape(shape_);
    shape_ = {};
    // Must come after the shape is gone, because the static body is released only once it has no
    // shapes.
    p->releaseStaticBody(object());
}

void Collider2D::rebuild() {
    PhysicsSystem* p = physicsOf(*this);
    if (!p) return;
    if (!shape_.isNull()) {
        p->world().destroyShape(shape_);
        shape_ = {};
    }
    RigidBody2D* owner = nullptr;
    // This call also fills in owner, so it has to run before poseInBody. It may create the body on
    // the spot.
    BodyId body = p->bodyFor(object(), &owner);
    RelativePose pose = poseInBody(object(), owner);
    ShapeDef def;
    // The offset is in the object's own axes, so it is scaled first and then turned. An offset of
    // (1, 0) at scale 2 on an object turned 90 degrees adds (0, 2).
    def.offset = pose.position + rotate(offset * pose.scale, pose.angle);
    def.offsetAngle = pose.angle;
    def.friction = friction;
    def.restitution = restitution;
    def.density = density;
    def.trigger = isTrigger;
    // Only the low 16 bits count: 0x10002 ends up as layer bits 0x0002.
    def.layers = static_cast<uint16_t>(layers & 0xFFFF);
    def.meetsLayers = static_cast<uint16_t>(meetsLayers & 0xFFFF);
    def.userData = PhysicsSystem::pack(handle());
    shape_ = createShape(p->world(), body, def, pose.scale);
}

void BoxCollider2D::describe(FieldVisitor& v) {
    Collider2D::describe(v);
    v("size", size);
}

ShapeId BoxCollider2D::createShape(PhysicsWorld& world, BodyId body, const ShapeDef& def, Vec2 scale) {
    // The world is given half sizes, and abs keeps mirrored objects valid: size (2, 1) at scale
    // (-3, 1) gives (3, 0.5).
    return world.addBox(body, glm::abs(size * scale) * 0.5f, def);
}

void CircleCollider2D::describe(FieldVisitor& v) {
    Collider2D::describe(v);
    v("radius", radius);
}

ShapeId CircleCollider2D::createShape(PhysicsWorld& world, BodyId body, const ShapeDef& def, Vec2 scale) {
    // A circle cannot stretch into an ellipse, so the larger axis decides: radius 0.5 at scale (2,
    // -3) gives 1.5.
    return world.addCircle(body, radius * std::max(std::abs(scale.x), std::abs(scale.y)), def);
}

void EdgeCollider2D::describe(FieldVisitor& v) {
    Collider2D::describe(v);
    v("points", points_);
}

ShapeId EdgeCollider2D::createShape(PhysicsWorld& world, BodyId body, const ShapeDef& def, Vec2 scale) {
    // Offset and scale go into the points; the def's offset already holds the collider offset.
    ShapeDef edgeDef = def;
    // Takes the collider offset out again, leaving just the object's position in the body's frame.
    // Otherwise it would count twice, as the points below include it.
    edgeDef.offset = def.offset - rotate(offset * scale, def.offsetAngle);
    scratch_.resize(points_.size());
    for (size_t i = 0; i < points_.size(); ++i) scratch_[i] = (points_[i] + offset) * scale;
    return world.addEdge(body, scratch_, edgeDef);
}

void EdgeCollider2D::setPoints(const std::vector<Vec2>& points) {
    points_ = points;
    PhysicsWorld* w = world();
    // With no shape yet the points are just stored, and the next rebuild picks them up.
    if (!w || shape_.isNull()) return;
    Vec2 scale(object().worldScale());
    scratch_.resize(points_.size());
    // Has to match the conversion in createShape, or the line would jump when its points are
    // replaced.
    for (size_t i = 0; i < points_.size(); ++i) scratch_[i] = (points_[i] + offset) * scale;
    w->setEdgePoints(shape_, scratch_);
}

void registerPhysicsComponents(ComponentRegistry& registry) {
    registry.add<RigidBody2D>("RigidBody2D");
    registry.add<BoxCollider2D>("BoxCollider2D");
    registry.add<CircleCollider2D>("CircleCollider2D");
    registry.add<EdgeCollider2D>("EdgeCollider2D");
}

} // namespace eng
