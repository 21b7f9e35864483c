// Collecting in a real run: a magnet mounted beside the drill pulls loose ore
// and pays it times its multiplier, and the gas and fast-drill pickups open
// their offers, which pause the run until the player answers.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"

#include "engine/core/scene.h"
#include "engine/core/scene_template.h"
#include "engine/storage/preferences_store.h"
#include "engine/ui/slider.h"
#include "game/collect/PowerUpsScript.h"
#include "game/money/MoneyScript.h"
#include "game/run/DrillRocks.h"
#include "game/run/MachineMovement.h"
#include "game/save/Stores.h"
#include "tests/support/scene_driver.h"

namespace {

const std::string kPlay = "/HUD/Play Button";
const std::string kGasOffer = "/HUD/Gas Offer";
const std::string kDrillOffer = "/HUD/Fast Drill Offer";
// Slot 0 takes the drill, slot 4 the propeller, and slot 1, beside the drill, the magnet.
std::string slot(int n) { return "/Machine/Tool Slots/Slot " + std::to_string(n); }

// The stock is written before the scene loads, so the shop already has a magnet to drag when
// mountAndPlay mounts one. Without these two values the drag onto slot 1 would have nothing to
// mount.
drive::DriverOptions withAMagnetInStock() {
    drive::DriverOptions options;
    options.beforeLoad = [] {
        game::Stores::preferences().setInt("ItemAmountMagnet", 1);
        game::Stores::preferences().setInt("ItemAmountTotalMagnet", 1);
    };
    return options;
}

// GoogleTest builds a new fixture for each test, so each one loads its own scene through the
// driver and starts with an unmounted magnet.
class Collecting : public ::testing::Test {
protected:
    drive::SceneDriver game{withAMagnetInStock()};

    game::MachineMovement* machine() { return game.component<game::MachineMovement>("/Machine"); }
    game::PowerUpsScript* powerUps() { return game.component<game::PowerUpsScript>("/GameController"); }
    // 0 while an offer holds the run, 1 while it plays.
    float timeScale() { return game.scene().time().scale; }

    // The starting drill and propeller, and the magnet in the slot beside the drill; then Play.
    void mountAndPlay() {
        ASSERT_TRUE(game.loaded());
        game.drag("/HUD/Shop/Drill Card/Icon", slot(0));
        game.drag("/HUD/Shop/Propeler Card/Icon", slot(4));
        game.drag("/HUD/Shop/Magnet Card/Icon", slot(1));
        // The stored slot keys are read back before Play, so a drag that missed its slot fails
        // here and not later as a missing payment.
        ASSERT_EQ(game.storedInt("SlotToolHas1"), 1);
        ASSERT_EQ(game.storedInt("ToolOfSlot1"), 2) << "the magnet is mounted";
        game.tap(kPlay);
        game.seconds(1.5f);
    }
    // A copy of a shipped template dropped at a world point.
    eng::SceneObject* drop(const std::string& templ, eng::Vec3 at) {
        // This helper returns a value, so it reports an unknown template with EXPECT: the ASSERT
        // macros work only in functions returning void. The caller then gets null.
        const eng::Template* t = eng::TemplateLibrary::instance().find(templ);
        EXPECT_NE(t, nullptr) << templ;
        return t ? game.scene().spawn(*t, nullptr, at) : nullptr;
    }
    // Read afresh on each call because the machine moves while the stick is held.
    eng::Vec3 machineAt() { return game.find("/Machine")->position(); }
};

TEST_F(Collecting, AMagnetPullsLooseOreToItselfAndPaysItTimesItsMultiplier) {
    mountAndPlay();
    eng::SceneObject* magnet = game.find(slot(1) + "/Mount");
    ASSERT_NE(magnet, nullptr);
    // Payments are checked as a difference from this balance, so the starting money does not
    // matter.
    const int before = game::MoneyScript::Balance();
    EXPECT_FALSE(game.shown("/HUD/Top Bar/Money/Multiplier")) << "shown only while a magnet pays";
    // A gold chunk a metre beside the magnet, out of the drill's way.
    eng::Ref<eng::SceneObject> chunk(drop("DebrisGold", magnet->position() + eng::Vec3(-1.0f, 0.6f, 0.0f)));
    // Three frames are far fewer than the flight needs, so a chunk that is gone by now was taken
    // on contact and not pulled.
    game.frames(3);
    EXPECT_TRUE(chunk) << "still on its way";
    // The reference turns false once the chunk is destroyed. At 60 frames a second the 2 s flight
    // is 120 frames, so 150 leaves 30 to spare.
    ASSERT_TRUE(game.runUntil([&] { return !chunk; }, 150)) << "pulled in within the 2 s flight";
    EXPECT_EQ(game::MoneyScript::Balance() - before, 50 * 2) << "the first magnet doubles";
    EXPECT_EQ(game.text("/HUD/Top Bar/Money/Multiplier"), "X2");
    EXPECT_TRUE(game.shown("/HUD/Top Bar/Money/Multiplier")) << "the multiplier flashes";
    game.seconds(1.0f);
    EXPECT_FALSE(game.shown("/HUD/Top Bar/Money/Multiplier"));
}

TEST_F(Collecting, DrivingDownTheMagnetCollectsTheDrillsOwnDebris) {
    mountAndPlay();
    game.holdStick({0.0f, -1.0f});
    bool magnetPaid = false;
    // The flag latches, so a single frame with the "X2" text is enough, and the wait ends there.
    // Otherwise it gives up after 720 frames, about 12 s of driving.
    game.runUntil(
        [&] {
            magnetPaid = magnetPaid || game.text("/HUD/Top Bar/Money/Multiplier") == "X2";
            return magnetPaid;
        },
        60 * 12);
    EXPECT_TRUE(magnetPaid) << "thrown debris came back through the magnet";
    EXPECT_EQ(game.text("/HUD/Top Bar/Money/Multiplier"), "X2");
}

TEST_F(Collecting, AGasPickupPausesTheRunAndTheOfferAddsFuelOrIsDeclined) {
    mountAndPlay();
    game.holdStick({0.0f, -1.0f}); // pickups are met on the move
    game.frames(5);
    // The refill adds 20 to a tank holding about 1, so a maximum above 22 guarantees that the
    // tank's limit does not cut it short.
    ASSERT_GT(machine()->maxValueFuel, 22.0f);
    machine()->valueFuel = 1.0f; // room for the whole refill
    // The gauge keeps a value of its own, so it is set along with the machine's; the two are
    // compared after the refill.
    game.component<eng::Slider>("/HUD/Run Screen/Fuel Gauge")->setValue(1.0f);

    eng::Ref<eng::SceneObject> pickup(drop("PickupGas", machineAt()));
    game.frames(2);
    EXPECT_FALSE(pickup) << "the machine took it";
    EXPECT_TRUE(game.shown(kGasOffer));
    EXPECT_EQ(timeScale(), 0.0f);
    // Taken once the offer is up, as the machine may have burned some of its 1.0 on the frames
    // before the pause.
    const float fuelWhilePaused = machine()->valueFuel;
    game.seconds(2.0f);
    EXPECT_FLOAT_EQ(machine()->valueFuel, fuelWhilePaused) << "nothing burns while the offer waits";
    game.tap(kGasOffer + "/Panel/Accept");
    EXPECT_FALSE(game.shown(kGasOffer));
    EXPECT_EQ(timeScale(), 1.0f);
    // The stick is still held, so the tolerance leaves room for fuel burned once the run goes on.
    EXPECT_NEAR(machine()->valueFuel, fuelWhilePaused + 20.0f, 0.2f);
    EXPECT_NEAR(game.component<eng::Slider>("/HUD/Run Screen/Fuel Gauge")->value(), machine()->valueFuel, 0.2f);
    EXPECT_TRUE(game.flag("/HUD/Run Screen/Fuel Gauge", "Fill"));
    // The flag is set by the tap, but the animator needs a frame to move to the state it asks for.
    game.frames(1);
    EXPECT_EQ(game.component<eng::Animator>("/HUD/Run Screen/Fuel Gauge")->currentState(), "Fill")
        << "the gauge shows that it fills";

    const float fuelBefore = machine()->valueFuel;
    drop("PickupGas", machineAt());
    game.frames(2);
    ASSERT_TRUE(game.shown(kGasOffer));
    game.tap(kGasOffer + "/Panel/Decline");
    EXPECT_FALSE(game.shown(kGasOffer));
    EXPECT_EQ(timeScale(), 1.0f);
    // Driving goes on after the decline, so the level may have dropped a little; a refill would
    // have put it about 20 higher.
    EXPECT_LE(machine()->valueFuel, fuelBefore) << "declined: no fuel added";
}

TEST_F(Collecting, AFastDrillPickupMakesTheDrillCutTwiceAsOftenForItsPeriod) {
    mountAndPlay();
    game.holdStick({0.0f, -1.0f});
    auto* drill = game.find(slot(0) + "/Mount")->getComponentInChildren<game::DrillRocks>();
    ASSERT_NE(drill, nullptr);
    ASSERT_TRUE(game.runUntil([&] { return drill->powerUp; }, 600)) << "the drill reached the ground";
    // These normal periods are kept to check both the halving and the return to them.
    const float rock = drill->secondsToDrillSaveRock, sand = drill->secondsToDrillSaveSand;

    drop("PickupDrillFast", machineAt());
    game.frames(2);
    ASSERT_TRUE(game.shown(kDrillOffer));
    EXPECT_EQ(timeScale(), 0.0f);
    game.tap(kDrillOffer + "/Panel/Accept");
    EXPECT_FALSE(game.shown(kDrillOffer));
    EXPECT_EQ(timeScale(), 1.0f);
    game.holdStick({0.0f, 0.0f}); // stop, so no pickup in the ground opens another offer
    // Half the seconds between cuts means twice as many cuts: a period of 0.4 s would become 0.2
    // s.
    EXPECT_FLOAT_EQ(drill->secondsToDrillSaveRock, rock * 0.5f);
    EXPECT_FLOAT_EQ(drill->secondsToDrillSaveSand, sand * 0.5f);
    // The length comes from the script itself, so a retuned duration does not break the test; the
    // extra 0.2 s carries it past the moment the boost ends.
    game.seconds(powerUps()->saveTimeDrillFast + 0.2f);
    EXPECT_FLOAT_EQ(drill->secondsToDrillSaveRock, rock);
    EXPECT_FLOAT_EQ(drill->secondsToDrillSaveSand, sand);
}

} // namespace
