// A barrier met in a real run: the machine drills down to it, the barrier
// screen pauses the game, breaking through lays the next biome below it, and the
// next run starts in that biome.
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "game/run/MachineMovement.h"
#include "game/run_flow/DepthScript.h"
#include "game/world/GenerateTerrain.h"
#include "tests/support/scene_driver.h"

namespace {

const std::string kScreen = "/HUD/Barrier Screen";
std::string slot(int n) { return "/Machine/Tool Slots/Slot " + std::to_string(n); }

class BarrierRun : public ::testing::Test {
protected:
    // Seeded for a run that can be replayed; the process's draws are given back
    // afterwards, so the scene tests after these see the sequence they would alone.
    eng::Random drawsBefore = eng::rng();
    bool seeded = (eng::rng().seed(1357), true);
    drive::SceneDriver game;
    void TearDown() override { eng::rng() = drawsBefore; }

    game::GenerateTerrain* gen() {
        return game.scene().findWithTag("GameController")->getComponent<game::GenerateTerrain>();
    }
    game::MachineMovement* machine() { return game.component<game::MachineMovement>("/Machine"); }
    float timeScale() { return game.scene().time().scale; }
    eng::SceneObject* rootNamed(const std::string& name) {
        for (eng::SceneObject* o : game.scene().roots())
            if (o->name() == name && !o->isBeingDestroyed()) return o;
        return nullptr;
    }

    // Plays until the machine stands on the first barrier, with the grass biome
    // cut short so the barrier comes at the first generation trigger.
    void driveToTheBarrier() {
        ASSERT_TRUE(game.loaded());
        gen()->depthChangeTerrain[1] = 30;
        game.drag("/HUD/Shop/Drill Card/Icon", slot(0));
        game.drag("/HUD/Shop/Propeler Card/Icon", slot(4));
        game.tap("/HUD/Play Button");
        game.holdStick({0.0f, -1.0f});
        // Pickups on the way may open their offers; the player declines them.
        const std::string offers[] = {"/HUD/Gas Offer", "/HUD/Fast Drill Offer"};
        for (int tries = 0; tries < 20 && !game.shown(kScreen); ++tries) {
            game.runUntil([&] { return game.shown(kScreen) || game.shown(offers[0]) || game.shown(offers[1]); },
                          60 * 90);
            for (const std::string& offer : offers)
                if (game.shown(offer)) game.tap(offer + "/Panel/Decline");
        }
        ASSERT_TRUE(game.shown(kScreen)) << "the machine reaches the barrier";
        game.holdStick({0.0f, 0.0f});
    }
};

TEST_F(BarrierRun, ReachingTheBarrierPausesUntilTheScreenIsClosedAndTheWallStays) {
    driveToTheBarrier();
    EXPECT_EQ(timeScale(), 0.0f);
    const float fuel = machine()->valueFuel;
    game.seconds(1.0f);
    EXPECT_EQ(machine()->valueFuel, fuel) << "no fuel burns while paused";

    game.tap(kScreen + "/Panel/Decline");
    EXPECT_FALSE(game.shown(kScreen));
    EXPECT_EQ(timeScale(), 1.0f);
    eng::SceneObject* barrier = rootNamed("BarrierGrass");
    ASSERT_NE(barrier, nullptr);
    EXPECT_TRUE(game.shown("/BarrierGrass/Body/Wall"));
    const size_t pieces = gen()->terrainGO.size();
    game.seconds(2.0f);
    EXPECT_FALSE(game.shown(kScreen)) << "the barrier is reached once";
    EXPECT_EQ(gen()->terrainGO.size(), pieces) << "nothing is laid below a standing barrier";
    EXPECT_EQ(game.storedInt("LevelStage", -1), 0);
}

TEST_F(BarrierRun, BreakingThroughLaysTheIceBiomeAndTheNextRunStartsThere) {
    driveToTheBarrier();
    eng::SceneObject* barrier = rootNamed("BarrierGrass");
    ASSERT_NE(barrier, nullptr);
    const float barrierY = barrier->position().y;

    game.tap(kScreen + "/Panel/Accept");
    EXPECT_FALSE(game.shown(kScreen));
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(game.shown("/BarrierGrass/Body/Wall")) << "the wall is gone";
    EXPECT_EQ(game.storedInt("LevelStage", -1), 1);
    eng::SceneObject* background = rootNamed("BackgroundIce");
    ASSERT_NE(background, nullptr);
    EXPECT_FLOAT_EQ(background->position().y, barrierY - 22.0f);
    std::vector<float> iceSegments;
    for (const auto& piece : gen()->terrainGO)
        if (piece && piece->name() == "SegmentIce") iceSegments.push_back(piece->position().y);
    ASSERT_EQ(iceSegments.size(), 2u);
    EXPECT_FLOAT_EQ(iceSegments[0], barrierY - 33.0f);
    EXPECT_FLOAT_EQ(iceSegments[1], barrierY - 44.0f);

    game.relaunch();
    ASSERT_TRUE(game.loaded());
    EXPECT_TRUE(gen()->gelo);
    ASSERT_GE(gen()->terrainGO.size(), 2u);
    EXPECT_EQ(gen()->terrainGO[0]->name(), "SegmentIce");
    EXPECT_FLOAT_EQ(gen()->terrainGO[0]->position().y, -10.0f);
    auto* depth = game.component<game::DepthScript>("/Depth Meter");
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth->plusDepth, gen()->depthChangeTerrain[1]) << "depth counts from where the ice biome begins";
    EXPECT_EQ(game.storedInt("ChangeLevelBase", -1), 1);
}

} // namespace
