/*
 * Checks mesh normals, change tracking, validity, copy and move identity, and bounds. Several
 * tests start from one small mesh, a front square joined to a wall, whose expected normals and
 * extents can be worked out by hand. Vectors are compared by component within a small tolerance.
 */
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

// A unit square at z = 0, wound clockwise on screen, plus one wall segment
// from a = (0, 1) to b = (1, 1) running back to z = 2.
Mesh frontAndWall() {
    Mesh mesh;
    // Vertices 0 to 3 are the square and 4 to 7 the wall. The corners where they meet appear
    // twice, such as (0, 1, 0) at 3 and 4, because a shared vertex would average the two faces'
    // normals.
    mesh.setVertices({Vec3(1, 1, 0), Vec3(1, 0, 0), Vec3(0, 0, 0), Vec3(0, 1, 0), Vec3(0, 1, 0), Vec3(0, 1, 2),
                      Vec3(1, 1, 0), Vec3(1, 1, 2)});
    mesh.setTriangles({0, 1, 2, 0, 2, 3, 4, 6, 5, 6, 7, 5});
    return mesh;
}

TEST(Mesh, NormalsFollowTheWindingOfFrontFacesAndWalls) {
    Mesh mesh = frontAndWall();
    mesh.recalculateNormals();
    ASSERT_EQ(mesh.normals().size(), 8u);
    for (int i = 0; i < 4; ++i) {
        expectNear(mesh.normals()[i], Vec3(0, 0, -1));
    }
    // A wall from a to b with direction (dx, dy) faces (dy, -dx): here (0, -1).
    for (int i = 4; i < 8; ++i) {
        expectNear(mesh.normals()[i], Vec3(0, -1, 0));
    }
}

TEST(Mesh, SharedVertexNormalIsAreaWeightedAndUnitLength) {
    Mesh mesh;
    // A big triangle facing -z and a small one facing +y share vertex 0.
    mesh.setVertices({Vec3(0, 0, 0), Vec3(0, 4, 0), Vec3(4, 0, 0), Vec3(1, 0, 0), Vec3(0, 0, 1)});
    // The cross products of the edges are (0, 0, -16) and (0, 1, 0), each twice its triangle's
    // area in length. Adding them unnormalised gives the area weighting.
    mesh.setTriangles({0, 1, 2, 0, 4, 3});
    mesh.recalculateNormals();
    const Vec3 n = mesh.normals()[0];
    EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
    // Areas 8 and 0.5 weight the average 16:1 towards -z.
    expectNear(n, glm::normalize(Vec3(0, 1, -16)));
}

TEST(Mesh, DegenerateOrUnusedVerticesFaceTheCamera) {
    Mesh mesh;
    // The last vertex belongs to no triangle, so nothing contributes to its normal.
    mesh.setVertices({Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(2, 0, 0), Vec3(5, 5, 5)});
    mesh.setTriangles({0, 1, 2}); // collinear: zero area
    mesh.recalculateNormals();
    for (const Vec3& n : mesh.normals()) {
        expectNear(n, Vec3(0, 0, -1));
    }
}

TEST(Mesh, EveryChangeBumpsTheVersion) {
    Mesh mesh;
    std::uint64_t last = mesh.version();
    // Moves the remembered version forward on each call, so each check covers only the change made
    // since the one before.
    auto changed = [&] {
        const bool moved = mesh.version() > last;
        last = mesh.version();
        return moved;
    };
    mesh.setVertices({Vec3(0), Vec3(1, 0, 0), Vec3(0, 1, 0)});
    EXPECT_TRUE(changed());
    mesh.setUvs({Vec2(0), Vec2(1, 0), Vec2(0, 1)});
    EXPECT_TRUE(changed());
    mesh.setTriangles({0, 1, 2});
    EXPECT_TRUE(changed());
    mesh.recalculateNormals();
    EXPECT_TRUE(changed());
    mesh.clear();
    EXPECT_TRUE(changed());
    EXPECT_TRUE(mesh.vertices().empty());
    EXPECT_TRUE(mesh.triangles().empty());
    EXPECT_TRUE(mesh.normals().empty());
}

TEST(Mesh, ValidityChecksIndicesAndAttributeCounts) {
    Mesh mesh = frontAndWall();
    EXPECT_TRUE(mesh.isValid());
    // Eight vertices make 7 the last valid index. The setter takes the bad list as it is, and only
    // isValid() reports it.
    mesh.setTriangles({0, 1, 8});
    EXPECT_FALSE(mesh.isValid()) << "index past the last vertex";
    mesh.setTriangles({0, 1});
    EXPECT_FALSE(mesh.isValid()) << "not a whole triangle";
    // Puts back a valid triangle, so that the uv count is the only thing wrong.
    mesh.setTriangles({0, 1, 2});
    mesh.setUvs({Vec2(0)});
    EXPECT_FALSE(mesh.isValid()) << "one uv for eight vertices";
}

TEST(Mesh, CopiesAreNewResourcesAndMovesKeepTheIdentity) {
    Mesh original = frontAndWall();
    original.markDynamic();
    // Both values are read before the move, since the source has a different id afterwards.
    const ResourceId id = original.id();
    const std::uint64_t version = original.version();

    Mesh copy(original);
    EXPECT_NE(copy.id(), id);
    EXPECT_EQ(copy.vertices(), original.vertices());
    EXPECT_TRUE(copy.isDynamic());

    Mesh moved(std::move(original));
    EXPECT_EQ(moved.id(), id);
    EXPECT_EQ(moved.version(), version);
    EXPECT_EQ(moved.vertices().size(), 8u);
    EXPECT_NE(original.id(), id); // NOLINT(bugprone-use-after-move): the source stays usable
    EXPECT_TRUE(original.vertices().empty());
}

TEST(Mesh, BoundsEncloseEveryVertex) {
    const Mesh mesh = frontAndWall();
    const Bounds3 b = mesh.bounds();
    expectNear(b.min, Vec3(0, 0, 0));
    expectNear(b.max, Vec3(1, 1, 2));
}

} // namespace
} // namespace eng
