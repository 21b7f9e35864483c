/*
 * Turns a circle or a capsule into a ring of integer points, and gives the matching boxes and cell
 * test in the same terrain-local frame. Both outlines step an angle in degrees by a negative
 * amount, so the rings run clockwise, and convert each point to integer units last.
 */
#include "game/terrain/ClipOutlines.h"

#include <algorithm>
#include <cmath>

#include "game/terrain/VectorEx.h"

namespace game {
namespace {

IntPoint pointOnCircle(eng::Vec2 center, float radius, float degrees) {
    const float radians = degrees * eng::kDegToRad;
    return VectorEx::ToVector2i({center.x + std::cos(radians) * radius, center.y + std::sin(radians) * radius});
}

} // namespace

void BuildCircleOutline(eng::Vec2 center, float radius, std::int32_t segmentCount, Polygon& out) {
    out.clear();
    if (segmentCount < 1) {
        return;
    }
    const float step = -360.0f / static_cast<float>(segmentCount);
    for (std::int32_t i = 0; i < segmentCount; ++i) {
        out.push_back(pointOnCircle(center, radius, step * static_cast<float>(i) - 90.0f));
    }
}

TouchLineOverlapCheck BuildCapsuleOutline(eng::Vec2 begin, eng::Vec2 end, float radius, std::int32_t segmentCount,
                                          Polygon& out) {
    out.clear();
    const TouchLineOverlapCheck line(begin, end);
    if (segmentCount < 1) {
        return line;
    }
    const std::int32_t half = segmentCount / 2;
    const float step = -360.0f / static_cast<float>(segmentCount);
    const float start = line.angle + 270.0f;
    // Both arcs include index half, so the edge joining them runs parallel to begin-end. With 10
    // segments, begin gets indices 0 to 5 and end gets 5 to 10, 12 points in all.
    for (std::int32_t i = 0; i <= half; ++i) {
        out.push_back(pointOnCircle(begin, radius, start + step * static_cast<float>(i)));
    }
    for (std::int32_t i = half; i <= segmentCount; ++i) {
        out.push_back(pointOnCircle(end, radius, start + step * static_cast<float>(i)));
    }
    return line;
}

ClipBounds CircleBounds(eng::Vec2 center, float radius) {
    return {{center.x - radius, center.y - radius}, {center.x + radius, center.y + radius}};
}

ClipBounds CapsuleBounds(eng::Vec2 begin, eng::Vec2 end, float radius) {
    return {{std::min(begin.x, end.x) - radius, std::min(begin.y, end.y) - radius},
            {std::max(begin.x, end.x) + radius, std::max(begin.y, end.y) + radius}};
}

// Strict on both axes: with radius 0.6 and size 1 the centres must be less than 1.1 apart in x and
// in y. Near a corner it can accept a cell the circle misses.
bool CircleOverlapsCell(eng::Vec2 center, float radius, eng::Vec2 p, float size) {
    return std::fabs(center.y - p.y) - radius - size * 0.5f < 0.0f &&
        std::fabs(center.x - p.x) - radius - size * 0.5f < 0.0f;
}

} // namespace game
