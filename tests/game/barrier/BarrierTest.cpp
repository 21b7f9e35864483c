/*
 * Checks what happens when something enters a barrier's trigger: the wall is handed to the bonus
 * offers, the barrier screen opens and the scene's time scale drops to 0. The fixture wires
 * barrier, screen handler, offers and machine together in one scene and runs a frame before each
 * test body. Entries are then made by calling the trigger handler directly, so no physics or
 * movement is needed. Results are read from the objects' shown state, the offers' wall and the
 * time scale.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "game/barrier/BarrierScript.h"
#include "game/barrier/BarrierUIScript.h"
#include "game/money/CallAdsStart.h"
#include "game/save/Stores.h"

using namespace game;
using eng::SceneObject;

namespace {

// A barrier with its wall, the game controller with the barrier screen's handler
// and the bonus offers on a child, and the machine.
class Barrier : public ::testing::Test {
protected:
    void SetUp() override {
        Stores::openInMemory();
        SceneObject* controller = scene.createObject("GameController");
        controller->setTag("GameController");
        screen = scene.createObject("Barrier Screen");
        // Hidden from the start, so a shown screen later proves that an entry opened it.
        screen->setShown(false);
        ui = controller->addComponent<BarrierUIScript>();
        ui->uiOB = screen;
        offers = scene.createObject("Offers", controller)->addComponent<CallAdsStart>();
        SceneObject* barrierObject = scene.createObject("Barrier");
        wall = scene.createObject("Wall", barrierObject);
        barrier = barrierObject->addComponent<BarrierScript>();
        barrier->barrierOB = wall;
        machine = scene.createObject("Machine");
        machine->setTag("Player");
        // Runs one frame with the tags, children and fields already set, so the scripts' start-up
        // sees the finished scene.
        scene.runFrame(0.02f);
    }
    void TearDown() override { Stores::close(); }

    void enter(SceneObject& o) {
        // Only the other object is filled in; the handler is told who entered and nothing about
        // the contact.
        eng::Collision c;
        c.other = &o;
        barrier->onTriggerEnter(c);
    }
    float timeScale() { return scene.time().scale; }

    // The pointers below refer to objects and components created in this scene and are not deleted
    // by the fixture.
    eng::Scene scene;
    SceneObject* screen = nullptr;
    BarrierUIScript* ui = nullptr;
    CallAdsStart* offers = nullptr;
    BarrierScript* barrier = nullptr;
    SceneObject* wall = nullptr;
    SceneObject* machine = nullptr;
};

TEST_F(Barrier, TheMachineReachingItHandsOverTheWallShowsTheScreenAndPauses) {
    enter(*machine);
    EXPECT_TRUE(barrier->cantGenerate);
    EXPECT_EQ(offers->barrierOB.get(), wall);
    EXPECT_TRUE(screen->shownSelf());
    EXPECT_EQ(timeScale(), 0.0f);
}

TEST_F(Barrier, OnlyTheFirstEntryOfThePlayerCounts) {
    SceneObject* other = scene.createObject("Ore");
    other->setTag("Collectable");
    // An object with another tag must neither trigger the barrier nor use up its one entry, which
    // the machine's entry below still needs.
    enter(*other);
    EXPECT_FALSE(barrier->cantGenerate);
    EXPECT_FALSE(offers->barrierOB);
    EXPECT_FALSE(screen->shownSelf());
    EXPECT_EQ(timeScale(), 1.0f);

    enter(*machine);
    // Hides the screen and sets time running again, so a second opening or pause would show up in
    // the checks after the re-entry.
    ui->deactivateUI();
    // A later barrier's wall handed over meanwhile stays the one on offer.
    SceneObject* laterWall = scene.createObject("Later Wall");
    offers->barrierOB = laterWall;
    enter(*machine);
    EXPECT_FALSE(screen->shownSelf());
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(offers->barrierOB.get(), laterWall);
}

TEST_F(Barrier, ClosingTheScreenResumesAndLeavesTheWallStanding) {
    enter(*machine);
    ui->deactivateUI();
    EXPECT_FALSE(screen->shownSelf());
    EXPECT_EQ(timeScale(), 1.0f);
    // Closing the screen is not a way through: the wall stays up.
    EXPECT_TRUE(wall->shownSelf());
}

TEST_F(Barrier, TheTimeScaleHandlersOnlySwitchThePause) {
    ui->TimeScale0();
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_FALSE(screen->shownSelf());
    ui->TimeScale1();
    EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(Barrier, WithoutOffersOrScreenTheBarrierIsStillMarkedReached) {
    // A separate scene whose controller has neither the screen handler nor an offers child, so
    // both lookups come up empty.
    eng::Scene bare;
    SceneObject* controller = bare.createObject("GameController");
    controller->setTag("GameController");
    BarrierScript* lone = bare.createObject("Barrier")->addComponent<BarrierScript>();
    SceneObject* player = bare.createObject("Machine");
    player->setTag("Player");
    bare.runFrame(0.02f);
    eng::Collision c;
    c.other = player;
    lone->onTriggerEnter(c);
    EXPECT_TRUE(lone->cantGenerate);
    // With no screen to close, a pause here would leave the player stuck, so time must keep
    // running.
    EXPECT_EQ(bare.time().scale, 1.0f);
}

} // namespace
