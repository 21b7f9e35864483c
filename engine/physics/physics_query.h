#pragma once
// Parameters and results of world queries.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/physics/physics_ids.h"

namespace eng {

struct QueryFilter {
    bool includeTriggers = true;
    BodyId ignoreBody{}; // e.g. the body casting the ray
};

struct RayHit {
    ShapeId shape{};
    BodyId body{};
    Vec2 point{0.0f, 0.0f};
    Vec2 normal{0.0f, 0.0f};
    float fraction = 0.0f; // along the ray, 0 at its start, 1 at its end
};

} // namespace eng
