// The pause screen in the real scene, opened the ways a player opens it (Esc, a
// controller's Start, switching away from the window) over the workshop, a run
// and an offer: game time stops and nothing under it takes input, closing it
// gives back the time scale it found, and its Sound, Language and Quit buttons
// do what the game's own controls do.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/scene_template.h"
#include "engine/platform/game_loop.h"
#include "engine/storage/preferences_store.h"
#include "engine/ui/joystick.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_event_system.h"
#include "game/money/MoneyScript.h"
#include "game/pause/PauseMenu.h"
#include "game/run/MachineMovement.h"
#include "tests/support/scene_driver.h"
#include "tests/support/sound_playing.h"

namespace {

// Checks the pause from two sides that can come apart: whether the screen object is shown, and
// whether the scene clock is flagged as paused. That flag is separate from the clock's scale,
// which offers use for their own freeze. A test either stays in the workshop as loaded or calls
// mountAndPlay first to get a run going. It then opens the screen, takes readings, lets frames
// pass, compares, and closes the screen to see game seconds move again.
const std::string kPauseScreen = "/Pause Canvas/Pause Screen";
const std::string kPanel = "/Pause Canvas/Pause Screen/Panel";
const std::string kResume = "/Pause Canvas/Pause Screen/Panel/Resume";
const std::string kSound = "/Pause Canvas/Pause Screen/Panel/Sound";
const std::string kLanguage = "/Pause Canvas/Pause Screen/Panel/Language";
const std::string kQuit = "/Pause Canvas/Pause Screen/Panel/Quit";
const std::string kPlay = "/HUD/Play Button";
const std::string kGasOffer = "/HUD/Gas Offer";
const std::string kJoystick = "/HUD/Run Screen/Joystick";
const std::string kPauseButton = "/HUD/Run Screen/Pause Button";
std::string slot(int n) { return "/Machine/Tool Slots/Slot " + std::to_string(n); }

// GoogleTest builds a new fixture for each test, so every test has its own driver and data folder.
// A sound or language setting stored by one test cannot reach the next.
class Pause : public ::testing::Test {
protected:
    drive::SceneDriver game;

    // Asked from the scene on each call instead of being kept, so a test that reloads the scene
    // reads the clock in force afterwards.
    eng::GameTime& time() { return game.scene().time(); }
    // True only when the screen is up and the clock is flagged. After closing, tests check the two
    // parts separately, because a false result here would also come from just one of them having
    // cleared.
    bool paused() { return game.shown(kPauseScreen) && time().paused; }
    game::MachineMovement* machine() { return game.component<game::MachineMovement>("/Machine"); }
    // Returns a copy, so a position kept before some frames can be compared with a later call.
    eng::Vec3 machineAt() { return game.find("/Machine")->position(); }

    // Brings the game from the workshop into a run with the two starting parts: the drill on an
    // ordinary slot, the propeller on slot 4, which takes propellers. It returns void because the
    // ASSERT macros need that. A failed ASSERT leaves only this helper, and the calling test
    // carries on from there.
    void mountAndPlay() {
        ASSERT_TRUE(game.loaded());
        game.drag("/HUD/Shop/Drill Card/Icon", slot(0));
        game.drag("/HUD/Shop/Propeler Card/Icon", slot(4));
        game.tap(kPlay);
        ASSERT_TRUE(game.shown("/HUD/Run Screen"));
        game.seconds(1.5f); // the stick takes effect after 1.2 s
    }

    // Game seconds do not move over that many frames.
    void expectFrozenFor(int frames) {
        // The comparison is exact on purpose: a stopped clock adds nothing, and a tolerance would
        // let a slow creep through.
        const double before = time().gameSeconds;
        game.frames(frames);
        EXPECT_EQ(time().gameSeconds, before);
    }
};

TEST_F(Pause, EscStopsGameTimeInTheWorkshopAndEscOrResumeGivesItBack) {
    ASSERT_TRUE(game.loaded());
    ASSERT_FALSE(game.shown(kPauseScreen));
    // Both ways of closing run in the same scene, so the second round also shows that the screen
    // opens again after it was closed.
    for (const bool closeWithResume : {false, true}) {
        SCOPED_TRACE(closeWithResume ? "Resume" : "Esc again");
        game.pressKey(eng::Key::Escape);
        ASSERT_TRUE(paused());
        // The panel pops in on real time while game time stands still.
        EXPECT_LT(game.find(kPanel)->localScale().x, 1.0f);
        // These frames do two jobs: they show that the clock stands still, and they give the panel
        // the real time it needs to reach full size for the next check.
        expectFrozenFor(30);
        EXPECT_FLOAT_EQ(game.find(kPanel)->localScale().x, 1.0f);
        EXPECT_EQ(time().scale, 1.0f) << "the game's own scale is not the pause's to change";
        if (closeWithResume)
            game.tap(kResume);
        else
            game.pressKey(eng::Key::Escape);
        EXPECT_FALSE(game.shown(kPauseScreen));
        EXPECT_FALSE(time().paused);
        const double before = time().gameSeconds;
        game.frames(10);
        EXPECT_GT(time().gameSeconds, before) << "game time runs again";
    }
}

TEST_F(Pause, ControlsUnderTheScreenTakeNoClicks) {
    ASSERT_TRUE(game.loaded());
    const std::string soundSwitch = "/HUD/Top Bar/Sound Switch";
    const std::string portuguese = "/HUD/Top Bar/Language Buttons/Portuguese";
    game.pressKey(eng::Key::Escape);
    ASSERT_TRUE(paused());
    auto* ui = game.scene().system<eng::UiEventSystem>();
    ASSERT_NE(ui, nullptr);
    for (const std::string& control : {soundSwitch, portuguese}) {
        // The pick names the object a press at that point would hit. The tap is sent all the same,
        // so the stored values below show that no click got through.
        EXPECT_EQ(ui->pick(game.scene(), game.screenPointOf(control)), game.find(kPauseScreen))
            << control << " lies under the backdrop";
        game.tap(control);
    }
    game.frames(90); // longer than the fade before a language reload
    EXPECT_EQ(game.storedInt("ToggleSound", -1), 1) << "the sound switch under the screen did not flip";
    // Checks for the key, not a value: choosing a language is what writes it, so on a fresh data
    // folder its absence means that no choice was made.
    EXPECT_FALSE(game.preferences().hasKey("_language")) << "no language was chosen under the screen";
    EXPECT_EQ(game.loads(), 1);
    EXPECT_TRUE(paused());

    // The counter-check: with the screen closed the same tap works, so its lack of effect before
    // came from the screen and not from a tap that missed.
    game.pressKey(eng::Key::Escape);
    game.tap(soundSwitch);
    EXPECT_EQ(game.storedInt("ToggleSound", -1), 0) << "after resuming the same tap flips it";
}

// The stick is pushed down once and never let go, so standing still can only come from the pause,
// and driving on afterwards needs no new input.
TEST_F(Pause, DuringARunTheMachineTheFuelAndTheDrillStandStill) {
    mountAndPlay();
    game.holdStick({0.0f, -1.0f});
    game.seconds(1.0f);
    const float depthBeforeDriving = machineAt().y;
    // Depth is compared over the second second of driving, after the machine has had one second to
    // get going. Down is negative y.
    game.seconds(1.0f);
    ASSERT_LT(machineAt().y, depthBeforeDriving - 0.5f) << "the machine drives down before the pause";

    game.pressKey(eng::Key::Escape);
    ASSERT_TRUE(paused());
    // One frame passes before the readings, so they are taken with the pause already in force and
    // can be compared exactly after the next 120 frames.
    game.frames(1);
    const eng::Vec3 at = machineAt();
    const float fuel = machine()->valueFuel;
    const int money = game::MoneyScript::Balance();
    expectFrozenFor(120);
    EXPECT_EQ(machineAt(), at);
    EXPECT_EQ(machine()->valueFuel, fuel);
    EXPECT_EQ(game::MoneyScript::Balance(), money) << "no drill cuts while paused";
    EXPECT_EQ(game.component<eng::Joystick>(kJoystick)->direction(), eng::Vec2(0.0f)) << "the held stick steers nothing";

    game.pressKey(eng::Key::Escape);
    EXPECT_EQ(time().scale, 1.0f);
    game.seconds(1.0f);
    EXPECT_LT(machineAt().y, at.y - 0.5f) << "the still-held stick drives on";
    EXPECT_LT(machine()->valueFuel, fuel);
}

TEST_F(Pause, AFingerOnTheJoystickIsLetGoWhenThePauseOpens) {
    mountAndPlay();
    auto* joystick = game.component<eng::Joystick>(kJoystick);
    ASSERT_NE(joystick, nullptr);
    const eng::Vec2 centre = game.screenPointOf(kJoystick);
    // Screen y grows downwards, so this drags the stick towards the bottom. The finger is not
    // lifted, which leaves the joystick held when the focus goes.
    game.pressAndMove(centre, centre + eng::Vec2(0.0f, 60.0f), 4);
    ASSERT_TRUE(joystick->isHeld());
    game.focusLost(); // the finger is still down when the window goes away
    ASSERT_TRUE(paused());
    EXPECT_FALSE(joystick->isHeld());
    // The finger's late move and release arrive while the screen is open. They must not take hold
    // of the joystick again.
    game.moveTo(centre + eng::Vec2(40.0f, 60.0f));
    game.release(centre + eng::Vec2(40.0f, 60.0f));
    game.tap(kResume);
    EXPECT_FALSE(joystick->isHeld());
    const eng::Vec3 at = machineAt();
    game.seconds(0.5f);
    // A driven machine covers more than half a unit in a second in the tests around this one, so
    // 0.05 in half a second is far below any steering.
    EXPECT_NEAR(machineAt().y, at.y, 0.05f) << "nothing steers once resumed without a finger";
}

TEST_F(Pause, DuringARunThePauseButtonOpensItWithTheClickSoundAndResumeDrivesOn) {
    ASSERT_TRUE(game.loaded());
    EXPECT_FALSE(game.shown(kPauseButton)) << "the workshop has its own settings in the top bar";
    mountAndPlay();
    ASSERT_TRUE(game.shown(kPauseButton));
    game.holdStick({0.0f, -1.0f});
    game.seconds(1.0f);
    // The sound has to be silent before the tap. Otherwise a click left over from starting the run
    // would satisfy the check below on its own.
    ASSERT_FALSE(drive::soundPlaying(game, "ButtonSound"));

    game.tap(kPauseButton);
    ASSERT_TRUE(paused());
    EXPECT_TRUE(drive::soundPlaying(game, "ButtonSound")) << "the click every button makes";
    const eng::Vec3 at = machineAt();
    const float fuel = machine()->valueFuel;
    expectFrozenFor(60);
    EXPECT_EQ(machineAt(), at);
    EXPECT_EQ(machine()->valueFuel, fuel);

    // The open screen's backdrop lies over the button: tapping it again neither
    // closes the screen nor opens it twice.
    EXPECT_EQ(game.scene().system<eng::UiEventSystem>()->pick(game.scene(), game.screenPointOf(kPauseButton)),
              game.find(kPauseScreen));
    game.tap(kPauseButton);
    EXPECT_TRUE(paused());

    game.tap(kResume);
    EXPECT_FALSE(game.shown(kPauseScreen));
    EXPECT_FALSE(time().paused);
    EXPECT_TRUE(game.shown(kPauseButton)) << "ready for the next pause";
    game.seconds(1.0f);
    EXPECT_LT(machineAt().y, at.y - 0.5f) << "the held stick drives on";
    EXPECT_LT(machine()->valueFuel, fuel);
}

TEST_F(Pause, OverAnOfferItGivesBackTheOffersFreezeAndTheOfferStillWorks) {
    mountAndPlay();
    game.holdStick({0.0f, -1.0f});
    game.frames(5);
    // The fuel is lowered so that adding 20 is not cut off at a full tank, and the gauge is set to
    // the same value so that the two agree.
    machine()->valueFuel = 1.0f; // room for the whole refill
    game.component<eng::Slider>("/HUD/Run Screen/Fuel Gauge")->setValue(1.0f);
    const eng::Template* gas = eng::TemplateLibrary::instance().find("PickupGas");
    ASSERT_NE(gas, nullptr);
    // Spawned right where the machine is, so the two meet without any driving and the offer opens
    // within the next two frames.
    game.scene().spawn(*gas, nullptr, machineAt());
    game.frames(2);
    ASSERT_TRUE(game.shown(kGasOffer));
    // The offer freezes the game through the scale and not through the paused flag. That is why
    // closing the pause must leave a 0 here instead of setting 1.
    ASSERT_EQ(time().scale, 0.0f);
    const float fuel = machine()->valueFuel;

    game.pressKey(eng::Key::Escape);
    ASSERT_TRUE(paused());
    // The panel has to be at full size first, since the pick below expects the panel itself, not
    // the backdrop, to cover Decline.
    game.frames(20); // the panel has popped in
    const std::string decline = kGasOffer + "/Panel/Decline";
    EXPECT_EQ(game.scene().system<eng::UiEventSystem>()->pick(game.scene(), game.screenPointOf(decline)),
              game.find(kPanel))
        << "the offer's Decline lies under the pause panel";
    game.tap(decline);
    EXPECT_TRUE(game.shown(kGasOffer)) << "the offer under the screen took no click";
    EXPECT_EQ(time().scale, 0.0f);
    EXPECT_TRUE(paused());
    game.pressKey(eng::Key::Escape);
    EXPECT_FALSE(time().paused);
    EXPECT_EQ(time().scale, 0.0f) << "the offer's freeze is given back";
    EXPECT_TRUE(game.shown(kGasOffer));
    // The paused flag is already off here, so it is the offer's zero scale alone that holds the
    // clock.
    expectFrozenFor(30);

    game.tap(kGasOffer + "/Panel/Accept");
    EXPECT_FALSE(game.shown(kGasOffer));
    EXPECT_EQ(time().scale, 1.0f) << "accepting resumes the run as before";
    // The fuel was read while frozen, a little burnt or not. A reading of 0.95 would expect 20.95
    // and accept 20.75 to 21.15, which leaves room for what burns in the frames around the tap.
    EXPECT_NEAR(machine()->valueFuel, fuel + 20.0f, 0.2f);
    const eng::Vec3 at = machineAt();
    game.seconds(0.5f);
    EXPECT_LT(machineAt().y, at.y) << "driving on";
}

TEST_F(Pause, LosingTheFocusOpensItAndComingBackWaitsForResume) {
    ASSERT_TRUE(game.loaded());
    game.focusLost();
    ASSERT_TRUE(paused());
    game.focusGained();
    expectFrozenFor(60);
    EXPECT_TRUE(paused()) << "the player presses Resume";
    // Losing the focus twice must not stack two pauses: the single Resume below has to be enough
    // to close the screen and start the clock.
    game.focusLost(); // lost again while open: still just open
    game.focusGained();
    EXPECT_TRUE(paused());
    game.tap(kResume);
    EXPECT_FALSE(game.shown(kPauseScreen));
    EXPECT_FALSE(time().paused);
}

TEST_F(Pause, AControllersStartOpensAndClosesItAndBCloses) {
    ASSERT_TRUE(game.loaded());
    game.pressPadButton(eng::PadButton::Start);
    ASSERT_TRUE(paused());
    game.pressPadButton(eng::PadButton::Start);
    EXPECT_FALSE(game.shown(kPauseScreen));
    EXPECT_FALSE(time().paused);
    // Pressed while the screen is closed, B must do nothing. Start, by contrast, works in both
    // directions.
    game.pressPadButton(eng::PadButton::B);
    EXPECT_FALSE(game.shown(kPauseScreen)) << "B only goes back out of the screen";
    game.pressPadButton(eng::PadButton::Start);
    ASSERT_TRUE(paused());
    game.pressPadButton(eng::PadButton::B);
    EXPECT_FALSE(time().paused);
}

TEST_F(Pause, SoundFlipsTheSameStoredSettingAsTheSoundSwitch) {
    ASSERT_TRUE(game.loaded());
    ASSERT_EQ(game.storedInt("ToggleSound", -1), 1);
    game.pressKey(eng::Key::Escape);
    ASSERT_TRUE(game.shown(kSound + "/On"));
    ASSERT_FALSE(game.shown(kSound + "/Off"));
    struct Step {
        int stored;
        bool on;
    };
    // The setting starts at 1, so the first tap stores 0 and shows Off, and the second stores 1
    // and shows On. Both labels are checked each time, as they are separate objects that could
    // both be visible.
    for (const Step step : {Step{0, false}, Step{1, true}}) {
        SCOPED_TRACE(step.stored);
        game.tap(kSound);
        EXPECT_EQ(game.storedInt("ToggleSound", -1), step.stored);
        EXPECT_EQ(game.shown(kSound + "/On"), step.on);
        EXPECT_EQ(game.shown(kSound + "/Off"), !step.on);
        EXPECT_EQ(game.shown("/HUD/Top Bar/Sound Switch/On"), step.on) << "the sound switch shows the same";
        EXPECT_TRUE(paused()) << "the screen stays open";
    }
    // Flipped with the sound switch while closed, the screen shows it when opened.
    game.pressKey(eng::Key::Escape);
    game.tap("/HUD/Top Bar/Sound Switch");
    ASSERT_EQ(game.storedInt("ToggleSound", -1), 0);
    game.pressKey(eng::Key::Escape);
    EXPECT_TRUE(game.shown(kSound + "/Off"));
    EXPECT_FALSE(game.shown(kSound + "/On"));
}

TEST_F(Pause, LanguageSwitchesAndTheReloadedGameIsNeitherPausedNorFrozen) {
    ASSERT_TRUE(game.loaded());
    struct Step {
        const char* language;
        const char* play;
        const char* button;
    };
    // A fresh game is in English, so the first round switches to Portuguese and the second
    // switches back. Each round expects the button to name the language now in use.
    for (const Step step : {Step{"pt-BR", "JOGAR", "IDIOMA: PORTUGUÊS"}, Step{"en", "PLAY", "LANGUAGE: ENGLISH"}}) {
        SCOPED_TRACE(step.language);
        // With the scale at 0 beforehand, a reload that merely gave back the old scale would start
        // frozen. The check for 1 further down catches that.
        time().scale = 0.0f; // as if an offer had frozen the game before the pause
        game.pressKey(eng::Key::Escape);
        ASSERT_TRUE(paused());
        const int loads = game.loads();
        game.tap(kLanguage);
        EXPECT_EQ(game.preferences().getString("_language", ""), step.language);
        EXPECT_FALSE(game.shown(kPauseScreen)) << "out of the way of the fade";
        // The screen is hidden but the clock is still held, so paused() would be false here and
        // the clock is checked directly.
        expectFrozenFor(5); // held until the reload
        ASSERT_TRUE(game.waitForReload());
        EXPECT_EQ(game.loads(), loads + 1);
        EXPECT_FALSE(time().paused);
        EXPECT_EQ(time().scale, 1.0f);
        EXPECT_FALSE(game.shown(kPauseScreen));
        EXPECT_EQ(game.text("/HUD/Play Button/Text"), step.play);
        const double before = time().gameSeconds;
        game.frames(5);
        EXPECT_GT(time().gameSeconds, before);
        game.pressKey(eng::Key::Escape);
        EXPECT_EQ(game.text(kLanguage + "/Text"), step.button);
        game.pressKey(eng::Key::Escape);
    }
}

// Runs a real GameLoop over the driver's scene, because the point is that the loop itself ends and
// not only that a quit was requested.
TEST_F(Pause, QuitEndsTheGameLoopTheWayClosingTheWindowDoes) {
    ASSERT_TRUE(game.loaded());
    game.pressKey(eng::Key::Escape);
    ASSERT_TRUE(paused());
    const eng::Vec2 quit = game.screenPointOf(kQuit);
    eng::GameLoop loop(game.scene());
    loop.setBeforeFrame([&](long frame) {
        // A click takes two frames, pressed in frame 0 and released in frame 1, which is where the
        // expected count of 2 comes from.
        if (frame == 0) game.scene().input().pointerDown(quit);
        if (frame == 1) game.scene().input().pointerUp(quit);
    });
    // The 300 frames are only an upper limit. If the click did not quit, the loop would still end
    // and the frame count would show it.
    const eng::LoopStats stats = loop.runHeadless(300, 1.0f / 60.0f);
    EXPECT_TRUE(game.scene().quitRequested());
    EXPECT_EQ(stats.frames, 2) << "the loop ends with the frame of the click";
}

} // namespace
