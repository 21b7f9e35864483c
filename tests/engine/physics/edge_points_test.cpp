// Edge colliders whose points are replaced while bodies rest on them, the way
// terrain rebuilds its colliders on every cut.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/physics_world.h"
#include "tests/engine/physics/physics_test_support.h"

namespace eng {
namespace {

using test::EventRecorder;
using Type = ContactEventType;

// Returns segments + 1 evenly spaced points from fromX to toX, both ends included: (-4, 4, 8)
// gives nine points one unit apart. segments must be at least 1 because it is the divisor. The
// sign of toX - fromX sets the direction of the line, which matters for one-sided edges.
std::vector<Vec2> flatLine(float fromX, float toX, int segments, float y = 0.0f) {
    std::vector<Vec2> points;
    for (int i = 0; i <= segments; ++i)
        points.push_back({fromX + (toX - fromX) * static_cast<float>(i) / static_cast<float>(segments), y});
    return points;
}

class BoxOnEdge : public ::testing::Test {
protected:
    void SetUp() override {
        ground = world.createBody({.type = BodyType::Static});
        edge = world.addEdge(ground, flatLine(-4.0f, 4.0f, 8));
        // The box starts with its underside at 0.3 - 0.25 = 0.05, just above the line. It spans x
        // from -0.15 to 0.35, so it rests across the joint between two segments at x = 0.
        box = test::makeDynamicBox(world, {0.1f, 0.3f}, {0.25f, 0.25f});
    }

    void settle() {
        // Stops as soon as the box sleeps, with a limit of 600 steps, or 12 simulated seconds. The
        // assertion after it leaves only this helper, not the test that called it.
        for (int i = 0; i < 600 && world.isAwake(box); ++i) recorder.step(0.02f);
        ASSERT_FALSE(world.isAwake(box)) << "the box never came to rest";
    }

    PhysicsWorld world;
    // Must be declared after world, since members are initialised in declaration order and the
    // recorder registers itself with the world at once.
    EventRecorder recorder{world};
    BodyId ground, box;
    ShapeId edge;
};

struct Jitter {
    const char* name;
    float amplitude; // each replacement moves every point up or down by this much
};

void PrintTo(const Jitter& jitter, std::ostream* out) { *out << jitter.name; }

class BoxOnReplacedEdge : public BoxOnEdge, public ::testing::WithParamInterface<Jitter> {};

TEST_P(BoxOnReplacedEdge, StackStaysPutAndKeepsItsContactThroughAThousandReplacements) {
    // Two more boxes on top: a stack only stays still while the contacts keep
    // the impulses that hold it up, so it shows lost contact state at once.
    std::vector<BodyId> stack{box};
    // Centres sit 0.52 apart while the boxes are 0.5 high, so they start at 0.3, 0.82 and 1.34
    // with gaps of 0.02 and settle without overlapping.
    for (int level = 1; level < 3; ++level)
        stack.push_back(test::makeDynamicBox(world, {0.1f, 0.3f + 0.52f * static_cast<float>(level)}, {0.25f, 0.25f}));
    settle();
    std::vector<Vec2> rest;
    for (BodyId b : stack) rest.push_back(world.position(b));
    // Drops the events from settling, so the counts below cover just the replacement steps.
    recorder.events.clear();

    const std::vector<Vec2> base = flatLine(-4.0f, 4.0f, 8);
    std::vector<Vec2> points = base;
    uint32_t seed = 12345;
    float maxDrift = 0.0f;
    float maxSpeed = 0.0f;
    for (int i = 0; i < 1000; ++i) {
        // A fixed seed with wrapping unsigned arithmetic gives the same sequence of ups and downs
        // on every run.
        seed = seed * 1664525u + 1013904223u;
        const float offset = GetParam().amplitude * ((seed >> 8) % 2 == 0 ? 1.0f : -1.0f);
        // Offsets are applied to base, not to the previous points, so the shifts never add up:
        // with amplitude 1e-3 the line stays at +0.001 or -0.001.
        for (size_t k = 0; k < points.size(); ++k) points[k] = base[k] + Vec2{0.0f, offset};
        ASSERT_TRUE(world.setEdgePoints(edge, points));
        recorder.step(0.02f);
        for (size_t k = 0; k < stack.size(); ++k) {
            // Keeps the worst value over all steps and all three boxes, so a jolt that later
            // settles back still fails the test.
            maxDrift = std::max(maxDrift, glm::length(world.position(stack[k]) - rest[k]));
            maxSpeed = std::max(maxSpeed, glm::length(world.linearVelocity(stack[k])));
        }
    }

    EXPECT_LT(maxDrift, 0.01f);
    EXPECT_LT(maxSpeed, 0.01f);
    EXPECT_LT(std::abs(world.angle(box)), 0.01f);
    const ShapeId boxShape = world.shapesOf(box).front();
    // One event per step for 1000 steps: the shape pair reports once even though the box touches
    // two segments. A single lost contact would show up as an End or a second Begin in the loop
    // below.
    EXPECT_EQ(recorder.to(boxShape, edge).size(), 1000u) << "the resting contact was lost";
    for (const test::RecordedEvent& e : recorder.to(boxShape, edge)) EXPECT_EQ(e.event.type, Type::CollisionContinue);
    // With amplitude 0 the offset is zero, so each call passes the points the edge already has.
    if (GetParam().amplitude == 0.0f) {
        EXPECT_FALSE(world.isAwake(box)) << "unchanged points need not wake anyone";
    }
}

// The lambda turns the name into part of the test name, so names may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Jitters, BoxOnReplacedEdge,
                         ::testing::Values(Jitter{"SamePoints", 0.0f}, Jitter{"TinyShift", 1e-4f},
                                           Jitter{"SmallShift", 1e-3f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoxOnEdge, FallsThroughAHoleCutUnderItEvenWhenAsleep) {
    settle();
    // The line now ends at x = -1 and the new one starts at 1, leaving a gap two units wide under
    // a box 0.5 wide.
    world.setEdgePoints(edge, std::vector<Vec2>{{-4.0f, 0.0f}, {-1.0f, 0.0f}});
    world.addEdge(ground, std::vector<Vec2>{{1.0f, 0.0f}, {4.0f, 0.0f}});
    recorder.steps(60, 0.02f);
    EXPECT_LT(world.position(box).y, -1.0f);
    // Looks from the edge's side: the last thing it heard about the box must be the End.
    EXPECT_EQ(recorder.to(edge, world.shapesOf(box).front()).back().event.type, Type::CollisionEnd);
}

TEST_F(BoxOnEdge, FallsWhenTheSameNumberOfPointsMovesAwayFromUnderIt) {
    settle();
    world.setEdgePoints(edge, flatLine(-20.0f, -12.0f, 8)); // every segment reshaped, none removed
    recorder.steps(60, 0.02f);
    EXPECT_LT(world.position(box).y, -1.0f);
}

TEST_F(BoxOnEdge, NewOutlineReachingASleepingBodyWakesIt) {
    settle();
    const BodyId wall = world.createBody({});
    const ShapeId cut = world.addEdge(wall, std::vector<Vec2>{});
    EXPECT_FALSE(world.isAwake(box));
    // The resting box reaches from about y = 0 to 0.5, so a line at 0.3 to 0.35 crosses it. The
    // empty edge before it had nothing to touch, which is why the box was still asleep.
    world.setEdgePoints(cut, std::vector<Vec2>{{-1.0f, 0.3f}, {1.0f, 0.35f}}); // right through the box
    EXPECT_TRUE(world.isAwake(box));
}

TEST_F(BoxOnEdge, FewerThanTwoPointsLeaveAnEmptyEdgeUntilItGetsPointsAgain) {
    settle();
    // A single point makes no segment, but the id stays valid and can take points again later.
    world.setEdgePoints(edge, std::vector<Vec2>{{0.0f, 0.0f}});
    EXPECT_TRUE(world.contains(edge));
    EXPECT_TRUE(world.debugOutlines().size() == 1u); // only the box is drawn
    recorder.steps(25, 0.02f);
    EXPECT_LT(world.position(box).y, -0.5f);

    // The floor returns at y = -3, while the box is still falling above it, so it should come to
    // rest at -3 + 0.25 = -2.75.
    world.setEdgePoints(edge, flatLine(-4.0f, 4.0f, 3, -3.0f));
    recorder.steps(200, 0.02f);
    EXPECT_NEAR(world.position(box).y, -3.0f + 0.25f, 0.05f);
}

TEST_F(BoxOnEdge, GrowingAndShrinkingTheSegmentCountKeepsTheBoxResting) {
    settle();
    const float restY = world.position(box).y;
    for (int i = 0; i < 200; ++i) {
        // The count runs from 1 to 12 and then drops back to 1, always over the same straight
        // line, so only the joints move under the box.
        world.setEdgePoints(edge, flatLine(-4.0f, 4.0f, 1 + i % 12));
        recorder.step(0.02f);
    }
    EXPECT_NEAR(world.position(box).y, restY, 0.01f);
    EXPECT_EQ(recorder.count(Type::CollisionEnd), 0);
}

TEST(EdgeShape, OffsetPlacesThePolylineOnTheBody) {
    PhysicsWorld world;
    // Worked through for the end point: (2,0) turned by the offset angle is (0,2), plus the offset
    // (1,2), turned by the body (-2,1), plus the position (8,1). The start point (0,0) becomes
    // (1,0), then (0,1), then (10,1).
    const BodyId body = world.createBody({.position = {10.0f, 0.0f}, .angle = kPi / 2.0f});
    // Shape frame: from (0,0) to (2,0); turned a quarter by the offset and
    // another quarter by the body, then moved.
    world.addEdge(body, std::vector<Vec2>{{0.0f, 0.0f}, {2.0f, 0.0f}},
                  {.offset = {1.0f, 0.0f}, .offsetAngle = kPi / 2.0f});
    const std::vector<ShapeOutline> outlines = world.debugOutlines();
    ASSERT_EQ(outlines.size(), 1u);
    ASSERT_EQ(outlines[0].points.size(), 2u);
    EXPECT_FALSE(outlines[0].closed);
    EXPECT_NEAR(outlines[0].points[0].x, 10.0f, 1e-5f);
    EXPECT_NEAR(outlines[0].points[0].y, 1.0f, 1e-5f);
    EXPECT_NEAR(outlines[0].points[1].x, 8.0f, 1e-5f);
    EXPECT_NEAR(outlines[0].points[1].y, 1.0f, 1e-5f);
}

TEST(EdgeShape, OneSidedEdgeStopsBodiesFromItsRightSideOnly) {
    // Direction right to left, so its right-hand side faces up.
    for (auto [startY, velocityY, expectStopped] : {std::tuple{1.0f, -5.0f, true}, std::tuple{-1.0f, 5.0f, false}}) {
        // No gravity, so only the starting velocity moves the ball.
        PhysicsWorld world{{0.0f, 0.0f}};
        const BodyId ground = world.createBody({});
        world.addEdge(ground, flatLine(4.0f, -4.0f, 4), {.oneSidedEdge = true});
        const BodyId ball = world.createBody(
            {.type = BodyType::Dynamic, .position = {0.0f, startY}, .linearVelocity = {0.0f, velocityY}});
        world.addCircle(ball, 0.2f);
        for (int i = 0; i < 30; ++i) world.step(0.02f);
        // Thirty steps at 5 units a second cover 3 units. An unhindered ball from y = 1 ends at
        // -2, farther from the line than it began, while a stopped one ends closer.
        const bool stopped = std::abs(world.position(ball).y) < std::abs(startY);
        EXPECT_EQ(stopped, expectStopped) << "start y " << startY;
    }
}

TEST(EdgeShape, ReplacingPointsOfOtherShapesIsRefused) {
    PhysicsWorld world;
    const BodyId body = world.createBody({});
    const ShapeId box = world.addBox(body, {1.0f, 1.0f});
    const ShapeId edge = world.addEdge(body, flatLine(0.0f, 1.0f, 1));
    // Leaves a stale id, so the refusals below cover both a live shape of another kind and an edge
    // that is gone.
    world.destroyShape(edge);
    const std::vector<Vec2> points = flatLine(0.0f, 2.0f, 2);
    EXPECT_FALSE(world.setEdgePoints(box, points));
    EXPECT_FALSE(world.setEdgePoints(edge, points));
    EXPECT_TRUE(world.edgePoints(edge).empty());
}

} // namespace
} // namespace eng
