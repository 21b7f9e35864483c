#pragma once
// The line through the previous and current finger positions of a touch cut, with the
// allowance its capsule overlap test gives a cell.
#include "engine/core/math.h"

namespace game {

struct TouchLineOverlapCheck {
    float a = 0.0f; // a*x + b*y + c = 0, (a, b) a unit normal
    float b = 0.0f;
    float c = 0.0f;
    float angle = 0.0f; // direction p1 -> p2 in degrees
    float dividend = 0.0f; // the cell size is divided by this in the overlap test

    TouchLineOverlapCheck() = default;
    TouchLineOverlapCheck(eng::Vec2 p1, eng::Vec2 p2);

    // Distance from p to the infinite line.
    float GetDistance(eng::Vec2 p) const;
    // The capsule's cell test: distance - radius - size / dividend < 0.
    bool Overlaps(eng::Vec2 p, float radius, float size) const;
};

} // namespace game
