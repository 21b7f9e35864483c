// The test driver itself: what it finds, how much time it runs, that held input
// stays held, and that every driver plays on a data folder of its own.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "engine/storage/preferences_store.h"
#include "engine/ui/joystick.h"
#include "engine/ui/ui_event_system.h"
#include "tests/support/scene_driver.h"

namespace {

// Pins down the driver behaviour that the scene tests rely on, using the game's own scene, a
// sandbox scene and a scene name that does not exist. Each test builds its own driver, since
// starting up and cleaning up are part of what is checked. A lookup that finds nothing gives null,
// a marker text or false, so a wrong path shows up as a failed check.
TEST(SceneDriver, FindsObjectsByPathOrByNameAndPointsAtWhatAPressThereHits) {
    drive::SceneDriver game;
    ASSERT_TRUE(game.loaded());
    EXPECT_EQ(game.find("Slot 3"), game.find("/Machine/Tool Slots/Slot 3"));
    EXPECT_EQ(game.find("/Slot 3"), nullptr) << "a path starts at a root";
    EXPECT_EQ(game.find("No Such Thing"), nullptr);
    EXPECT_EQ(game.text("No Such Thing"), "<missing>");
    EXPECT_FALSE(game.shown("No Such Thing"));
    EXPECT_TRUE(game.shown("/HUD/Play Button"));

    // A UI element's point is inside its rectangle; a world object's point hits the object.
    eng::Vec2 play = game.screenPointOf("/HUD/Play Button");
    EXPECT_GT(play.x, 0.0f);
    EXPECT_LT(play.y, 960.0f);
    eng::Vec2 slot = game.screenPointOf("Slot 4");
    EXPECT_EQ(game.scene().system<eng::UiEventSystem>()->pick(game.scene(), slot), game.find("Slot 4"));
}

TEST(SceneDriver, RunsAsMuchGameTimeAsAskedAndCountsTheLoads) {
    drive::SceneDriver game;
    ASSERT_TRUE(game.loaded());
    EXPECT_EQ(game.loads(), 1);
    double before = game.scene().time().gameSeconds;
    game.seconds(1.5f);
    // Time advances in whole frames, so the result may be off by up to one frame of 1/60 s: 1.51
    // passes and 1.53 does not.
    EXPECT_NEAR(game.scene().time().gameSeconds - before, 1.5, 1.0 / 60.0 + 1e-6);
    int frames = 0;
    // The condition turns true on its fourth call, well within the budget of 10.
    EXPECT_TRUE(game.runUntil([&] { return ++frames > 3; }, 10));
    EXPECT_FALSE(game.runUntil([] { return false; }, 3)) << "a budget spent without the condition";
}

TEST(SceneDriver, HeldKeysAndTheStickKeepSteeringUntilLetGo) {
    drive::DriverOptions sandbox;
    // A scene of its own, where the joystick is found by its bare name.
    sandbox.scene = "sandbox";
    drive::SceneDriver game(sandbox);
    ASSERT_TRUE(game.loaded());
    auto* joystick = game.component<eng::Joystick>("Joystick");
    ASSERT_NE(joystick, nullptr);

    game.holdKey(eng::Key::Right);
    game.frames(5);
    EXPECT_GT(joystick->horizontal(), 0.5f) << "still held five frames later";
    game.holdKey(eng::Key::Right, false);
    game.frames(2);
    EXPECT_FLOAT_EQ(joystick->horizontal(), 0.0f);

    game.holdStick(eng::Vec2(0.0f, -1.0f));
    game.frames(5);
    EXPECT_LT(joystick->vertical(), -0.5f);
    // A zero vector is how the stick is let go.
    game.holdStick(eng::Vec2(0.0f));
    game.frame();
    EXPECT_FLOAT_EQ(joystick->vertical(), 0.0f);
}

TEST(SceneDriver, EveryDriverStartsOnAFreshFolderAndLeavesNothingBehind) {
    // Declared outside the block so that the path outlives the first driver, whose destruction at
    // the closing brace is what removes the folder.
    std::filesystem::path first;
    {
        drive::SceneDriver game;
        ASSERT_TRUE(game.loaded());
        first = game.dataFolder();
        EXPECT_TRUE(std::filesystem::exists(first / "preferences.db"));
        game.preferences().setInt("MoneyAmount", 777);
        game.relaunch();
        EXPECT_EQ(game.text("/HUD/Top Bar/Money/Amount"), "777") << "a relaunch keeps the folder";
    }
    EXPECT_FALSE(std::filesystem::exists(first));
    drive::SceneDriver next;
    EXPECT_NE(next.dataFolder(), first);
    EXPECT_NE(next.storedInt("MoneyAmount", -1), 777);
    EXPECT_EQ(next.text("/HUD/Top Bar/Money/Amount"), "0") << "the next player starts with nothing";
}

TEST(SceneDriver, AnUnknownSceneFailsTheTestButLeavesADriverThatStillRuns) {
    drive::DriverOptions missing;
    missing.scene = "no_such_scene";
    // The pointer lives outside the macro so the driver can still be used after it. The macro
    // expects the failure raised during construction, so the test itself passes.
    std::unique_ptr<drive::SceneDriver> game;
    EXPECT_NONFATAL_FAILURE(game = std::make_unique<drive::SceneDriver>(missing), "no scene named no_such_scene");
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->loaded());
    game->frames(3);
    EXPECT_FALSE(game->exists("HUD"));
}

} // namespace
