// A new player's first minutes in the workshop, played through the real scene:
// the tutorial hand, mounting the starting parts by dragging them from their
// cards, buying and merging, an upgrade with its reload, and a restart.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/storage/preferences_store.h"
#include "game/money/MoneyScript.h"
#include "game/workshop/SlotTool.h"
#include "tests/support/scene_driver.h"

namespace {

const std::string kDrillIcon = "/HUD/Shop/Drill Card/Icon";
const std::string kPropellerIcon = "/HUD/Shop/Propeler Card/Icon";
const std::string kHand = "/HUD/Tutorial Hand";
std::string slot(int n) { return "/Machine/Tool Slots/Slot " + std::to_string(n); }
std::string stock(const std::string& part) { return "/HUD/Shop/" + part + " Card/Icon/Stock Badge/Stock"; }

// The name of the part mounted in a slot ("" when none): the template it was made from.
std::string mountedPart(drive::SceneDriver& d, int n) {
    eng::SceneObject* mount = d.find(slot(n) + "/Mount");
    if (!mount) return "<no mount>";
    for (eng::SceneObject* child : mount->children())
        if (!child->isBeingDestroyed()) return child->name();
    return "";
}

class NewPlayer : public ::testing::Test {
protected:
    drive::SceneDriver game;
};

TEST_F(NewPlayer, FreshInstallShowsTheHandOverEmptySlotsAndOneDrillAndPropellerInStock) {
    ASSERT_TRUE(game.loaded());
    EXPECT_TRUE(game.shown(kHand));
    EXPECT_FALSE(game.flag(kHand, "Part2")) << "the drill gesture first";
    EXPECT_TRUE(game.flag(kDrillIcon, "Moving")) << "a part in stock wiggles to be dragged";
    EXPECT_FALSE(game.flag("/HUD/Shop/Grinder Card/Icon", "Moving"));
    EXPECT_EQ(game.savedInt("TutorialParts"), 1);
    EXPECT_EQ(game.text("/HUD/Top Bar/Money/Amount"), "0");
    EXPECT_EQ(game.text(stock("Drill")), "X1");
    EXPECT_EQ(game.text(stock("Grinder")), "X0");
    EXPECT_EQ(game.text(stock("Magnet")), "X0");
    EXPECT_EQ(game.text(stock("Propeler")), "X1");
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(mountedPart(game, n), "") << "slot " << n;
        EXPECT_TRUE(game.preferences().hasKey("SlotToolHas" + std::to_string(n))) << n;
        EXPECT_EQ(game.storedInt("SlotToolHas" + std::to_string(n), -1), 0) << n;
    }
    EXPECT_FALSE(game.shown("/HUD/Drive Hint"));
}

TEST_F(NewPlayer, MountsBuysMergesUpgradesAndFindsEverythingAgainAfterARestart) {
    ASSERT_TRUE(game.loaded());

    // Tutorial step 2: the starting drill onto an ordinary slot, which shows where it would go.
    game.pressAndMove(kDrillIcon, slot(0));
    EXPECT_EQ(mountedPart(game, 0), "PreviewDrill");
    game.release(slot(0));
    EXPECT_EQ(mountedPart(game, 0), "Drill1");
    EXPECT_EQ(game.text(stock("Drill")), "X0");
    EXPECT_EQ(game.storedInt("ItemAmountDrill", -1), 0);
    EXPECT_EQ(game.storedInt("SlotToolHas0"), 1);
    EXPECT_EQ(game.savedInt("TutorialParts"), 2);
    EXPECT_TRUE(game.shown(kHand));
    EXPECT_TRUE(game.flag(kHand, "Part2")) << "the hand now shows the propeller";
    EXPECT_FALSE(game.flag(kDrillIcon, "Moving")) << "nothing left to drag from the drill card";
    EXPECT_TRUE(game.flag(kPropellerIcon, "Moving"));
    EXPECT_FALSE(game.exists("Drag Image")) << "the drag image is gone after the drop";

    // A propeller does not fit an ordinary slot: nothing changes.
    game.pressAndMove(kPropellerIcon, slot(1));
    EXPECT_TRUE(game.exists("Drag Image")) << "the dragged propeller follows the finger";
    EXPECT_EQ(game.component<game::SlotTool>(slot(1))->toolTest.get(), nullptr) << "no preview on the wrong slot kind";
    game.release(slot(1));
    EXPECT_FALSE(game.exists("Drag Image"));
    EXPECT_EQ(mountedPart(game, 1), "");
    EXPECT_EQ(game.text(stock("Propeler")), "X1");

    // Tutorial step 3: the propeller onto a propeller slot; the hand goes.
    game.drag(kPropellerIcon, slot(4));
    EXPECT_EQ(mountedPart(game, 4), "Propeler1");
    EXPECT_EQ(game.storedInt("ItemAmountPropeler", -1), 0);
    EXPECT_EQ(game.savedInt("TutorialParts"), 3);
    EXPECT_FALSE(game.shown(kHand));

    // Money for a second drill and an upgrade.
    game.component<game::MoneyScript>("GameController")->getMoneyBTN(1000);
    game.frame();
    EXPECT_EQ(game.text("/HUD/Top Bar/Money/Amount"), "1000");
    game.tap("/HUD/Shop/Drill Card/Buy Button");
    EXPECT_EQ(game::MoneyScript::Balance(), 1000 - 120) << "the first drill bought costs the second price";
    EXPECT_EQ(game.text(stock("Drill")), "X1");
    EXPECT_EQ(game.storedInt("ItemAmountTotalDrill"), 2);

    // The bought drill onto the mounted one merges them into a super drill.
    game.drag(kDrillIcon, slot(0));
    EXPECT_EQ(mountedPart(game, 0), "SuperDrill1");
    EXPECT_TRUE(game.component<game::SlotTool>(slot(0))->itsBigTool);
    EXPECT_EQ(game.storedInt("SuperTool0"), 1);
    EXPECT_EQ(game.text(stock("Drill")), "X0");

    // An upgrade reloads the scene; the mounted parts come back at the new level.
    int loadsBefore = game.loads();
    game.tap("/HUD/Shop/Drill Card/Upgrade Button");
    EXPECT_EQ(game.storedInt("Drilllevel"), 1);
    ASSERT_TRUE(game.waitForReload());
    EXPECT_EQ(game.loads(), loadsBefore + 1);
    EXPECT_EQ(mountedPart(game, 0), "SuperDrill2");
    EXPECT_EQ(mountedPart(game, 4), "Propeler1") << "other types keep their level";
    EXPECT_EQ(game.text("/HUD/Shop/Drill Card/Level"), "2 / 5");
    EXPECT_EQ(game.text("/HUD/Top Bar/Money/Amount"), "380");
    EXPECT_FALSE(game.shown(kHand));

    // Quit and start again: every value is still there.
    game.relaunch();
    ASSERT_TRUE(game.loaded());
    EXPECT_EQ(mountedPart(game, 0), "SuperDrill2");
    EXPECT_EQ(mountedPart(game, 4), "Propeler1");
    for (int n : {1, 2, 3, 5}) EXPECT_EQ(mountedPart(game, n), "") << "slot " << n;
    EXPECT_EQ(game.text("/HUD/Top Bar/Money/Amount"), "380");
    EXPECT_EQ(game.text("/HUD/Shop/Drill Card/Level"), "2 / 5");
    EXPECT_EQ(game.text("/HUD/Shop/Drill Card/Buy Button/Price"), "160");
    EXPECT_EQ(game.text(stock("Drill")), "X0");
    EXPECT_EQ(game.text(stock("Propeler")), "X0");
    EXPECT_EQ(game.savedInt("TutorialParts"), 3);
    EXPECT_FALSE(game.shown(kHand));
}

TEST_F(NewPlayer, AMountedToolDraggedOffTheMachineGoesBackToItsCard) {
    ASSERT_TRUE(game.loaded());
    game.drag(kDrillIcon, slot(2));
    ASSERT_EQ(mountedPart(game, 2), "Drill1");
    game.drag(game.screenPointOf(slot(2)), game.screenPointOf("/HUD/Top Bar/Money") + eng::Vec2(0, 200));
    EXPECT_EQ(mountedPart(game, 2), "");
    EXPECT_EQ(game.text(stock("Drill")), "X1");
    EXPECT_EQ(game.storedInt("SlotToolHas2"), 0);
}

} // namespace

namespace {

TEST_F(NewPlayer, DraggingTheMachineTurnsItAndItStaysWhereItStands) {
    ASSERT_TRUE(game.loaded());
    eng::SceneObject* machine = game.find("/Machine");
    ASSERT_NE(machine, nullptr);
    eng::Vec3 home = machine->position();
    eng::Vec2 centre = game.screenPointOf("/Machine");
    game.press(centre);
    game.moveTo(centre + eng::Vec2(30, 0));
    game.moveTo(centre + eng::Vec2(60, 0));
    float turned = machine->eulerAngles().z;
    game.release(centre + eng::Vec2(60, 0));
    EXPECT_GT(std::abs(std::remainder(turned, 360.0f)), 5.0f) << "a sideways drag turns the machine";
    game.frames(30);
    EXPECT_NEAR(machine->position().x, home.x, 1e-3f);
    EXPECT_NEAR(machine->position().y, home.y, 1e-3f) << "held in place: gravity does not pull it";
}

} // namespace
