// Point, ray and box queries, and the debug outlines.
#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"

namespace eng {
namespace {

// A solid box, a circle, a trigger box and a long edge, all static.
class QueryScene : public ::testing::Test {
protected:
    // The shapes lie well apart: the box covers -1 to 1 on both axes, the circle x from 4 to 6,
    // the trigger y from 4 to 6, and the edge runs at y = -3 with a joint at x = 0. No step is
    // run, so queries must see shapes as soon as they are added.
    void SetUp() override {
        solid = world.createBody({});
        box = world.addBox(solid, {1.0f, 1.0f});
        const BodyId round = world.createBody({.position = {5.0f, 0.0f}});
        circle = world.addCircle(round, 1.0f);
        const BodyId area = world.createBody({.position = {0.0f, 5.0f}});
        trigger = world.addBox(area, {1.0f, 1.0f}, {.trigger = true});
        const BodyId floor = world.createBody({});
        edge = world.addEdge(floor, std::vector<Vec2>{{-10.0f, -3.0f}, {0.0f, -3.0f}, {10.0f, -3.0f}});
    }

    PhysicsWorld world{{0.0f, 0.0f}};
    BodyId solid;
    ShapeId box, circle, trigger, edge;
};

using Shapes = std::vector<ShapeId>;

TEST_F(QueryScene, PointFindsShapesWithAreaContainingIt) {
    EXPECT_EQ(world.queryPoint({0.5f, -0.5f}), Shapes{box});
    // The point is 0.9 from the centre of a circle of radius 1. The next one is 0.9 off on both
    // axes, about 1.27 away, so it misses the circle but not its bounds.
    EXPECT_EQ(world.queryPoint({5.0f, 0.9f}), Shapes{circle});
    EXPECT_EQ(world.queryPoint({5.9f, 0.9f}), Shapes{}); // inside the circle's bounds only
    EXPECT_EQ(world.queryPoint({0.0f, 5.0f}), Shapes{trigger});
    EXPECT_EQ(world.queryPoint({0.0f, 5.0f}, {.includeTriggers = false}), Shapes{});
    EXPECT_EQ(world.queryPoint({3.0f, -3.0f}), Shapes{}); // edges have no inside
    // The origin is the middle of the box, so the empty result comes from the filter alone.
    EXPECT_EQ(world.queryPoint({0.0f, 0.0f}, {.ignoreBody = solid}), Shapes{});
}

TEST_F(QueryScene, PointFindsEveryOverlappingShape) {
    const BodyId extra = world.createBody({});
    // The circle covers x from 0.3 to 1.3 and the box ends at 1, so x = 0.9 is inside both.
    const ShapeId overlapping = world.addCircle(extra, 0.5f, {.offset = {0.8f, 0.0f}});
    Shapes found = world.queryPoint({0.9f, 0.0f});
    EXPECT_EQ(found.size(), 2u);
    // The two are searched for one by one because the order of the results is not part of what is
    // tested.
    EXPECT_NE(std::find(found.begin(), found.end(), overlapping), found.end());
    EXPECT_NE(std::find(found.begin(), found.end(), box), found.end());
}

struct RayCase {
    const char* name;
    Vec2 from, to;
    QueryFilter filter;
    int expected; // index into the scene's shapes, -1 for no hit
    Vec2 point, normal;
    // Share of the way from from to to at which the hit lies, between 0 and 1.
    float fraction;
};

TEST_F(QueryScene, RayReportsTheClosestHit) {
    // Must keep the order that the expected indices in the cases refer to.
    const ShapeId shapes[] = {box, circle, trigger, edge};
    const RayCase cases[] = {
        {"box from the left", {-10.0f, 0.0f}, {10.0f, 0.0f}, {}, 0, {-1.0f, 0.0f}, {-1.0f, 0.0f}, 0.45f},
        {"circle from above", {5.0f, 10.0f}, {5.0f, -2.0f}, {}, 1, {5.0f, 1.0f}, {0.0f, 1.0f}, 0.75f},
        {"ignoring the box's body",
         {-10.0f, 0.0f},
         {10.0f, 0.0f},
         {.ignoreBody = solid},
         1,
         {4.0f, 0.0f},
         {-1.0f, 0.0f},
         0.7f},
        {"trigger first", {0.0f, 10.0f}, {0.0f, 0.0f}, {}, 2, {0.0f, 6.0f}, {0.0f, 1.0f}, 0.4f},
        {"through the trigger",
         {0.0f, 10.0f},
         {0.0f, 0.0f},
         {.includeTriggers = false},
         0,
         {0.0f, 1.0f},
         {0.0f, 1.0f},
         0.9f},
        {"edge", {8.0f, 0.0f}, {8.0f, -10.0f}, {}, 3, {8.0f, -3.0f}, {0.0f, 1.0f}, 0.3f},
        {"miss", {-10.0f, -5.0f}, {10.0f, -5.0f}, {}, -1, {}, {}, 0.0f},
        {"zero length", {0.0f, 0.0f}, {0.0f, 0.0f}, {}, -1, {}, {}, 0.0f},
    };
    // The fractions follow from the distances: the first ray is 20 long and meets the box at x =
    // -1 after 9 units, giving 0.45. With the box's body ignored, the same ray goes on to the
    // circle at x = 4 after 14 units, giving 0.7.
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<RayHit> hit = world.rayCast(c.from, c.to, c.filter);
        if (c.expected < 0) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        // Fatal on purpose, since the lines below dereference the hit.
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->shape, shapes[c.expected]);
        EXPECT_EQ(hit->body, world.bodyOf(shapes[c.expected]));
        EXPECT_NEAR(hit->point.x, c.point.x, 1e-4f);
        EXPECT_NEAR(hit->point.y, c.point.y, 1e-4f);
        EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-4f);
        EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-4f);
        EXPECT_NEAR(hit->fraction, c.fraction, 1e-4f);
    }
}

TEST_F(QueryScene, BoxFindsShapesThatReallyOverlapIt) {
    EXPECT_EQ(world.queryBox({-0.5f, -0.5f}, {0.5f, 0.5f}), Shapes{box});
    EXPECT_EQ(world.queryBox({0.5f, 0.5f}, {-0.5f, -0.5f}), Shapes{box}) << "corners in either order";
    // The nearest corner, (5.8, 0.8), is 0.8 off the centre on both axes, about 1.13 away against
    // a radius of 1.
    EXPECT_EQ(world.queryBox({5.8f, 0.8f}, {6.0f, 1.0f}), Shapes{}) << "inside the circle's bounds, outside the circle";
    EXPECT_EQ(world.queryBox({-1.0f, -4.0f}, {1.0f, -2.0f}), Shapes{edge}) << "once, though two segments cross it";
    const Shapes all = world.queryBox({-20.0f, -20.0f}, {20.0f, 20.0f});
    EXPECT_EQ(all.size(), 4u);
    // The same area as before, less the trigger: box, circle and edge remain.
    EXPECT_EQ(world.queryBox({-20.0f, -20.0f}, {20.0f, 20.0f}, {.includeTriggers = false}).size(), 3u);
}

TEST(DebugOutlines, GiveEveryShapeInWorldCoordinates) {
    PhysicsWorld world;
    // The quarter turn makes mistakes in the order of rotating and moving visible. The circle's
    // offset (-1,0) turns into (0,-1), which puts its centre at (2,2).
    const BodyId body = world.createBody({.type = BodyType::Dynamic, .position = {2.0f, 3.0f}, .angle = kPi / 2.0f});
    const ShapeId box = world.addBox(body, {1.0f, 0.5f}, {.offset = {1.0f, 0.0f}});
    const ShapeId circle = world.addCircle(body, 0.5f, {.offset = {-1.0f, 0.0f}, .trigger = true});
    const std::vector<ShapeOutline> outlines = world.debugOutlines();
    ASSERT_EQ(outlines.size(), 2u);
    // Shapes are told apart by id, so the outlines may come in either order.
    for (const ShapeOutline& outline : outlines) {
        EXPECT_TRUE(outline.closed);
        EXPECT_EQ(outline.body, body);
        EXPECT_EQ(outline.bodyType, BodyType::Dynamic);
        if (outline.shape == box) {
            ASSERT_EQ(outline.points.size(), 4u);
            // The box's centre lands at body + rotated offset = (2, 4), long side vertical.
            Vec2 low = outline.points[0], high = outline.points[0];
            // Takes the bounds of the corners instead of comparing them one by one, so the
            // starting corner and the winding do not matter. Half sizes 1 and 0.5 swap with the
            // turn, giving x 1.5 to 2.5 and y 3 to 5.
            for (Vec2 p : outline.points) low = glm::min(low, p), high = glm::max(high, p);
            EXPECT_NEAR(low.x, 1.5f, 1e-5f);
            EXPECT_NEAR(high.x, 2.5f, 1e-5f);
            EXPECT_NEAR(low.y, 3.0f, 1e-5f);
            EXPECT_NEAR(high.y, 5.0f, 1e-5f);
            EXPECT_FALSE(outline.trigger);
        } else {
            EXPECT_EQ(outline.shape, circle);
            EXPECT_TRUE(outline.trigger);
            // A circle comes as a polygon; every corner must lie on the true radius, and twelve is
            // the least number accepted.
            ASSERT_GE(outline.points.size(), 12u);
            for (Vec2 p : outline.points) EXPECT_NEAR(glm::length(p - Vec2{2.0f, 2.0f}), 0.5f, 1e-5f);
        }
    }
}

} // namespace
} // namespace eng
