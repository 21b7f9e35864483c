#pragma once
// Plain description of a rigid body to create. Angles are radians,
// counter-clockwise positive.
#include <cstdint>

#include "engine/core/math.h"

namespace eng {

enum class BodyType { Static, Kinematic, Dynamic };

struct BodyDef {
    BodyType type = BodyType::Static;
    Vec2 position{0.0f, 0.0f};
    float angle = 0.0f;
    Vec2 linearVelocity{0.0f, 0.0f};
    float angularVelocity = 0.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    float gravityScale = 1.0f;
    bool fixedRotation = false;
    bool allowSleep = true;
    bool awake = true;
    bool enabled = true;
    bool bullet = false; // continuous collision against other dynamic bodies
    uint64_t userData = 0;
};

} // namespace eng
