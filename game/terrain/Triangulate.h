#pragma once
// Ear clipping of one ring stored in a vertex array (x and y only).
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.h"

namespace game {

class Triangulate {
public:
    Triangulate() = delete;

    // Appends the triangles of the ring vertices[begin .. end-1] to triangles. Only
    // clockwise ears are cut; a ring that runs out of attempts stays partly covered.
    static void Execute(std::span<const eng::Vec3> vertices, std::int32_t begin, std::int32_t end,
                        std::vector<std::int32_t>& triangles);

    // Collinear points count as clockwise.
    static bool TriangleIsClockwise(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c);
    // Strictly inside: points on an edge or a corner are not contained.
    static bool TriangleContainsPoint(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, eng::Vec2 p);
};

} // namespace game
