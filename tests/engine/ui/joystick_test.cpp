/*
 * Checks how a joystick widget turns finger, key and controller input into two axes from -1 to 1,
 * with y up. The fixture builds a round trip of background, handle and widget, and the tests then
 * press, drag and release on it or write keys and stick values straight into the scene's input.
 * The axes are read right after each change. A finger outranks the controller stick, and a hidden
 * widget or a paused scene reads zero.
 */
#include <gtest/gtest.h>

#include "engine/ui/joystick.h"
#include "ui_test_support.h"

using namespace eng;
using ui_test::UiScene;

namespace {

class JoystickTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Background 400 units across (200 pixels), centred at pixel (150, 750).
        base = ui.box("Joystick", {100, 1300, 400, 400});
        SceneObject* knobObject = ui.box("Handle", {0, 0, 160, 160}, base);
        knob = knobObject->getComponent<RectLayout>();
        // With anchors and pivot all in the middle, a zero offset puts the handle at the centre,
        // which is what the release test compares with.
        knob->anchorMin = knob->anchorMax = knob->pivot = Vec2(0.5f);
        knob->offset = Vec2(0.0f);
        stick = base->addComponent<Joystick>();
        stick->handle.reset(knob);
        stick->deadZone = 0.2f;
    }
    UiScene ui;
    SceneObject* base = nullptr;
    RectLayout* knob = nullptr;
    Joystick* stick = nullptr;
    const Vec2 centre{150.0f, 750.0f};
    const float radius = 100.0f; // pixels
};

TEST_F(JoystickTest, FingerOffsetsGiveAxesWithADeadZoneAndClampToTheUnitCircle) {
    struct Case {
        const char* what;
        Vec2 offset; // pixels from the centre, y down
        Vec2 axes; // y up
    };
    // With a radius of 100 pixels, (15, -10) is about 18 pixels or 0.18 and falls under the dead
    // zone of 0.2. Outside it the value is not rescaled: 50 pixels give 0.5. The offset (-300,
    // 300) is cut to length 1, and its y changes sign.
    const Case cases[] = {
        {"inside the dead zone", {15, -10}, {0, 0}},
        {"half right", {50, 0}, {0.5f, 0}},
        {"up is positive", {0, -80}, {0, 0.8f}},
        {"beyond the rim is clamped", {300, 0}, {1, 0}},
        {"diagonal beyond the rim", {-300, 300}, {-0.70711f, -0.70711f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.press(centre + Vec2(1, 0));
        ui.moveTo(centre + c.offset);
        EXPECT_TRUE(stick->isHeld());
        EXPECT_NEAR(stick->horizontal(), c.axes.x, 1e-4);
        EXPECT_NEAR(stick->vertical(), c.axes.y, 1e-4);
        ui.release(centre + c.offset);
    }
}

TEST_F(JoystickTest, TheHandleFollowsTheFingerWithinItsRangeAndReturnsOnRelease) {
    ui.press(centre);
    ui.moveTo(centre + Vec2(40, 30));
    // Handle offsets are canvas units: 40 pixels = 80 units.
    EXPECT_NEAR(knob->offset.x, 80.0f, 1e-3);
    EXPECT_NEAR(knob->offset.y, 60.0f, 1e-3);
    ui.moveTo(centre + Vec2(0, 500));
    EXPECT_NEAR(knob->offset.y, radius * 2.0f, 1e-3) << "stops at the rim";
    EXPECT_NEAR(stick->vertical(), -1.0f, 1e-4);
    ui.release(centre + Vec2(0, 500));
    EXPECT_EQ(knob->offset, Vec2(0.0f));
    EXPECT_FLOAT_EQ(stick->vertical(), 0.0f);
}

TEST_F(JoystickTest, KeysAndTheControllerStickDriveTheAxesWhenNoFingerIsOnIt) {
    InputState& input = ui.scene.input();
    input.setKey(Key::D, true);
    EXPECT_FLOAT_EQ(stick->horizontal(), 1.0f);
    input.setKey(Key::Up, true);
    EXPECT_NEAR(stick->horizontal(), 0.70711f, 1e-4) << "diagonals stay on the unit circle";
    EXPECT_NEAR(stick->vertical(), 0.70711f, 1e-4);
    // D and A cancel before the length is limited, so Up alone is back at a full 1 and not 0.707.
    input.setKey(Key::A, true); // left and right cancel
    EXPECT_FLOAT_EQ(stick->horizontal(), 0.0f);
    EXPECT_FLOAT_EQ(stick->vertical(), 1.0f);
    input.setKey(Key::A, false);
    input.setKey(Key::D, false);
    input.setKey(Key::Up, false);

    input.stick = {-0.6f, -0.3f};
    EXPECT_FLOAT_EQ(stick->horizontal(), -0.6f);
    EXPECT_FLOAT_EQ(stick->vertical(), -0.3f);
    // The length counts, not each axis: about 0.14, below 0.2.
    input.stick = {0.1f, 0.1f}; // inside the widget's dead zone
    EXPECT_FLOAT_EQ(stick->horizontal(), 0.0f);

    input.stick = {-1.0f, 0.0f};
    ui.press(centre);
    ui.moveTo(centre + Vec2(60, 0));
    EXPECT_NEAR(stick->horizontal(), 0.6f, 1e-4) << "the finger wins over the stick";
    ui.release(centre + Vec2(60, 0));
    EXPECT_FLOAT_EQ(stick->horizontal(), -1.0f);

    stick->useStick = false;
    EXPECT_FLOAT_EQ(stick->horizontal(), 0.0f);
    stick->useStick = true;
    base->setShown(false);
    EXPECT_FLOAT_EQ(stick->horizontal(), 0.0f) << "a hidden joystick reads zero";
}

TEST_F(JoystickTest, APausedSceneSteersNothingAndLettingGoSteersAgain) {
    InputState& input = ui.scene.input();
    input.setKey(Key::Right, true);
    input.stick = {0.0f, -1.0f};
    ui.scene.time().paused = true;
    EXPECT_EQ(stick->direction(), Vec2(0.0f));
    ui.scene.time().paused = false;
    EXPECT_FLOAT_EQ(stick->horizontal(), 1.0f);
}

} // namespace
