#pragma once
// Private to the physics backend, like everything in this folder. Converts
// between the engine's plain types and Box2D's, and packs handles into the
// user-data words Box2D carries for us.
#include <box2d/box2d.h>

#include <cstdint>

#include "engine/core/math.h"
#include "engine/physics/body_def.h"
#include "engine/physics/physics_ids.h"

namespace eng::box2d {

inline b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 fromB2(b2Vec2 v) { return {v.x, v.y}; }

inline b2BodyType toB2(BodyType type) {
    switch (type) {
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Dynamic:
            return b2_dynamicBody;
    }
    return b2_staticBody;
}

inline BodyType fromB2(b2BodyType type) {
    switch (type) {
        case b2_staticBody:
            return BodyType::Static;
        case b2_kinematicBody:
            return BodyType::Kinematic;
        case b2_dynamicBody:
            return BodyType::Dynamic;
    }
    return BodyType::Static;
}

static_assert(sizeof(uintptr_t) >= sizeof(uint64_t), "handles are packed into Box2D's user-data words");

template <class Id>
uintptr_t pack(Id id) {
    return static_cast<uintptr_t>((uint64_t{id.index} << 32) | id.generation);
}

template <class Id>
Id unpack(uintptr_t word) {
    const uint64_t bits = word;
    return Id{static_cast<uint32_t>(bits >> 32), static_cast<uint32_t>(bits & 0xFFFFFFFFu)};
}

inline ShapeId shapeOf(b2Fixture* fixture) { return unpack<ShapeId>(fixture->GetUserData().pointer); }
inline BodyId bodyOf(b2Body* body) { return unpack<BodyId>(body->GetUserData().pointer); }

} // namespace eng::box2d
