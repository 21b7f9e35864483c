/*
 * Splits a simple ring into triangles by sliding a window of three neighbouring corners a, b, c
 * around it. When the window is a clockwise ear with no other remaining corner inside, its
 * triangle is written and b leaves the ring; otherwise the window moves on one corner. The indices
 * written are positions in the whole vertex array, so several rings can share it.
 */
#include "game/terrain/Triangulate.h"

#include <cstddef>

namespace game {
namespace {

eng::Vec2 xy(const eng::Vec3& v) { return {v.x, v.y}; }

} // namespace

void Triangulate::Execute(std::span<const eng::Vec3> vertices, std::int32_t begin, std::int32_t end,
                          std::vector<std::int32_t>& triangles) {
    const std::int32_t n = end - begin;
    if (n == 3) {
        triangles.insert(triangles.end(), {begin, begin + 1, begin + 2});
        return;
    }
    if (n < 3) {
        return;
    }

    // Scratch flags kept between calls: blocks are re-triangulated on every cut.
    thread_local std::vector<char> removedScratch;
    std::vector<char>& removed = removedScratch;
    // Resets all n flags whatever an earlier ring left behind. Flags are indexed from the ring's
    // start, not from the array's.
    removed.assign(static_cast<std::size_t>(n), 0);
    auto isRemoved = [&](std::int32_t index) { return removed[static_cast<std::size_t>(index - begin)] != 0; };
    auto next = [&](std::int32_t index) {
        std::int32_t candidate = index;
        // Wraps from the last corner to the first and skips removed ones; the step limit ends the
        // search even if no corner remains.
        for (std::int32_t step = 0; step < n; ++step) {
            candidate = candidate + 1 == end ? begin : candidate + 1;
            if (!isRemoved(candidate)) {
                return candidate;
            }
        }
        return candidate;
    };
    auto point = [&](std::int32_t index) { return xy(vertices[static_cast<std::size_t>(index)]); };

    std::int32_t remaining = n;
    std::int32_t a = begin;
    std::int32_t b = begin + 1;
    std::int32_t c = begin + 2;
    // A budget of 3n + 1 windows ends the loop for a ring in which no further ear can be found,
    // such as one wound counter-clockwise.
    for (std::int32_t attempts = 3 * n; attempts >= 0; --attempts) {
        const eng::Vec2 pa = point(a);
        const eng::Vec2 pb = point(b);
        const eng::Vec2 pc = point(c);
        bool isEar = TriangleIsClockwise(pa, pb, pc);
        for (std::int32_t k = begin; isEar && k < end; ++k) {
            if (k != a && k != b && k != c && !isRemoved(k) && TriangleContainsPoint(pa, pb, pc, point(k))) {
                isEar = false;
            }
        }

        if (isEar) {
            // A clockwise square 0 to 3 gives (0, 1, 2), drops corner 1, then gives (0, 2, 3) and
            // stops with three corners remaining.
            triangles.insert(triangles.end(), {a, b, c});
            if (remaining == 3) {
                return;
            }
            removed[static_cast<std::size_t>(b - begin)] = 1;
            --remaining;
            b = c;
            c = next(c);
        } else {
            a = b;
            b = c;
            c = next(c);
        }
    }
}

bool Triangulate::TriangleIsClockwise(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c) {
    // The cross product is negative for a clockwise turn: (0,0), (0,1), (1,0) gives -1. Accepting
    // zero lets corners on a straight edge be removed instead of blocking the ring.
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) <= 0.0f;
}

bool Triangulate::TriangleContainsPoint(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, eng::Vec2 p) {
    const float d1 = (c.x - b.x) * (p.y - b.y) - (c.y - b.y) * (p.x - b.x);
    const float d2 = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    const float d3 = (a.x - c.x) * (p.y - c.y) - (a.y - c.y) * (p.x - c.x);
    // Testing both signs makes this work for either winding. The three values add up to twice the
    // triangle's signed area, so a flat triangle contains no point.
    return (d1 > 0.0f && d2 > 0.0f && d3 > 0.0f) || (d1 < 0.0f && d2 < 0.0f && d3 < 0.0f);
}

} // namespace game
