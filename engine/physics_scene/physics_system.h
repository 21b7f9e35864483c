#pragma once
// Puts the physics world into the scene: rigid body and collider components
// register here; each physics step pushes moved transforms into the world (a
// static body only when its object or an ancestor moved since the last step),
// simulates, writes dynamic bodies' poses back to their objects and then calls
// the trigger and collision callbacks of the objects involved (after the
// simulation, so callbacks may spawn and destroy freely).
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"

namespace eng {

class Collider2D;
class RigidBody2D;

class PhysicsSystem final : public SceneSystem {
public:
    explicit PhysicsSystem(Vec2 gravity = {0.0f, -9.81f});
    ~PhysicsSystem() override;

    PhysicsWorld& world() { return world_; }
    const PhysicsWorld& world() const { return world_; }

    void physicsStep(Scene& scene, float dt) override;
    void objectDestroyed(SceneObject& object) override;

    // The body a collider on this object belongs to: its nearest rigid body, or
    // a static body of the object's own (made on first use).
    BodyId bodyFor(SceneObject& object, RigidBody2D** owner);
    void releaseStaticBody(SceneObject& object);

    // The collider objects under a world point (areas only; edges have none).
    SceneObject* pickAt(Vec2 worldPoint) const;
    std::vector<ShapeOutline> debugOutlines() const { return world_.debugOutlines(); }

    static uint64_t pack(Handle h) { return (uint64_t(h.index) << 32) | h.generation; }
    static Handle unpack(uint64_t v) { return Handle{uint32_t(v >> 32), uint32_t(v & 0xffffffffu)}; }

    // Bodies register so the step can sync them.
    void addBody(RigidBody2D* body);
    void removeBody(RigidBody2D* body);

    // How many times a step has read a static body's pose from its object;
    // static bodies whose objects did not move are not read.
    long staticPoseReads() const { return staticPoseReads_; }

private:
    struct StaticBody {
        Ref<SceneObject> object;
        BodyId body;
        Vec3 position;
        Quat rotation;
        uint64_t poseVersion; // the object's world pose version when last read
    };
    void syncStaticBodies();
    void removeStatic(size_t index);
    void deliver(Scene& scene, const ContactEvent& event);

    PhysicsWorld world_;
    std::vector<StaticBody> statics_;
    std::unordered_map<uint64_t, size_t> staticByObject_; // packed object handle -> index in statics_
    long staticPoseReads_ = 0;
    std::vector<Ref<RigidBody2D>> bodies_;
    bool pruneBodies_ = false; // some in bodies_ have gone
    std::vector<ContactEvent> pending_;
};

// The physics system of the scene the component lives in, or null.
PhysicsSystem* physicsOf(const Component& component);

} // namespace eng
