#pragma once
// A laid-out UI element in screen pixels (origin top-left, y down), with the
// number of pixels per canvas unit at that element (canvas scale times the
// local scales above it).
#include "engine/core/math.h"

namespace eng {

struct ScreenRect {
    Vec2 min{0.0f}; // top-left corner
    Vec2 size{0.0f};
    Vec2 scale{1.0f};

    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    // Half-open, so two touching elements never both claim a pixel edge.
    bool contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y; }
    // The point at a fraction of the rect: (0, 0) top-left, (1, 1) bottom-right.
    Vec2 pointAt(Vec2 fraction) const { return min + size * fraction; }
};

} // namespace eng
