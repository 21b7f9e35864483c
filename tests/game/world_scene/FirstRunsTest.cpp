// How far the first runs get on a fresh install, played through the real scene:
// the stages are laid out so that one biome takes a few runs, never one.
#include <gtest/gtest.h>

#include "game/run/MachineMovement.h"
#include "game/run_flow/DepthScript.h"
#include "game/world/GenerateTerrain.h"
#include "tests/support/scene_driver.h"

namespace {

std::string slot(int n) { return "/Machine/Tool Slots/Slot " + std::to_string(n); }

TEST(FirstRuns, AFreshRunWithTheStartingPartsStopsShortOfTheFirstBarrier) {
    drive::SceneDriver game;
    ASSERT_TRUE(game.loaded());
    game.drag("/HUD/Shop/Drill Card/Icon", slot(0));
    game.drag("/HUD/Shop/Propeler Card/Icon", slot(4));
    ASSERT_EQ(game.storedInt("SlotToolHas0"), 1);
    ASSERT_EQ(game.storedInt("SlotToolHas4"), 1);
    game.tap("/HUD/Play Button");
    game.holdStick({0.0f, -1.0f});
    auto* machine = game.component<game::MachineMovement>("/Machine");
    auto* depth = game.component<game::DepthScript>("/Depth Meter");
    auto* gen = game.scene().findWithTag("GameController")->getComponent<game::GenerateTerrain>();
    ASSERT_NE(machine, nullptr);
    ASSERT_NE(depth, nullptr);
    ASSERT_NE(gen, nullptr);
    ASSERT_TRUE(game.runUntil([&] { return machine->valueFuel <= 0.0f; }, 60 * 120));
    const float firstBarrier = static_cast<float>(gen->depthChangeTerrain[1] - 30);
    std::printf("a fresh run reached %.1f m; the first barrier comes at %.0f m\n", depth->depthNumber, firstBarrier);
    EXPECT_GT(depth->depthNumber, 10.0f) << "the run goes somewhere";
    EXPECT_LT(depth->depthNumber * 2.0f, firstBarrier) << "the first biome takes a few runs";
    EXPECT_FALSE(gen->canGenerateBarrier);
}

} // namespace
