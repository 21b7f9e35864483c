/*
 * Checks which entries make a trigger ask the terrain generator for ground, and what a repeat
 * entry or a missing controller changes. enter() hands the trigger a hand-made collision, so no
 * physics has to run, and generated() then reads the generator's flag. The stores are opened in
 * memory for each test and closed after it.
 */
#include "game/world/GenerateTerrainTrigger.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "game/save/Stores.h"
#include "game/world/GenerateTerrain.h"

using namespace game;

namespace {

// Counts the generator's calls through what it does: with no templates it only
// clears the pending placement flag it owns, so the test watches that flag.
class TriggerScene : public ::testing::Test {
protected:
    void SetUp() override {
        Stores::openInMemory();
        eng::SceneObject* controller = scene.createObject("GameController");
        controller->setTag("GameController");
        generator = controller->addComponent<GenerateTerrain>();
        trigger = scene.createObject("Trigger")->addComponent<GenerateTerrainTrigger>();
        player = scene.createObject("Machine");
        player->setTag("Player");
        stranger = scene.createObject("Crate");
        stranger->setTag("Collectable");
    }
    void TearDown() override { Stores::close(); }
    bool generated() {
        // A lowered flag means the generator ran. Raising it again makes each call report only
        // what happened since the one before.
        bool was = !generator->cangenerate;
        generator->cangenerate = true;
        return was;
    }
    void enter(eng::SceneObject* who) {
        eng::Collision c;
        c.other = who;
        trigger->onTriggerEnter(c);
    }

    eng::Scene scene;
    GenerateTerrain* generator = nullptr;
    GenerateTerrainTrigger* trigger = nullptr;
    eng::SceneObject* player = nullptr;
    eng::SceneObject* stranger = nullptr;
};

TEST_F(TriggerScene, OnlyThePlayerFiresItAndOnlyOnce) {
    generator->cangenerate = true;
    enter(stranger);
    EXPECT_FALSE(generated());
    EXPECT_FALSE(trigger->cantGenerate);
    enter(player);
    EXPECT_TRUE(generated());
    EXPECT_TRUE(trigger->cantGenerate);
    enter(player);
    EXPECT_FALSE(generated()) << "a second entry does nothing";
}

TEST_F(TriggerScene, WithoutAGameControllerNothingHappens) {
    // The flush carries out the queued destruction before the entry. The fixture's generator
    // pointer dangles from here on, so generated() must not be called.
    scene.destroy(&generator->object());
    scene.flushDestroyed();
    enter(player);
    EXPECT_TRUE(trigger->cantGenerate);
}

} // namespace
