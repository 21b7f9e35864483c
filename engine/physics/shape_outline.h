#pragma once
// A shape's outline in world coordinates, for drawing colliders in a debug view.
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/body_def.h"
#include "engine/physics/physics_ids.h"
#include "engine/physics/shape_def.h"

namespace eng {

struct ShapeOutline {
    ShapeId shape{};
    BodyId body{};
    ShapeKind kind = ShapeKind::Box;
    BodyType bodyType = BodyType::Static;
    bool trigger = false;
    bool awake = false;
    bool closed = false; // boxes and circles are closed loops, edges open polylines
    std::vector<Vec2> points;
};

} // namespace eng
