#include "game/terrain/TouchLineOverlapCheck.h"

#include <cmath>

#include "game/terrain/VectorEx.h"

namespace game {

TouchLineOverlapCheck::TouchLineOverlapCheck(eng::Vec2 p1, eng::Vec2 p2) {
    // The same implicit line as the clip geometry's, plus the cell allowance.
    const VectorEx::Line line(p1, p2);
    a = line.a;
    b = line.b;
    c = line.c;
    angle = line.angle;
    const float dx = p2.x - p1.x;
    const float dy = p2.y - p1.y;
    // A horizontal move divides by zero on purpose: the infinite slope takes the
    // second branch like any rising one.
    const float phi = dx / dy < 0.0f ? angle : -angle;
    dividend = std::fabs(std::cos((phi + 45.0f) * eng::kDegToRad) * 0.71428573f);
}

float TouchLineOverlapCheck::GetDistance(eng::Vec2 p) const { return std::fabs(c + (p.x * a + p.y * b)); }

bool TouchLineOverlapCheck::Overlaps(eng::Vec2 p, float radius, float size) const {
    return GetDistance(p) - radius - size / dividend < 0.0f;
}

} // namespace game
