/*
 * Runs the machine's movement step by step and checks velocity, tilt, fuel use, the out-of-fuel
 * sequence and the exhaust effects. A test normally fills the tank and gets past the drive-out
 * wait with startDriving, then sets the stick, which stays held over the following frames. Because
 * a frame is one physics step of 0.02 s, the expected speeds, angles and fuel levels can be worked
 * out from the number of frames. The tilt helpers are static, so they are also checked alone
 * without a scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RunTestScene.h"
#include "engine/render_scene/particle_effect.h"

using eng::Vec2;
using game::MachineMovement;
using run_test::kStep;
using run_test::RunTest;

namespace {

// One step's velocity with the default speed 5 and a 0.02 s step: 0.02 * 5 * 60 = 6 units per second.
constexpr float kDriveSpeed = kStep * 5.0f * 60.0f;

struct SteeringCase {
    const char* name;
    Vec2 stick;
    bool drives;
    Vec2 direction; // expected unit direction of travel when it drives
};

class Steering : public RunTest, public ::testing::WithParamInterface<SteeringCase> {};

// The push is scaled to unit length, so its strength does not change the speed, and the vertical
// part is turned downwards. For the stick (0.3, -0.4) of length 0.5 the direction is (0.6, -0.8)
// and the velocity (3.6, -4.8).
TEST_P(Steering, FullSpeedAlongTheStickWithTheVerticalPartForcedDown) {
    const SteeringCase& c = GetParam();
    run->startDriving(10.0f);
    run->holdStick(c.stick);
    // Fuel is compared with the steps the scene really ran. Five steps burn 5 * 0.02 = 0.1 of the
    // 10, however hard the stick is pushed.
    const long stepsBefore = run->scene().physicsStepCount();
    run->frames(5);
    const float steps = static_cast<float>(run->scene().physicsStepCount() - stepsBefore);

    EXPECT_EQ(run->machine->isMoving, c.drives);
    const Vec2 velocity = run->body->velocity();
    if (c.drives) {
        EXPECT_NEAR(velocity.x, kDriveSpeed * c.direction.x, 1e-3f);
        EXPECT_NEAR(velocity.y, kDriveSpeed * c.direction.y, 1e-3f);
        EXPECT_NEAR(run->gauge->value(), 10.0f - steps * kStep, 1e-4f);
        // The machine's own fuel value has to stay in step with the gauge while it drives.
        EXPECT_FLOAT_EQ(run->machine->valueFuel, run->gauge->value());
    } else {
        EXPECT_EQ(velocity, Vec2(0.0f));
        EXPECT_FLOAT_EQ(run->gauge->value(), 10.0f);
    }
}

// Each component of a unit vector at 45 degrees, about 0.7071.
const float kDiagonal = std::sqrt(0.5f);

INSTANTIATE_TEST_SUITE_P(
    Stick, Steering,
    ::testing::Values(SteeringCase{"TinyDownRight", {0.01f, -0.01f}, true, {kDiagonal, -kDiagonal}},
                      SteeringCase{"StraightDown", {0.0f, -1.0f}, true, {0.0f, -1.0f}},
                      SteeringCase{"StraightUpStillGoesDown", {0.0f, 1.0f}, true, {0.0f, -1.0f}},
                      SteeringCase{"UpLeftMirrored", {-0.6f, 0.8f}, true, {-0.6f, -0.8f}},
                      SteeringCase{"HalfPushDownRight", {0.3f, -0.4f}, true, {0.6f, -0.8f}},
                      SteeringCase{"ExactlyHorizontal", {1.0f, 0.0f}, false, {0.0f, 0.0f}},
                      SteeringCase{"BelowTheThreshold", {0.000005f, -0.000005f}, false, {0.0f, 0.0f}},
                      SteeringCase{"Released", {0.0f, 0.0f}, false, {0.0f, 0.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

// The sign of V does not matter: the angle is that of H against the size of V, so (3, -1) gives
// atan(3) = 71.565 degrees. With V at zero the result is 0, not 90, which avoids a sideways target
// where the machine does not drive.
TEST(MachineTilt, TargetIsTheStickAngleFromStraightDownEitherWayUp) {
    struct Case {
        float H, V, degrees;
    } cases[] = {
        {1.0f, -1.0f, 45.0f}, {1.0f, 1.0f, 45.0f}, {-1.0f, -1.0f, -45.0f},   {-1.0f, 1.0f, -45.0f},
        {0.0f, -1.0f, 0.0f},  {1.0f, 0.0f, 0.0f},  {3.0f, -1.0f, 71.56505f}, {-0.2f, 0.9f, -12.52881f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(MachineMovement::targetTilt(c.H, c.V), c.degrees, 1e-3f) << c.H << ", " << c.V;
}

// Whole turns are dropped first: from 720 to 45 is 45, and from -400 to 0 is 400 - 360 = 40.
// Crossing the 180 mark takes the short side, so 170 to -170 is +20. The half turn from 0 to 180
// comes out positive.
TEST(MachineTilt, TurnsTheShortWayRound) {
    struct Case {
        float from, to, turn;
    } cases[] = {
        {0.0f, 45.0f, 45.0f},      {45.0f, 0.0f, -45.0f},  {170.0f, -170.0f, 20.0f},
        {-170.0f, 170.0f, -20.0f}, {0.0f, 270.0f, -90.0f}, {0.0f, 180.0f, 180.0f},
        {10.0f, 10.0f, 0.0f},      {720.0f, 45.0f, 45.0f}, {-400.0f, 0.0f, 40.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(MachineMovement::shortestTurn(c.from, c.to), c.turn, 1e-3f) << c.from << " -> " << c.to;
}

TEST_F(RunTest, TiltMovesAHundredthOfTheWayPerStepAtFullStickAndTurnsTheBody) {
    run->startDriving(10.0f);
    run->holdStick({kDiagonal, -kDiagonal});
    run->frame();
    // H = V = 0.7071 * 0.02 * 5; t = sqrt(H^2 + V^2) * 0.02 * 5 = 0.01 of the 45 degrees.
    EXPECT_NEAR(run->machine->angle, 0.45f, 1e-4f);
    run->frames(199);
    // Each step closes 1% of the gap that remains, so after 200 steps 0.99^200, about 0.134, of it
    // is left and the angle is near 39 degrees.
    const float expected = 45.0f * (1.0f - std::pow(0.99f, 200.0f));
    EXPECT_NEAR(run->machine->angle, expected, 0.05f);
    // The body gets a wider tolerance than the angle field, since it need not match it exactly in
    // the same step.
    EXPECT_NEAR(run->body->rotationDegrees(), run->machine->angle, 0.5f);
    // Steering the other way swings the nose back through zero.
    run->holdStick({-1.0f, 0.0001f});
    run->frames(400);
    EXPECT_LT(run->machine->angle, -60.0f);
}

TEST_F(RunTest, FrozenAngleNeverTiltsButStillDrives) {
    run->machine->freezeAngle = true;
    run->startDriving(10.0f);
    run->holdStick({1.0f, -1.0f});
    run->frames(50);
    EXPECT_EQ(run->machine->angle, 0.0f);
    EXPECT_NEAR(run->body->rotationDegrees(), 0.0f, 1e-4f);
    // The frozen angle affects the tilt alone; the sideways velocity is the same as for a tilting
    // machine.
    EXPECT_NEAR(run->body->velocity().x, kDriveSpeed * kDiagonal, 1e-3f);
    EXPECT_LT(run->machineObject->position().y, 2.0f);
}

TEST_F(RunTest, ReleasingStopsTheMachineOnceAndThenLeavesTheBodyAlone) {
    run->startDriving(10.0f);
    run->holdStick({0.5f, -1.0f});
    run->frames(10);
    // Guards the test: without motion here, the zero velocity after the release would prove
    // nothing.
    ASSERT_NE(run->body->velocity(), Vec2(0.0f));
    run->holdStick({0.0f, 0.0f});
    run->frame();
    EXPECT_EQ(run->body->velocity(), Vec2(0.0f));
    EXPECT_EQ(run->body->angularVelocity(), 0.0f);
    // The stop clears this flag, and the steps after it leave the body's velocity as they find it.
    EXPECT_FALSE(run->machine->parou);
    const float fuel = run->gauge->value();
    // Something else pushes the machine: the stop is not repeated while there is no input.
    run->body->setVelocity({1.0f, 0.0f});
    run->frames(5);
    EXPECT_NEAR(run->body->velocity().x, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(run->gauge->value(), fuel) << "no fuel burns without input";
    run->holdStick({0.0f, -1.0f});
    run->frame();
    EXPECT_NEAR(run->body->velocity().y, -kDriveSpeed, 1e-3f);
    EXPECT_LT(run->gauge->value(), fuel);
}

TEST_F(RunTest, TheStickDoesNothingBeforePlayNorInTheFirstSecondsAfterIt) {
    run->holdStick({0.0f, -1.0f});
    run->frames(20);
    EXPECT_FALSE(run->machine->canMove);
    EXPECT_EQ(run->body->velocity(), Vec2(0.0f));

    run->machine->maxValueFuel = 10.0f;
    run->machine->getAmountGas();
    EXPECT_FLOAT_EQ(run->gauge->maxValue(), 10.0f);
    EXPECT_FLOAT_EQ(run->gauge->value(), 10.0f);
    run->machine->getOutAnimator();
    const float startY = run->machineObject->position().y;
    run->seconds(1.1f);
    EXPECT_FALSE(run->machine->isMoving);
    EXPECT_FLOAT_EQ(run->machineObject->position().y, startY);
    EXPECT_FLOAT_EQ(run->gauge->value(), 10.0f);
    run->seconds(0.2f);
    EXPECT_TRUE(run->machine->canMove);
    EXPECT_TRUE(run->machine->isMoving);
    EXPECT_LT(run->machineObject->position().y, startY);
}

TEST_F(RunTest, TheLastDropOfFuelMovesOnceThenNoGasAndTwoSecondsLaterTheBestDepthAndTheScreen) {
    run->startDriving(10.0f);
    // The idle sound is started here so that its being silenced can be seen.
    run->audio->Play("IdleEngine");
    // Less than the 0.02 that one step burns, so the fuel must end at exactly 0 and not below it.
    run->gauge->setValue(0.01f);
    run->holdStick({0.0f, -1.0f});
    const float startY = run->machineObject->position().y;
    run->frame();
    EXPECT_EQ(run->gauge->value(), 0.0f);
    EXPECT_LT(run->machineObject->position().y, startY) << "the step that empties the tank still drives";
    EXPECT_FALSE(run->machine->canMove);
    EXPECT_FALSE(run->machine->isMoving);
    EXPECT_TRUE(run->playing("NoGas"));
    EXPECT_FALSE(run->playing("IdleEngine"));
    EXPECT_EQ(run->depth->calls, 0);

    run->frame();
    EXPECT_EQ(run->body->velocity(), Vec2(0.0f)) << "the stop comes on the next step";
    // With the frame just run this makes 1.92 s since the tank emptied; the next 0.2 s carry it
    // past the two-second delay.
    run->seconds(1.9f);
    EXPECT_EQ(run->depth->calls, 0);
    EXPECT_FALSE(run->noFuelScreen->shownSelf());
    run->seconds(0.2f);
    EXPECT_EQ(run->depth->calls, 1);
    EXPECT_TRUE(run->noFuelScreen->shownSelf());

    // Out of fuel for good: the stick no longer drives and nothing repeats.
    const float endY = run->machineObject->position().y;
    run->seconds(3.0f);
    EXPECT_FLOAT_EQ(run->machineObject->position().y, endY);
    EXPECT_EQ(run->depth->calls, 1);
}

TEST_F(RunTest, ThePauseHoldsTheNoFuelSequence) {
    // Exactly one step of fuel, so the first driven frame empties the tank.
    run->startDriving(0.02f);
    run->holdStick({0.0f, -1.0f});
    run->frame();
    ASSERT_FALSE(run->machine->canMove);
    run->scene().time().scale = 0.0f;
    // Frames still run while the time scale is 0, 250 of them here, so a delay counted in frames
    // or real time would fail.
    run->seconds(5.0f);
    EXPECT_EQ(run->depth->calls, 0);
    run->scene().time().scale = 1.0f;
    run->seconds(2.1f);
    EXPECT_EQ(run->depth->calls, 1);
}

// Exhaust effects follow the driving; destroyed ones leave the list.
class Exhaust : public RunTest {
protected:
    void SetUp() override {
        // The base call creates run, so it has to come before anything here uses the scene.
        RunTest::SetUp();
        for (int i = 0; i < 4; ++i) {
            eng::SceneObject* o = run->scene().createObject("Exhaust" + std::to_string(i), run->machineObject);
            o->setShown(false);
            effects.push_back(o->addComponent<eng::ParticleEffect>());
            effects.back()->settings.ratePerSecond = 30.0f; // a steady stream, playing until stopped
            o->setShown(true);
            // The list is filled before driving starts, so the first driven step already finds the
            // effects.
            run->machine->particleGas.emplace_back(effects.back());
        }
        run->startDriving(10.0f);
    }
    void destroyEffect(int i) {
        run->scene().destroy(&effects[static_cast<size_t>(i)]->object());
        run->frame(); // gone at the end of the frame
    }
    static bool emitting(const eng::ParticleEffect* e) { return e->emitter().isEmitting(); }
    std::vector<eng::ParticleEffect*> effects;
};

TEST_F(Exhaust, PlayWhileDrivingAndStopWhenReleased) {
    run->holdStick({0.0f, -1.0f});
    run->frame();
    for (auto* e : effects) EXPECT_TRUE(emitting(e));
    run->holdStick({0.0f, 0.0f});
    run->frame();
    for (auto* e : effects) EXPECT_FALSE(emitting(e));
}

// Removes the first entry, one in the middle and later the last. The survivors keep their order,
// so positions 0 and 1 then hold effects 1 and 3.
TEST_F(Exhaust, DestroyedEffectsAnywhereInTheListAreDroppedAndTheRestStillFollow) {
    destroyEffect(0);
    destroyEffect(2);
    run->holdStick({0.0f, -1.0f});
    run->frame();
    ASSERT_EQ(run->machine->particleGas.size(), 2u);
    EXPECT_EQ(run->machine->particleGas[0].get(), effects[1]);
    EXPECT_EQ(run->machine->particleGas[1].get(), effects[3]);
    EXPECT_TRUE(emitting(effects[1]));
    EXPECT_TRUE(emitting(effects[3]));
    destroyEffect(3);
    run->holdStick({0.0f, 0.0f});
    run->frame();
    ASSERT_EQ(run->machine->particleGas.size(), 1u);
    EXPECT_FALSE(emitting(effects[1]));
}

// The first entry stands for the whole list. An effect stopped further down stays stopped until
// entry 0 is found stopped too, and then all of them are started again.
TEST_F(Exhaust, OnlyEntryZerosStateDecidesWhetherTheOthersAreTouched) {
    run->holdStick({0.0f, -1.0f});
    run->frame();
    effects[2]->stop(); // entry 0 still plays, so the list is left as it is
    run->frame();
    EXPECT_FALSE(emitting(effects[2]));
    effects[0]->stop();
    run->frame();
    for (auto* e : effects) EXPECT_TRUE(emitting(e));
}

// Particles still alive after the stop must not make the effect count as playing, or the restart
// would be skipped until they had died out.
TEST_F(Exhaust, DrivingAgainRightAfterAStopRestartsTheExhaustAtOnce) {
    run->holdStick({0.0f, -1.0f});
    run->frames(10);
    run->holdStick({0.0f, 0.0f});
    run->frame(); // stopped, its last particles still in the air
    run->holdStick({0.0f, -1.0f});
    run->frame();
    for (auto* e : effects) EXPECT_TRUE(emitting(e));
}

} // namespace
