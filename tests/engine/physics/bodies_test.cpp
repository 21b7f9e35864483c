// Bodies: handles, motion settings, sleep and enable switches.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/physics_world.h"
#include "tests/engine/physics/physics_test_support.h"

namespace eng {
namespace {

// 60 steps make one second of simulated time, 30 make half a second.
constexpr float kStep = 1.0f / 60.0f;

// Distance between two angles regardless of whole turns. remainder folds the difference into the
// range from -pi to pi: 3.0 and -3.0 differ by 6.0, which becomes 6.0 - 6.283 = -0.283, so they
// are 0.283 apart.
float angleDistance(float a, float b) { return std::abs(std::remainder(a - b, 2.0f * kPi)); }

TEST(BodyHandles, DestroyedBodiesAndShapesReadAsStaleEvenAfterTheirSlotsAreReused) {
    PhysicsWorld world;
    const BodyId old = world.createBody({.type = BodyType::Dynamic, .position = {1.0f, 2.0f}, .userData = 5});
    const ShapeId oldShape = world.addBox(old, {0.5f, 0.5f});
    world.destroyBody(old);
    EXPECT_FALSE(world.contains(old));
    EXPECT_FALSE(world.contains(oldShape));

    const BodyId fresh = world.createBody({.type = BodyType::Dynamic, .position = {7.0f, 8.0f}, .userData = 6});
    const ShapeId freshShape = world.addCircle(fresh, 0.5f);
    EXPECT_EQ(fresh.index, old.index); // the slot is reused...
    EXPECT_NE(fresh, old); // ...under a new generation
    EXPECT_NE(freshShape, oldShape);

    // Nothing done through the old handles reaches the new body.
    world.setPosition(old, {-50.0f, -50.0f});
    // Setters given a stale id do nothing, and the destroy calls below must not remove what now
    // sits in the reused slots.
    world.setLinearVelocity(old, {9.0f, 9.0f});
    world.setUserData(old, 99);
    world.destroyShape(oldShape);
    world.destroyBody(old);
    EXPECT_EQ(world.position(fresh), (Vec2{7.0f, 8.0f}));
    EXPECT_EQ(world.linearVelocity(fresh), (Vec2{0.0f, 0.0f}));
    EXPECT_EQ(world.userData(fresh), 6u);
    EXPECT_TRUE(world.contains(freshShape));
    // Reads through a stale id give an empty value instead of failing: 0 for user data, a null id
    // for a new shape, an empty list for the shapes.
    EXPECT_EQ(world.userData(old), 0u);
    EXPECT_TRUE(world.addBox(old, {1.0f, 1.0f}).isNull());
    EXPECT_TRUE(world.shapesOf(old).empty());
    // One body and one shape: the addBox on the stale id left nothing behind.
    EXPECT_EQ(world.bodyCount(), 1u);
    EXPECT_EQ(world.shapeCount(), 1u);
}

TEST(BodyHandles, DestroyingOneShapeLeavesTheBodyAndItsOtherShapes) {
    PhysicsWorld world;
    const BodyId body = world.createBody({.type = BodyType::Dynamic});
    const ShapeId a = world.addBox(body, {0.5f, 0.5f});
    const ShapeId b = world.addCircle(body, 0.5f, {.offset = {2.0f, 0.0f}});
    world.destroyShape(a);
    EXPECT_FALSE(world.contains(a));
    EXPECT_EQ(world.shapesOf(body), std::vector<ShapeId>{b});
    EXPECT_EQ(world.bodyOf(b), body);
    // A destroyed shape no longer leads to its body, although that body still exists.
    EXPECT_TRUE(world.bodyOf(a).isNull());
}

struct RotationCase {
    const char* name;
    BodyType type;
    float start;
    float target;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RotationCase. Failures then show the case's name instead of its raw bytes.
void PrintTo(const RotationCase& c, std::ostream* out) { *out << c.name; }

class MoveRotation : public ::testing::TestWithParam<RotationCase> {};

TEST_P(MoveRotation, ReachesTheTargetInOneStepByTheShortWayAndKeepsItsSpin) {
    const RotationCase c = GetParam();
    // No gravity, so the requested move is the only thing that acts on the body.
    PhysicsWorld world{{0.0f, 0.0f}};
    const BodyId body = world.createBody({.type = c.type, .angle = c.start});
    world.addBox(body, {0.5f, 0.2f});
    world.moveRotation(body, c.target);
    EXPECT_NEAR(world.angle(body), c.start, 1e-6f) << "applied at the step, not at once";
    world.step(kStep);
    EXPECT_LT(angleDistance(world.angle(body), c.target), 1e-3f);
    // Compares the plain angles, not the folded distance, to see which way the body turned. From
    // 3.0 to -3.0 the short way leads forward across pi to about 3.283, a change of 0.283; turning
    // back to -3.0 would be a change of 6.0.
    EXPECT_LT(std::abs(world.angle(body) - c.start), kPi + 1e-3f) << "went the long way round";
    EXPECT_FLOAT_EQ(world.angularVelocity(body), 0.0f);
    // A second step without a new request shows that the velocity used for the move is not left on
    // the body.
    world.step(kStep);
    EXPECT_LT(angleDistance(world.angle(body), c.target), 1e-3f) << "kept turning after the move";
}

// The last case has its start and target on either side of pi, where the short way and the plain
// difference disagree. The names become part of the test names, so they may hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, MoveRotation,
                         ::testing::Values(RotationCase{"Dynamic", BodyType::Dynamic, 0.0f, 1.0f},
                                           RotationCase{"Kinematic", BodyType::Kinematic, 0.5f, -0.7f},
                                           RotationCase{"AcrossHalfTurn", BodyType::Dynamic, 3.0f, -3.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BodyMotion, KinematicSwitchStopsGravityUntilSwitchedBack) {
    PhysicsWorld world;
    const BodyId body = test::makeDynamicBox(world, {0.0f, 0.0f}, {0.5f, 0.5f});
    world.setBodyType(body, BodyType::Kinematic);
    EXPECT_EQ(world.bodyType(body), BodyType::Kinematic);
    for (int i = 0; i < 30; ++i) world.step(kStep);
    // Compared exactly, since a kinematic body without velocity must not drift at all.
    EXPECT_EQ(world.position(body), (Vec2{0.0f, 0.0f}));
    world.setBodyType(body, BodyType::Dynamic);
    for (int i = 0; i < 30; ++i) world.step(kStep);
    EXPECT_LT(world.position(body).y, -0.5f);
}

TEST(BodyMotion, GravityScaleAndVelocityGovernTheFlight) {
    PhysicsWorld world;
    const BodyId floating = world.createBody({.type = BodyType::Dynamic, .gravityScale = 0.0f});
    // The bodies start 10 apart, and the floating one travels only 3 to the right, so they never
    // touch.
    const BodyId heavy = world.createBody({.type = BodyType::Dynamic, .position = {10.0f, 0.0f}, .gravityScale = 2.0f});
    const BodyId normal = world.createBody({.type = BodyType::Dynamic, .position = {20.0f, 0.0f}});
    for (BodyId b : {floating, heavy, normal}) world.addCircle(b, 0.1f);
    world.setLinearVelocity(floating, {3.0f, 0.0f});
    for (int i = 0; i < 60; ++i) world.step(kStep);
    EXPECT_NEAR(world.position(floating).x, 3.0f, 1e-3f);
    EXPECT_NEAR(world.position(floating).y, 0.0f, 1e-6f);
    // Both start at height 0, so their heights are the distances fallen. Their ratio is 2 whatever
    // the world's gravity is.
    EXPECT_NEAR(world.position(heavy).y / world.position(normal).y, 2.0f, 1e-3f);
}

TEST(BodyMotion, FixedRotationKeepsATiltedBoxFromTipping) {
    // The run without fixed rotation is the control: it proves that this landing does turn a box
    // that is free to turn.
    for (bool fixed : {true, false}) {
        PhysicsWorld world;
        test::makeStaticBox(world, {0.0f, -0.5f}, {5.0f, 0.5f});
        const BodyId box = world.createBody(
            {.type = BodyType::Dynamic, .position = {0.0f, 1.0f}, .angle = 0.4f, .fixedRotation = fixed});
        world.addBox(box, {0.5f, 0.5f});
        EXPECT_EQ(world.fixedRotation(box), fixed);
        for (int i = 0; i < 180; ++i) world.step(kStep);
        if (fixed) {
            EXPECT_NEAR(world.angle(box), 0.4f, 1e-4f);
        } else {
            // A box lying on a face has an angle at a multiple of a quarter turn. The nearest to
            // 0.4 is 0, a distance of 0.4, so 0.2 tells a tipped box from one that kept its tilt.
            EXPECT_GT(angleDistance(world.angle(box), 0.4f), 0.2f) << "should have tipped onto a face";
        }
    }
}

TEST(BodySleep, SleepingBodyHoldsStillUntilWoken) {
    PhysicsWorld world;
    const BodyId body = test::makeDynamicBox(world, {0.0f, 0.0f}, {0.5f, 0.5f});
    world.setLinearVelocity(body, {1.0f, 0.0f});
    // Sleep also clears the velocity set above; if it were kept, the body would have moved by 0.5
    // in the half second below.
    world.putToSleep(body);
    EXPECT_FALSE(world.isAwake(body));
    EXPECT_EQ(world.linearVelocity(body), (Vec2{0.0f, 0.0f}));
    for (int i = 0; i < 30; ++i) world.step(kStep);
    EXPECT_EQ(world.position(body), (Vec2{0.0f, 0.0f}));
    world.wakeUp(body);
    EXPECT_TRUE(world.isAwake(body));
    for (int i = 0; i < 30; ++i) world.step(kStep);
    EXPECT_LT(world.position(body).y, -0.5f);
}

TEST(BodyEnable, DisabledGroundLetsBodiesThroughAndLeavesQueriesAndOutlines) {
    PhysicsWorld world;
    ShapeId groundShape;
    const BodyId ground = test::makeStaticBox(world, {0.0f, -0.5f}, {5.0f, 0.5f}, &groundShape);
    const BodyId box = test::makeDynamicBox(world, {0.0f, 1.0f}, {0.25f, 0.25f});
    world.setEnabled(ground, false);
    EXPECT_FALSE(world.isEnabled(ground));
    EXPECT_TRUE(world.queryPoint({0.0f, -0.5f}).empty());
    // The one outline left belongs to the box, which is still enabled.
    EXPECT_EQ(world.debugOutlines().size(), 1u);
    for (int i = 0; i < 60; ++i) world.step(kStep);
    // The box began above the ground's centre at -0.5 and is now below it, so it fell through.
    EXPECT_LT(world.position(box).y, -1.0f);

    world.setEnabled(ground, true);
    // The same shape id answers again, without a step in between: disabling keeps the shape and
    // its handle. The box is already below -1, so it cannot add a second hit at this point.
    EXPECT_EQ(world.queryPoint({0.0f, -0.5f}), std::vector<ShapeId>{groundShape});
}

} // namespace
} // namespace eng
