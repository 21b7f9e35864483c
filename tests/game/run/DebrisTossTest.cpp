/*
 * Spawns chunks with a DebrisToss, runs one frame and reads the velocity each body was given. Many
 * chunks with a wide cone check the speed range, the angle limit and the spread of directions; a
 * zero cone checks that the throw goes straight up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "RunTestScene.h"
#include "game/run/DebrisToss.h"

using run_test::RunTest;

namespace {

eng::RigidBody2D* tossOne(eng::Scene& scene, float coneHalfAngle) {
    eng::SceneObject* o = scene.createObject("Chunk");
    // The object stays hidden until the speeds and the cone are set, so the toss can't act on its
    // default values.
    o->setShown(false);
    auto* body = o->addComponent<eng::RigidBody2D>();
    // Without gravity the velocity read after the frame is still the one thrown.
    body->gravityScale = 0.0f;
    auto* toss = o->addComponent<game::DebrisToss>();
    toss->speedMin = 2.0f;
    toss->speedMax = 3.0f;
    toss->coneHalfAngle = coneHalfAngle;
    o->setShown(true);
    return body;
}

TEST_F(RunTest, ChunksFlyUpWithinTheConeAtSpeedsInTheRangeEachTheirOwnWay) {
    std::vector<eng::RigidBody2D*> bodies;
    for (int i = 0; i < 40; ++i) bodies.push_back(tossOne(run->scene(), 40.0f));
    run->frame();
    std::set<float> directions;
    bool leftward = false, rightward = false;
    for (eng::RigidBody2D* body : bodies) {
        const eng::Vec2 v = body->velocity();
        const float speed = std::sqrt(v.x * v.x + v.y * v.y);
        EXPECT_GE(speed, 2.0f - 1e-3f);
        EXPECT_LE(speed, 3.0f + 1e-3f);
        // With x first, atan2 measures from straight up: a velocity of (1, 1) gives 45 degrees, on
        // either side because of fabs.
        const float fromUp = std::atan2(std::fabs(v.x), v.y) / eng::kDegToRad;
        EXPECT_LE(fromUp, 40.0f + 1e-3f);
        // Dividing by the speed leaves the direction alone, so chunks that differ only in speed
        // count once.
        directions.insert(v.x / speed);
        leftward |= v.x < 0.0f;
        rightward |= v.x > 0.0f;
    }
    EXPECT_GT(directions.size(), 30u);
    EXPECT_TRUE(leftward && rightward);
}

TEST_F(RunTest, ANarrowConeThrowsStraightUp) {
    eng::RigidBody2D* body = tossOne(run->scene(), 0.0f);
    run->frame();
    EXPECT_NEAR(body->velocity().x, 0.0f, 1e-4f);
    EXPECT_GT(body->velocity().y, 1.9f);
}

} // namespace
