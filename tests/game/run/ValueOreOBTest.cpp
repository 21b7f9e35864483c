/*
 * Steps a test run's clock to check that an ordinary chunk disappears by game time, while a gem
 * outlasts it.
 */
#include <gtest/gtest.h>

#include "RunTestScene.h"
#include "game/run/ValueOreOB.h"

using run_test::RunTest;

namespace {

// The object stays hidden until isGem is set, so it is never shown with the wrong kind.
eng::SceneObject* chunk(eng::Scene& scene, bool gem) {
    eng::SceneObject* o = scene.createObject(gem ? "Gem" : "Chunk");
    o->setShown(false);
    auto* ore = o->addComponent<game::ValueOreOB>();
    ore->isGem = gem;
    o->setShown(true);
    return o;
}

TEST_F(RunTest, AChunkVanishesTenGameSecondsAfterItCameAndAGemNever) {
    chunk(run->scene(), false);
    chunk(run->scene(), true);
    run->seconds(9.9f);
    EXPECT_EQ(run->countNamed("Chunk"), 1);
    run->scene().time().scale = 0.0f; // paused: nothing ages
    run->seconds(5.0f);
    EXPECT_EQ(run->countNamed("Chunk"), 1);
    run->scene().time().scale = 1.0f;
    // Game time reaches 9.9 + 0.2 = 10.1 s; had the paused 5 s counted, the chunk would already be
    // gone.
    run->seconds(0.2f);
    EXPECT_EQ(run->countNamed("Chunk"), 0);
    run->seconds(60.0f);
    EXPECT_EQ(run->countNamed("Gem"), 1);
}

} // namespace
