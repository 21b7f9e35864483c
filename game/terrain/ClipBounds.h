#pragma once
// Axis-aligned box around a clip outline, world units of the terrain-local frame.
#include "engine/core/math.h"

namespace game {

struct ClipBounds {
    eng::Vec2 lowerPoint{0.0f, 0.0f}; // minimum x, minimum y
    eng::Vec2 upperPoint{0.0f, 0.0f}; // maximum x, maximum y
};

} // namespace game
