/*
 * Checks the mesh that BlockGeometry builds from a cell's rings: front vertices and triangles at z
 * = 0, followed by walls along the outline parts that are open surface. Each test first sets the
 * simplification tolerance and cell bounds through SimplificationParameters, because the update
 * depends on them, and then calls UpdateGeometryWithMoreVertices. The results are read from the
 * public polygons, vertices, uvs, triangles and edges. Repeated updates on one object cover
 * clearing, shrinking and reuse of storage.
 */
#include <vector>

#include <gtest/gtest.h>

#include "game/terrain/BlockGeometry.h"
#include "tests/game/terrain/SimplificationParameters.h"

namespace game {
namespace {

using testing::SimplificationParameters;
using Indices = std::vector<std::int32_t>;
// Integer units per world unit: a ring point at 2 * s becomes a vertex at 2.0.
constexpr std::int64_t s = 100000;
constexpr float kWidth = 3.0f;
constexpr float kHeight = 3.0f;
constexpr float kDepth = 1.5f;

Polygon square(std::int64_t x, std::int64_t y) {
    // Counterclockwise with y up, starting at the top left. The expected vertex and polyline
    // orders below depend on this start and direction.
    return {{x * s, (y + 1) * s}, {x * s, y * s}, {(x + 1) * s, y * s}, {(x + 1) * s, (y + 1) * s}};
}

// (second - first) x (third - first), the side a triangle shows.
eng::Vec3 facing(const BlockGeometry& g, std::size_t t) {
    // Here t is a position in the index list, not a triangle number, so callers advance it by 3.
    const eng::Vec3 a = g.vertices[static_cast<std::size_t>(g.triangles[t])];
    const eng::Vec3 b = g.vertices[static_cast<std::size_t>(g.triangles[t + 1])];
    const eng::Vec3 c = g.vertices[static_cast<std::size_t>(g.triangles[t + 2])];
    return glm::cross(b - a, c - a);
}

TEST(BlockGeometryTest, InnerSquareIsAFrontFaceWithoutWalls) {
    SimplificationParameters params(2000, IntPoint(s, s), IntPoint(2 * s, 2 * s));
    BlockGeometry g;
    g.UpdateGeometryWithMoreVertices({square(1, 1)}, kWidth, kHeight, kDepth);

    EXPECT_EQ(g.polygons, PolygonSet{square(1, 1)});
    // Front vertices come in the reverse of ring order: the ring ends at (2, 2), which becomes
    // vertex 0. The reversal turns the counterclockwise ring clockwise, which gives the negative z
    // checked below.
    const std::vector<eng::Vec3> expected{{2, 2, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}};
    EXPECT_EQ(g.vertices, expected);
    ASSERT_EQ(g.uvs.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        // Texture coordinates are the position divided by the grid size, not the cell size, so (2,
        // 1) maps to (2/3, 1/3) and neighbouring cells continue one picture.
        EXPECT_FLOAT_EQ(g.uvs[i].x, expected[i].x / kWidth);
        EXPECT_FLOAT_EQ(g.uvs[i].y, expected[i].y / kHeight);
    }
    EXPECT_EQ(g.triangles, (Indices{0, 1, 2, 0, 2, 3}));
    EXPECT_TRUE(g.edges.empty());
    for (std::size_t t = 0; t < g.triangles.size(); t += 3) {
        EXPECT_LT(facing(g, t).z, 0.0f) << "front faces the camera at -z";
    }
}

TEST(BlockGeometryTest, GridBorderGetsOneWallSegmentFacingOutward) {
    // Cell (0, 1) of a 3 x 3 grid: only the left side lies on the grid's border.
    SimplificationParameters params(2000, IntPoint(-s, s), IntPoint(s, 2 * s));
    BlockGeometry g;
    g.UpdateGeometryWithMoreVertices({square(0, 1)}, kWidth, kHeight, kDepth);

    // The lower x bound is -s, one cell beyond the ring's left side at 0, so that side does not
    // count as shared with a neighbour. The other three sides coincide with their bounds and get
    // no wall.
    ASSERT_EQ(g.edges.size(), 1u);
    EXPECT_EQ(g.edges[0], (std::vector<eng::Vec2>{{0, 2}, {0, 1}}));
    ASSERT_EQ(g.vertices.size(), 8u);
    // A wall segment has its own four vertices after the front ones: each end point at depth 0 and
    // again at kDepth.
    const std::vector<eng::Vec3> wall{{0, 2, 0}, {0, 2, kDepth}, {0, 1, 0}, {0, 1, kDepth}};
    EXPECT_EQ(std::vector<eng::Vec3>(g.vertices.begin() + 4, g.vertices.end()), wall);
    for (std::size_t i = 4; i < 8; ++i) {
        EXPECT_EQ(g.uvs[i], eng::Vec2(0.0f, 0.0f));
    }
    // The wall triangles are 4, 6, 5 and 6, 7, 5. For the first, the edges (0, -1, 0) and (0, 0,
    // 1.5) have the cross product (-1.5, 0, 0), which points left, out of the block.
    EXPECT_EQ(g.triangles, (Indices{0, 1, 2, 0, 2, 3, 4, 6, 5, 6, 7, 5}));
    for (std::size_t t = 6; t < 12; t += 3) {
        const eng::Vec3 n = facing(g, t);
        EXPECT_LT(n.x, 0.0f);
        EXPECT_FLOAT_EQ(n.y, 0.0f);
        EXPECT_FLOAT_EQ(n.z, 0.0f);
    }
}

TEST(BlockGeometryTest, SingleCellGridIsSurfaceAllAround) {
    SimplificationParameters params(2000, IntPoint(-s, -s), IntPoint(2 * s, 2 * s));
    BlockGeometry g;
    g.UpdateGeometryWithMoreVertices({square(0, 0)}, 1.0f, 1.0f, kDepth);

    ASSERT_EQ(g.edges.size(), 1u);
    // The polyline is closed by repeating its first point: 4 corners + 1. Its four segments share
    // no vertices, which makes 4 * 4 = 16 wall vertices and 4 * 6 = 24 wall indices.
    EXPECT_EQ(g.edges[0].size(), 5u);
    EXPECT_EQ(g.vertices.size(), 4u + 16u);
    EXPECT_EQ(g.uvs.size(), g.vertices.size());
    EXPECT_EQ(g.triangles.size(), 6u + 24u);
    // Each wall faces away from the block's centre.
    for (std::size_t t = 6; t < g.triangles.size(); t += 3) {
        const eng::Vec3 a = g.vertices[static_cast<std::size_t>(g.triangles[t])];
        const eng::Vec3 b = g.vertices[static_cast<std::size_t>(g.triangles[t + 1])];
        // In a wall's second triangle a and b are one corner at two depths, so this vector points
        // to the corner instead of the middle of the side. The dot product with the outward normal
        // is positive in both cases.
        const eng::Vec2 outward = eng::Vec2(a + b) * 0.5f - eng::Vec2(0.5f, 0.5f);
        const eng::Vec3 n = facing(g, t);
        EXPECT_GT(glm::dot(eng::Vec2(n), outward), 0.0f) << "wall triangle " << t / 3;
    }
}

TEST(BlockGeometryTest, HoleGetsInwardFacingWallsButNoFrontTriangles) {
    // With a tolerance of 0 the hole's points are kept as given.
    SimplificationParameters params(0, IntPoint(s, s), IntPoint(2 * s, 2 * s));
    const Polygon hole{{140000, 140000}, {140000, 160000}, {160000, 160000}, {160000, 140000}}; // clockwise
    BlockGeometry g;
    g.UpdateGeometryWithMoreVertices({square(1, 1), hole}, kWidth, kHeight, kDepth);

    ASSERT_EQ(g.polygons.size(), 2u);
    ASSERT_EQ(g.edges.size(), 1u);
    // The hole's four points still take up front vertices although no triangle uses them; its
    // closed outline adds four segments of four vertices.
    EXPECT_EQ(g.vertices.size(), 4u + 4u + 16u);
    EXPECT_EQ(g.triangles.size(), 6u + 24u); // the square's two, nothing for the hole
    for (std::size_t t = 6; t < g.triangles.size(); t += 3) {
        const eng::Vec3 a = g.vertices[static_cast<std::size_t>(g.triangles[t])];
        const eng::Vec3 b = g.vertices[static_cast<std::size_t>(g.triangles[t + 1])];
        // The solid part surrounds the hole, so here a wall has to face the hole's centre, the
        // opposite of the outer outline.
        const eng::Vec2 towardHoleCentre = eng::Vec2(1.5f, 1.5f) - eng::Vec2(a + b) * 0.5f;
        EXPECT_GT(glm::dot(eng::Vec2(facing(g, t)), towardHoleCentre), 0.0f);
    }
}

TEST(BlockGeometryTest, EmptyShapeEmptiesEverything) {
    SimplificationParameters params(2000, IntPoint(-s, -s), IntPoint(2 * s, 2 * s));
    BlockGeometry g;
    g.UpdateGeometryWithMoreVertices({square(0, 0)}, 1.0f, 1.0f, kDepth);
    // Without content from the first update, the empty checks below would prove nothing.
    ASSERT_FALSE(g.edges.empty());

    g.UpdateGeometryWithMoreVertices({}, 1.0f, 1.0f, kDepth);
    EXPECT_TRUE(g.polygons.empty());
    EXPECT_TRUE(g.vertices.empty());
    EXPECT_TRUE(g.uvs.empty());
    EXPECT_TRUE(g.triangles.empty());
    EXPECT_TRUE(g.edges.empty());
}

TEST(BlockGeometryTest, RingsBelowTwoPointsAreDroppedAndTwoPointRingsKept) {
    SimplificationParameters params(2000, IntPoint(s, s), IntPoint(2 * s, 2 * s));
    BlockGeometry g;
    const Polygon pair{{150000, 150000}, {160000, 150000}};
    g.UpdateGeometryWithMoreVertices({Polygon{{150000, 150000}}, square(1, 1), Polygon{}, pair}, kWidth, kHeight,
                                     kDepth);
    EXPECT_EQ(g.polygons, (PolygonSet{square(1, 1), pair}));
    // The pair adds two front vertices, no front triangle, and a there-and-back polyline.
    ASSERT_EQ(g.edges.size(), 1u);
    EXPECT_EQ(g.edges[0].size(), 3u);
    // Six front vertices, then two segments, there and back, with four vertices and six indices
    // each.
    EXPECT_EQ(g.vertices.size(), 4u + 2u + 8u);
    EXPECT_EQ(g.triangles.size(), 6u + 12u);
}

// Three notches cut into the top of inner cell (1, 1).
Polygon notched(int notches) {
    Polygon ring{{s, 2 * s}, {s, s}, {2 * s, s}, {2 * s, 2 * s}};
    // The ring has reached the top right corner, so notches are added from right to left to keep
    // it from crossing itself. Notch 0 spans 110000 to 130000 and notch 2 spans 170000 to 190000;
    // three of them give 4 + 3 * 3 = 13 points.
    for (int i = notches - 1; i >= 0; --i) {
        const std::int64_t left = s + 10000 + i * 30000;
        ring.push_back({left + 20000, 2 * s});
        ring.push_back({left + 10000, 150000});
        ring.push_back({left, 2 * s});
    }
    return ring;
}

TEST(BlockGeometryTest, FewerPolylinesShrinkTheListAndStorageIsReused) {
    SimplificationParameters params(2000, IntPoint(s, s), IntPoint(2 * s, 2 * s));
    BlockGeometry g;
    g.UpdateGeometryWithMoreVertices({notched(3)}, kWidth, kHeight, kDepth);
    // The pieces of the top side between notches lie on the shared border and end a polyline, so
    // each notch has its own.
    ASSERT_EQ(g.edges.size(), 3u);
    EXPECT_EQ(g.polygons[0].size(), 13u);

    g.UpdateGeometryWithMoreVertices({notched(1)}, kWidth, kHeight, kDepth);
    ASSERT_EQ(g.edges.size(), 1u);
    EXPECT_EQ(g.edges[0], (std::vector<eng::Vec2>{{1.3f, 2.0f}, {1.2f, 1.5f}, {1.1f, 2.0f}}));
    EXPECT_EQ(g.vertices.size(), 7u + 8u);

    // The same update again writes into the storage it already has.
    const IntPoint* ringStorage = g.polygons[0].data();
    const eng::Vec2* polylineStorage = g.edges[0].data();
    const eng::Vec3* vertexStorage = g.vertices.data();
    const std::int32_t* indexStorage = g.triangles.data();
    g.UpdateGeometryWithMoreVertices({notched(1)}, kWidth, kHeight, kDepth);
    EXPECT_EQ(g.polygons[0].data(), ringStorage);
    EXPECT_EQ(g.edges[0].data(), polylineStorage);
    EXPECT_EQ(g.vertices.data(), vertexStorage);
    EXPECT_EQ(g.triangles.data(), indexStorage);
}

TEST(BlockGeometryTest, UpdatingFromItsOwnPolygonsGivesTheSameGeometry) {
    SimplificationParameters params(2000, IntPoint(s, s), IntPoint(2 * s, 2 * s));
    BlockGeometry g;
    g.UpdateGeometryWithMoreVertices({notched(2)}, kWidth, kHeight, kDepth);
    const BlockGeometry before = g;
    // The argument is the very member that the update rewrites, so the input must not be lost
    // before it has been read.
    g.UpdateGeometryWithMoreVertices(g.polygons, kWidth, kHeight, kDepth);
    EXPECT_EQ(g.polygons, before.polygons);
    EXPECT_EQ(g.vertices, before.vertices);
    EXPECT_EQ(g.triangles, before.triangles);
    EXPECT_EQ(g.edges, before.edges);
}

} // namespace
} // namespace game
