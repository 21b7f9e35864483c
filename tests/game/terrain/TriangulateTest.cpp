/*
 * Checks the triangulation of one ring inside a larger vertex array: first the two predicates,
 * then exact indices for small rings, then coverage by area for concave ones. Execute takes a
 * first index and an end index that is not included, and appends triples that index the whole
 * array. Rings of four or more points give triangles here only when listed clockwise.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "game/terrain/Triangulate.h"

namespace game {
namespace {

using Indices = std::vector<std::int32_t>;

std::vector<eng::Vec3> ring(std::initializer_list<eng::Vec2> points, std::size_t padding = 0) {
    // The padding shifts the ring away from index 0, so indices counted from the ring's start
    // instead of the array's would show up as wrong numbers.
    std::vector<eng::Vec3> out(padding, eng::Vec3(99.0f, 99.0f, 0.0f));
    for (eng::Vec2 p : points) {
        out.emplace_back(p.x, p.y, 0.0f);
    }
    return out;
}

// Half the cross product of the two sides leaving a, negative for a clockwise triangle: (0, 0),
// (0, 1), (1, 0) gives 0.5 * (0 * 0 - 1 * 1) = -0.5.
float signedArea(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c) {
    return 0.5f * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

TEST(TriangulateTest, OrientationAndContainmentPredicates) {
    const eng::Vec2 a(0, 0), b(0, 1), c(1, 0);
    EXPECT_TRUE(Triangulate::TriangleIsClockwise(a, b, c));
    EXPECT_FALSE(Triangulate::TriangleIsClockwise(a, c, b));
    EXPECT_TRUE(Triangulate::TriangleIsClockwise(a, {1, 1}, {2, 2})); // collinear counts

    struct Case {
        eng::Vec2 p;
        bool inside;
    };
    // Only points strictly inside count; one on a side or a corner is outside, whichever way the
    // triangle winds.
    const Case cases[] = {
        {{0.25f, 0.25f}, true}, {{0.5f, 0.5f}, false}, // on the hypotenuse
        {{0.0f, 0.5f}, false},  {{0.0f, 0.0f}, false}, {{1.0f, 1.0f}, false}, {{-0.1f, 0.2f}, false},
    };
    for (const auto& tc : cases) {
        EXPECT_EQ(Triangulate::TriangleContainsPoint(a, b, c, tc.p), tc.inside) << tc.p.x << "," << tc.p.y;
        EXPECT_EQ(Triangulate::TriangleContainsPoint(a, c, b, tc.p), tc.inside) << "either winding";
    }
}

TEST(TriangulateTest, SmallRingsNeedNoTest) {
    // Three points give one triangle in index order even when counter-clockwise.
    const auto vertices = ring({{0, 0}, {1, 0}, {0, 1}, {5, 5}, {6, 5}}, 2);
    // The 7 is there before the call and must survive, because Execute appends and does not clear.
    Indices triangles{7};
    Triangulate::Execute(vertices, 2, 5, triangles);
    EXPECT_EQ(triangles, (Indices{7, 2, 3, 4}));
    // The range 5 to 7 holds two points and 5 to 5 none, too few for a triangle, so the list keeps
    // its four entries.
    Triangulate::Execute(vertices, 5, 7, triangles);
    Triangulate::Execute(vertices, 5, 5, triangles);
    EXPECT_EQ(triangles.size(), 4u);
}

TEST(TriangulateTest, ReversedSquareGivesTheTwoFanTriangles) {
    // An inner cell's square after the front-face reversal: top-right, bottom-right,
    // bottom-left, top-left.
    const auto vertices = ring({{1, 1}, {1, 0}, {0, 0}, {0, 1}}, 3);
    Indices triangles;
    Triangulate::Execute(vertices, 3, 7, triangles);
    EXPECT_EQ(triangles, (Indices{3, 4, 5, 3, 5, 6}));
}

TEST(TriangulateTest, CollinearWindowIsAFlatEar) {
    const auto vertices = ring({{0, 0}, {1, 0}, {2, 0}, {1, -1}});
    Indices triangles;
    Triangulate::Execute(vertices, 0, 4, triangles);
    // Points 0, 1 and 2 lie on one line. Their triangle has no area but is still cut off, which
    // leaves 0, 2, 3 and the usual n - 2 = 2 triangles.
    EXPECT_EQ(triangles, (Indices{0, 1, 2, 0, 2, 3}));
}

TEST(TriangulateTest, ClockwiseConcaveRingsAreCoveredExactly) {
    struct Case {
        const char* name;
        std::vector<eng::Vec3> vertices;
        float area;
    };
    // The areas follow from the shapes: the L is 4 - 1, the notch takes 0.4 * 1 / 2 = 0.2 from 4,
    // and the comb is a base of 4 with two teeth of 2 each.
    const Case cases[] = {
        {"L shape", ring({{0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}, {0, 0}}), 3.0f},
        {"notch from the top", ring({{0, 2}, {0.8f, 2}, {1, 1}, {1.2f, 2}, {2, 2}, {2, 0}, {0, 0}}), 3.8f},
        {"comb", ring({{0, 3}, {1, 3}, {1, 1}, {2, 1}, {2, 3}, {3, 3}, {3, 1}, {4, 1}, {4, 0}, {0, 0}}), 8.0f},
    };
    for (const auto& c : cases) {
        Indices triangles;
        const auto n = static_cast<std::int32_t>(c.vertices.size());
        Triangulate::Execute(c.vertices, 0, n, triangles);
        // A ring of n points splits into n - 2 triangles: the comb's 10 points give 8 triangles,
        // or 24 indices.
        ASSERT_EQ(triangles.size(), static_cast<std::size_t>(3 * (n - 2))) << c.name;
        float area = 0.0f;
        for (std::size_t t = 0; t < triangles.size(); t += 3) {
            const auto& p = c.vertices;
            const eng::Vec2 a(p[triangles[t]]), b(p[triangles[t + 1]]), cc(p[triangles[t + 2]]);
            const float part = signedArea(a, b, cc);
            EXPECT_LE(part, 0.0f) << c.name << " triangle " << t / 3 << " is not clockwise";
            // Clockwise parts are negative, so subtracting them builds a positive total. The check
            // above matters because a triangle wound the other way would cancel area and could
            // hide an overlap.
            area -= part;
        }
        EXPECT_NEAR(area, c.area, 1e-4f) << c.name;
    }
}

TEST(TriangulateTest, CounterClockwiseRingLikeAHoleGivesNoTriangles) {
    // No three neighbouring points turn clockwise, so there is no ear to cut, and Execute has to
    // return instead of searching on.
    const auto vertices = ring({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    Indices triangles;
    Triangulate::Execute(vertices, 0, 4, triangles);
    EXPECT_TRUE(triangles.empty());
}

} // namespace
} // namespace game
