// The run's modal screens played from a keyboard or a controller through the
// real scene: the power-up offers, the gem offer, the barrier screen, the
// no-fuel screen and the pause screen answer Tab, the arrows, the d-pad, Enter
// and A the way they answer a tap, and while one is up the arrows move its
// focus, not the machine.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/scene_template.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/joystick.h"
#include "engine/ui/slider.h"
#include "game/audio/AudioManager.h"
#include "game/collect/PowerUpsScript.h"
#include "game/money/MoneyScript.h"
#include "game/run/DrillRocks.h"
#include "game/run/MachineMovement.h"
#include "tests/support/scene_driver.h"

namespace {

const std::string kGasOffer = "/HUD/Gas Offer";
const std::string kDrillOffer = "/HUD/Fast Drill Offer";
const std::string kGemOffer = "/HUD/Gem Offer";
const std::string kBarrierScreen = "/HUD/Barrier Screen";
const std::string kNoFuel = "/HUD/No Fuel Screen";
const std::string kPauseScreen = "/Pause Canvas/Pause Screen";
std::string slot(int n) { return "/Machine/Tool Slots/Slot " + std::to_string(n); }

// Each test gets a new fixture and with it a freshly loaded scene, so focus, money and the count
// of gems do not carry over.
class ModalFocus : public ::testing::Test {
protected:
    drive::SceneDriver game;

    game::MachineMovement* machine() { return game.component<game::MachineMovement>("/Machine"); }
    eng::Slider* gauge() { return game.component<eng::Slider>("/HUD/Run Screen/Fuel Gauge"); }
    float timeScale() { return game.scene().time().scale; }
    eng::Vec3 machineAt() { return game.find("/Machine")->position(); }
    eng::FocusNavigator* navigator() { return game.scene().system<eng::FocusNavigator>(); }

    // The name of the button the player sees highlighted; "<none>" when nothing is.
    std::string highlighted() {
        // Null both when no screen is up and when a screen has a focus that is not drawn because
        // the player is using the pointer.
        eng::Button* b = navigator()->highlightedButton(game.scene());
        return b ? b->object().name() : "<none>";
    }
    bool playing(const std::string& sound) {
        auto* audio = game.component<game::AudioManager>("/AudioManager");
        // A lacking manager, an unknown sound name and a sound without a source all count as not
        // playing.
        if (!audio) return false;
        for (const game::Sound& s : audio->sounds)
            if (s.name == sound) return s.source && s.source->isPlaying();
        return false;
    }

    // The starting drill and propeller, Play, and on the way down with the stick.
    void startDriving() {
        ASSERT_TRUE(game.loaded());
        game.drag("/HUD/Shop/Drill Card/Icon", slot(0));
        game.drag("/HUD/Shop/Propeler Card/Icon", slot(4));
        game.tap("/HUD/Play Button");
        game.seconds(1.5f);
        // The stick stays pushed until releaseStick. Using it also marks the player as being on a
        // controller, which is why the focus is visible as soon as a screen opens.
        game.holdStick({0.0f, -1.0f});
        game.frames(5);
    }
    // A shipped template dropped on the machine (shifted by `offset`), which meets it at once.
    eng::Ref<eng::SceneObject> dropOnMachine(const std::string& name, eng::Vec3 offset = eng::Vec3(0.0f)) {
        const eng::Template* t = eng::TemplateLibrary::instance().find(name);
        // EXPECT rather than ASSERT, because the function returns a value. An unknown name gives
        // an empty reference.
        EXPECT_NE(t, nullptr) << name;
        eng::Ref<eng::SceneObject> o(t ? game.scene().spawn(*t, nullptr, machineAt() + offset) : nullptr);
        // Two frames give the machine time to touch the object and the screen time to open.
        game.frames(2);
        return o;
    }
    // Let go of the stick while a screen is up, so afterwards only keys drive.
    void releaseStick() {
        game.holdStick({0.0f, 0.0f});
        game.frame();
    }
};

TEST_F(ModalFocus, TheGasOfferTakesArrowsAndEnterAndAcceptsAsATapWould) {
    startDriving();
    machine()->valueFuel = 1.0f; // room for the whole refill
    // The gauge keeps a value of its own, so it is set to match the machine's.
    gauge()->setValue(1.0f);
    dropOnMachine("PickupGas");
    ASSERT_TRUE(game.shown(kGasOffer));
    ASSERT_EQ(timeScale(), 0.0f);
    releaseStick();
    EXPECT_EQ(highlighted(), "Accept") << "the controller was in use: the focus shows, on the first button";

    game.pressKey(eng::Key::Down);
    EXPECT_EQ(highlighted(), "Decline");
    game.pressKey(eng::Key::Up);
    EXPECT_EQ(highlighted(), "Accept");
    const float fuelWhilePaused = machine()->valueFuel;
    // Held and released in separate steps, to look at the button in between: the key going down
    // only presses it, and the click comes when the key goes up.
    game.holdKey(eng::Key::Enter);
    game.frame();
    EXPECT_TRUE(game.component<eng::Button>(kGasOffer + "/Panel/Accept")->isPressed()) << "pressed look while held";
    EXPECT_TRUE(game.shown(kGasOffer)) << "nothing happens before the key comes up";
    game.holdKey(eng::Key::Enter, false);
    game.frame();
    EXPECT_FALSE(game.shown(kGasOffer));
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_TRUE(playing("ButtonSound")) << "the same click sound";
    EXPECT_NEAR(machine()->valueFuel, fuelWhilePaused + 20.0f, 0.2f);
    EXPECT_TRUE(game.flag("/HUD/Run Screen/Fuel Gauge", "Fill"));
    EXPECT_EQ(highlighted(), "<none>") << "no screen, no highlight";
}

TEST_F(ModalFocus, TheFastDrillOfferIsDeclinedWithTabAndSpaceAndAcceptedWithTheController) {
    startDriving();
    auto* drill = game.find(slot(0) + "/Mount")->getComponentInChildren<game::DrillRocks>();
    ASSERT_NE(drill, nullptr);
    ASSERT_TRUE(game.runUntil([&] { return drill->powerUp; }, 600)) << "the drill reached the ground";
    // The normal period is the yardstick for both answers: unchanged after the decline, halved
    // after the accept.
    const float rock = drill->secondsToDrillSaveRock;

    dropOnMachine("PickupDrillFast");
    ASSERT_TRUE(game.shown(kDrillOffer));
    releaseStick();
    game.pressKey(eng::Key::Tab);
    EXPECT_EQ(highlighted(), "Decline");
    game.pressKey(eng::Key::Space);
    EXPECT_FALSE(game.shown(kDrillOffer));
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(drill->secondsToDrillSaveRock, rock) << "declined: the drill is as it was";

    // The last focus on this offer was on Decline, so finding Accept highlighted now shows that
    // reopening resets it.
    dropOnMachine("PickupDrillFast");
    ASSERT_TRUE(game.shown(kDrillOffer));
    EXPECT_EQ(highlighted(), "Accept") << "shown again, the focus starts over";
    // Down and up again ends on Accept, so A accepts only if both d-pad moves were taken.
    game.pressPadButton(eng::PadButton::DpadDown);
    game.pressPadButton(eng::PadButton::DpadUp);
    game.pressPadButton(eng::PadButton::A);
    EXPECT_FALSE(game.shown(kDrillOffer));
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(drill->secondsToDrillSaveRock, rock * 0.5f) << "accepted: the drill cuts twice as often";
}

TEST_F(ModalFocus, TheGemOfferAnswersTheDpadAndA) {
    startDriving();
    // Every second big gem opens the offer, so one has to be spent first.
    dropOnMachine("PickupGem"); // the first big gem pays at once
    ASSERT_FALSE(game.shown(kGemOffer));
    const int before = game::MoneyScript::Balance();
    eng::Ref<eng::SceneObject> gem = dropOnMachine("PickupGem");
    ASSERT_TRUE(game.shown(kGemOffer));
    releaseStick();
    game.pressPadButton(eng::PadButton::DpadDown);
    EXPECT_EQ(highlighted(), "Decline");
    game.pressPadButton(eng::PadButton::A);
    EXPECT_FALSE(game.shown(kGemOffer));
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(gem);
    // The gem is worth 150; accepting would have paid 300.
    EXPECT_EQ(game::MoneyScript::Balance() - before, 150) << "declined: paid once";
}

TEST_F(ModalFocus, OnTheBarrierScreenArrowsMoveTheFocusAndNotTheMachine) {
    startDriving();
    // A barrier laid just below the moving machine (its trigger lies 4.5 m right
    // of and 11.25 m above its origin).
    dropOnMachine("BarrierGrass", eng::Vec3(-4.5f, -12.0f, 0.0f));
    // With the shift of (-4.5, -12) the trigger ends up at (0, -0.75) from the machine's origin,
    // straight in its path and still 0.75 m away, so it is met by driving and not on the drop.
    ASSERT_TRUE(game.runUntil([&] { return game.shown(kBarrierScreen); }, 120)) << "the machine drives into it";
    ASSERT_EQ(timeScale(), 0.0f);
    releaseStick();
    auto* stick = game.component<eng::Joystick>("/HUD/Run Screen/Joystick");
    ASSERT_NE(stick, nullptr);

    // Down goes to the focus and stays taken while held, even after the screen closes.
    game.holdKey(eng::Key::Down);
    // The key was put down without being released, and it stays down through the Enter below. That
    // is what lets the test see whether an arrow used for the focus leaks into the steering.
    game.frame();
    EXPECT_EQ(highlighted(), "Decline");
    game.pressKey(eng::Key::Enter);
    EXPECT_FALSE(game.shown(kBarrierScreen));
    EXPECT_EQ(timeScale(), 1.0f);
    // The default of -1 tells a stored 0 from a key that was not written at all.
    EXPECT_EQ(game.storedInt("LevelStage", -1), 0) << "declined: still the first biome";
    // Read right after the screen closes, with the run going again. The stick is released, so any
    // fuel lost over the next half second would come from the held arrow, and the exact comparison
    // catches even a little.
    const float fuel = machine()->valueFuel;
    game.seconds(0.5f);
    EXPECT_EQ(stick->direction(), eng::Vec2(0.0f)) << "the arrow that moved the focus does not drive";
    EXPECT_FALSE(machine()->isMoving);
    EXPECT_EQ(machine()->valueFuel, fuel) << "and burns no fuel";

    // The release needs a frame of its own, so that the next hold counts as a new press and not as
    // the one the screen took.
    game.holdKey(eng::Key::Down, false);
    game.frame();
    game.holdKey(eng::Key::Down);
    game.seconds(0.5f);
    EXPECT_EQ(stick->direction(), eng::Vec2(0.0f, -1.0f)) << "pressed again with no screen up, it drives";
    EXPECT_TRUE(machine()->isMoving);
    // Half a second of driving burns more than 0.4, well beyond any rounding.
    EXPECT_LT(machine()->valueFuel, fuel - 0.4f);
    game.holdKey(eng::Key::Down, false);
    game.frame();
}

TEST_F(ModalFocus, TheNoFuelScreensButtonReloadsFromTheKeypadEnter) {
    startDriving();
    // Driving burns over 0.8 a second, so 0.05 is gone in less than a tenth of a second. The rest
    // of the 240 frames is for the screen to come up.
    machine()->valueFuel = 0.05f;
    gauge()->setValue(0.05f);
    ASSERT_TRUE(game.runUntil([&] { return game.shown(kNoFuel); }, 60 * 4)) << "the tank runs dry, then the screen";
    releaseStick();
    EXPECT_EQ(highlighted(), "Restart Button");
    game.pressKey(eng::Key::Tab);
    EXPECT_EQ(highlighted(), "Restart Button") << "its only button keeps the focus";
    // The first load is the fixture's own, so nothing has reloaded before the key is pressed.
    EXPECT_EQ(game.loads(), 1);
    game.pressKey(eng::Key::KeypadEnter);
    ASSERT_TRUE(game.waitForReload());
    EXPECT_EQ(game.loads(), 2);
    EXPECT_TRUE(game.shown("/HUD/Play Button")) << "back in the workshop";
    EXPECT_FALSE(game.shown(kNoFuel));
}

TEST_F(ModalFocus, ThePauseOverAnOfferLeadsWhileOpenAndTheOfferKeepsItsFocusUnderIt) {
    startDriving();
    dropOnMachine("PickupGas");
    ASSERT_TRUE(game.shown(kGasOffer));
    releaseStick();
    // The focus is moved off the first button on purpose: if it stayed on Accept, a focus that was
    // kept could not be told from one that was reset.
    game.pressKey(eng::Key::Down);
    ASSERT_EQ(highlighted(), "Decline");

    game.pressKey(eng::Key::Escape);
    ASSERT_TRUE(game.shown(kPauseScreen));
    EXPECT_EQ(highlighted(), "Resume") << "the pause opened last: its first button";
    game.pressKey(eng::Key::Down);
    EXPECT_EQ(highlighted(), "Sound");
    // Back up to Resume, so that Enter closes the pause and does not switch the sound.
    game.pressKey(eng::Key::Up);
    game.pressKey(eng::Key::Enter);
    EXPECT_FALSE(game.shown(kPauseScreen)) << "Resume, pressed from the keyboard";
    EXPECT_TRUE(game.shown(kGasOffer)) << "the offer is still waiting";
    EXPECT_EQ(highlighted(), "Decline") << "where its focus was";

    game.pressPadButton(eng::PadButton::Start);
    ASSERT_TRUE(game.shown(kPauseScreen));
    // The same button is pressed twice with different targets: the first A reaches the pause on
    // top, the second the offer below it. The run goes on only after both are closed.
    game.pressPadButton(eng::PadButton::A);
    EXPECT_FALSE(game.shown(kPauseScreen)) << "A on Resume";
    game.pressPadButton(eng::PadButton::A);
    EXPECT_FALSE(game.shown(kGasOffer)) << "then A on the offer's Decline";
    EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(ModalFocus, APlayerWhoOnlyTapsNeverSeesTheFocusAndATapStillAnswers) {
    startDriving();
    releaseStick();
    // A tap on the screen puts the player back on the pointer.
    game.tap(eng::Vec2(270.0f, 480.0f));
    // The stick was the last device used before that tap, so without it the offer would open with
    // its first button highlighted.
    machine()->valueFuel = 1.0f;
    gauge()->setValue(1.0f);
    dropOnMachine("PickupGas");
    ASSERT_TRUE(game.shown(kGasOffer));
    // The offer is up and has a focus to give, yet nothing is drawn for a player on the pointer.
    EXPECT_FALSE(navigator()->highlightShown());
    EXPECT_EQ(highlighted(), "<none>");
    game.tap(kGasOffer + "/Panel/Decline");
    EXPECT_FALSE(game.shown(kGasOffer));
    EXPECT_EQ(highlighted(), "<none>");
}

} // namespace
