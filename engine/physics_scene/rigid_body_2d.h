#pragma once
// A rigid body on a scene object. Colliders on the object and on its children
// (down to the next rigid body) belong to it. Dynamic bodies write their pose
// back to the object after each physics step; moving the object by hand
// teleports the body.
#include <cstdint>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/physics/physics_world.h"

namespace eng {

class RigidBody2D : public Component {
public:
    std::string bodyType = "dynamic"; // "dynamic", "kinematic" or "static"
    float gravityScale = 1.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    bool fixedRotation = false;
    bool bullet = false;

    void describe(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    BodyId id() const { return body_; }
    bool isKinematic() const;
    void setKinematic(bool kinematic);
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float angularVelocity() const; // degrees per second
    void setAngularVelocity(float degreesPerSecond);
    // Turns to this angle (degrees) during the next physics step.
    void moveRotation(float degrees);
    float rotationDegrees() const;
    void wakeUp();
    void sleep();
    bool isAwake() const;
    void addImpulse(Vec2 impulse);

    // Used by the physics system.
    void pullPose(); // object moved by hand -> body
    void pushPose(); // body -> object
    void createBody();

private:
    PhysicsWorld* world() const;
    BodyId body_;
    Vec3 syncedPosition_{0.0f};
    float syncedAngle_ = 0.0f;
    uint64_t syncedVersion_ = 0; // the object's world pose version at the last sync
    Vec2 pushedPosition_{0.0f}; // the body's pose last written to the object
    float pushedAngle_ = 0.0f;
};

} // namespace eng
